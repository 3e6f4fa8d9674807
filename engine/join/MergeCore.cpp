#include "engine/join/MergeCore.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/join/LineEndMasks.h"
#include "engine/table/TableFrames.h"
#include "engine/base/MessageText.h"
#include "engine/text/TranslateNonPrinting.h"
#include "engine/text/Utf8Text.h"

namespace tessimor {
namespace {

// Output is handed to the sink in blocks of about this size: large enough that a thread writing
// them behind the join wakes rarely.
constexpr std::size_t kOutputBlock = std::size_t{1} << 20;
// Copies and stores work in 16-byte pieces and may write up to this many bytes past their end.
// A line of up to kShortLine bytes is copied as one fixed run of stores.
constexpr std::size_t kSlack = 128;
// The most a carried line may hold: the longest line and a CR that may belong to its line end.
constexpr std::size_t kMaxCarry = kMaxSegmentLength + 1;
constexpr std::size_t kShortLine = 96;
// The longest output line a pass in Stop mode holds back until it is complete.
constexpr std::size_t kMaxHeldLine = std::size_t{8} << 20;

// The line-end masks of a block, 64 bytes to a mask, found a batch at a time. Its state lives
// in memory (the batch is filled by a call); the finder below keeps what changes on every line
// apart from it, so that the join loop holds that in registers.
class MaskBatch {
  public:
    MaskBatch(const char* data, std::size_t size, char target)
        : data_(data), size_(size), target_(target) {}
    MaskBatch(const MaskBatch&) = delete;
    MaskBatch& operator=(const MaskBatch&) = delete;

    [[nodiscard]] std::size_t Size() const { return size_; }

    // The mask of the 64 bytes at `at` (bits past the block's end clear), or 0 at or past the
    // end: the next one of the batch when `at` follows the last one given, else a new batch.
    [[gnu::always_inline]] std::uint64_t At(std::size_t at) {
        if (at == nextAt_ && next_ != count_) {
            nextAt_ += 64;
            return masks_[next_++];
        }
        return Fill(at);
    }

  private:
    // Finds a batch of masks starting at `at` and gives the first.
    [[gnu::noinline]] std::uint64_t Fill(std::size_t at) {
        if (at >= size_) {
            return 0;
        }
        const std::size_t whole = (size_ - at) / 64;
        if (whole == 0) {
            char tail[64] = {};  // the target is CR or LF, never 0
            std::memcpy(tail, data_ + at, size_ - at);
            LineEndMasks(tail, 1, target_, masks_);
            next_ = count_ = 0;
            return masks_[0];
        }
        count_ = whole < kBatch ? whole : kBatch;
        LineEndMasks(data_ + at, count_, target_, masks_);
        next_ = 1;
        nextAt_ = at + 64;
        return masks_[0];
    }

    static constexpr std::size_t kBatch = 16;  // 1 KiB of input to a batch of masks

    const char* data_;
    std::size_t size_;
    char target_;
    std::size_t nextAt_ = 0;  // where the mask masks_[next_] starts
    std::size_t next_ = 0;
    std::size_t count_ = 0;
    std::uint64_t masks_[kBatch];
};

// Finds the line-end bytes of a block in order, looking at 64 bytes at a time. A value kept by
// the join loop whose address never escapes: its two words stay in registers.
class EndFinder {
  public:
    EndFinder(MaskBatch& batch, std::size_t from)
        : batch_(batch), size_(batch.Size()), base_(from), mask_(batch.At(from)) {}
    EndFinder(const EndFinder&) = delete;
    EndFinder& operator=(const EndFinder&) = delete;

    // The position of the first target byte at or after `pos`, or the block's size.
    [[gnu::always_inline]] std::size_t Next(std::size_t pos) {
        if (pos > base_) {
            const std::size_t shift = pos - base_;
            mask_ = shift >= 64 ? 0 : mask_ & (~std::uint64_t{0} << shift);
        }
        return Found();
    }

    // The next target byte after the one Following or Next gave last (which were all the bytes
    // before it), or the block's size: the found byte's bit is cleared, no shift needed.
    [[gnu::always_inline]] std::size_t Following() {
        mask_ &= mask_ - 1;
        return Found();
    }

  private:
    [[gnu::always_inline]] std::size_t Found() {
        while (mask_ == 0) {
            base_ += 64;
            if (base_ >= size_) {
                return size_;
            }
            mask_ = batch_.At(base_);
        }
        return base_ + static_cast<std::size_t>(std::countr_zero(mask_));
    }

    MaskBatch& batch_;
    const std::size_t size_;
    std::size_t base_;
    std::uint64_t mask_;
};

#if defined(__SSE2__)
// The 16 bytes at `v` with each non-printing byte replaced: codes below 32 as signed bytes are
// 0-31 and 128-255, of which LF, CR and SUB stay.
inline __m128i Translate16(__m128i v, __m128i replacement) {
    const __m128i keep = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(10)), _mm_cmpeq_epi8(v, _mm_set1_epi8(13))),
        _mm_cmpeq_epi8(v, _mm_set1_epi8(26)));
    const __m128i replace = _mm_andnot_si128(keep, _mm_cmplt_epi8(v, _mm_set1_epi8(32)));
    return _mm_or_si128(_mm_and_si128(replace, replacement), _mm_andnot_si128(replace, v));
}
#endif

// Copies `length` bytes; with `translate` each non-printing byte becomes `to` on the way.
// May write up to 15 bytes past dst + length. Reads past src + length only up to srcEnd.
inline void CopyLine(char* dst, const char* src, std::size_t length, const char* srcEnd,
                     bool translate, char to) {
#if defined(__SSE2__)
    if (static_cast<std::size_t>(srcEnd - src) >= length + 16) {
        if (!translate) {
            if (length > 256) {
                std::memcpy(dst, src, length);
                return;
            }
            for (std::size_t i = 0; i < length; i += 16) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
            }
            return;
        }
        const __m128i replacement = _mm_set1_epi8(to);
        for (std::size_t i = 0; i < length; i += 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                             Translate16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)),
                                         replacement));
        }
        return;
    }
#else
    (void)srcEnd;
#endif
    std::memcpy(dst, src, length);
    if (translate) {
        for (std::size_t i = 0; i < length; ++i) {
            if (IsNonPrinting(static_cast<unsigned char>(dst[i]))) {
                dst[i] = to;
            }
        }
    }
}

// CopyLine for the common short line: a fixed run of stores, with no branch on its length.
// Reads kShortLine bytes from src, so the caller makes sure they are inside the block.
inline void CopyShortLine(char* dst, const char* src, std::size_t length, const char* srcEnd,
                          bool translate, char to) {
#if defined(__SSE2__)
    if (length <= kShortLine && static_cast<std::size_t>(srcEnd - src) >= kShortLine) {
        if (!translate) {
            for (std::size_t i = 0; i < kShortLine; i += 16) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
            }
        } else {
            const __m128i replacement = _mm_set1_epi8(to);
            for (std::size_t i = 0; i < kShortLine; i += 16) {
                _mm_storeu_si128(
                    reinterpret_cast<__m128i*>(dst + i),
                    Translate16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)),
                                replacement));
            }
        }
        return;
    }
#endif
    CopyLine(dst, src, length, srcEnd, translate, to);
}

// Whether the `size` bytes at `data` are all ASCII: then a line's display columns are its bytes,
// and the UTF-8 translation is that of bytes. Reads 16 bytes at a time, stopping at the first
// byte from 0x80 on.
inline bool IsAscii(const char* data, std::size_t size) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 64 <= size; i += 64) {
        const auto* p = reinterpret_cast<const __m128i*>(data + i);
        const __m128i any =
            _mm_or_si128(_mm_or_si128(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)),
                         _mm_or_si128(_mm_loadu_si128(p + 2), _mm_loadu_si128(p + 3)));
        if (_mm_movemask_epi8(any) != 0) {
            return false;
        }
    }
#endif
    for (; i < size; ++i) {
        if (static_cast<unsigned char>(data[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

// CopyShortLine that also tells whether the line as copied has a byte from 0x80 on, which its
// display columns need decoding for: told by the 16-byte pieces the copy stores anyway.
inline bool CopyShortLineSeeingHigh(char* dst, const char* src, std::size_t length,
                                    const char* srcEnd, bool translate, char to) {
#if defined(__SSE2__)
    if (length <= kShortLine && static_cast<std::size_t>(srcEnd - src) >= kShortLine) {
        static_assert(kShortLine <= 128 && kShortLine % 16 == 0);
        const __m128i replacement = _mm_set1_epi8(to);
        std::uint64_t high[2] = {0, 0};  // a bit for each byte stored from 0x80 on
        for (std::size_t i = 0; i < kShortLine; i += 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            if (translate) {
                v = Translate16(v, replacement);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
            high[i / 64] |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(v))} << (i % 64);
        }
        if (length < 64) {
            high[0] &= (std::uint64_t{1} << length) - 1;
            high[1] = 0;
        } else {
            high[1] &= (std::uint64_t{1} << (length - 64)) - 1;
        }
        return (high[0] | high[1]) != 0;
    }
#endif
    CopyLine(dst, src, length, srcEnd, translate, to);
    return !IsAscii(dst, length);
}

// Writes `count` spaces; may write up to kShortLine bytes (or 15 past the end of a longer run).
inline void PutSpacesAt(char* dst, std::size_t count) {
#if defined(__SSE2__)
    const __m128i spaces = _mm_set1_epi8(' ');
    if (count <= kShortLine) {
        for (std::size_t i = 0; i < kShortLine; i += 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), spaces);
        }
        return;
    }
    for (std::size_t i = 0; i < count; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), spaces);
    }
#else
    std::memset(dst, ' ', count);
#endif
}

// The display columns of the line of `length` bytes just written at `line`, which readable
// room follows: pure ASCII (the common case) is told by 16-byte loads, without decoding.
inline std::size_t LineColumns(const char* line, std::size_t length) {
#if defined(__SSE2__)
    for (std::size_t i = 0; i < length; i += 16) {
        auto high = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i))));
        if (length - i < 16) {
            high &= (1u << (length - i)) - 1;
        }
        if (high != 0) {
            return Utf8Columns(std::string_view(line, length));
        }
    }
    return length;
#else
    return Utf8Columns(std::string_view(line, length));
#endif
}

}  // namespace

MergeCore::MergeCore(const MergeOptions& options, const CoreSetup& setup, MergeProgress& progress)
    : options_(options), setup_(setup), progress_(progress) {}

MergeCore::~MergeCore() = default;

Status MergeCore::Start() {
    n_ = options_.linesPerOutput < 1 ? 1 : options_.linesPerOutput;
    classic_ = options_.classicLimits;
    maxLines_ = classic_ ? std::min(setup_.maxLines, kMaxOutputLines) : setup_.maxLines;
    // Every line into one: a count that is never reached, so lines of any length stream.
    all_ = options_.groupBy == GroupBy::All;
    counted_ = options_.groupBy == GroupBy::Lines || all_;
    if (all_) {
        n_ = std::numeric_limits<std::int64_t>::max();
    } else if (counted_) {
        if (Status checked = CheckLineCount(static_cast<int>(n_), classic_); !checked) {
            return checked;
        }
    } else {
        Expected<Grouping> grouping =
            Grouping::Make(options_.groupBy, options_.groupPattern, options_.encoding);
        if (!grouping) {
            return grouping.error();
        }
        grouping_ = std::move(grouping).value();
    }
    // A grouping asks about a line before any of it is written, so a line that crosses blocks is
    // held whole (up to kMaxMatchedLine bytes) instead of streamed.
    carryCapacity_ = counted_ || classic_ ? kMaxCarry : kMaxMatchedLine + 1;
    if (options_.spaceBetween && setup_.output == CoreOutput::Lines) {
        separator_ = options_.separator;
    }
    if (setup_.framed) {
        separator_.assign(2, kPieceFollows);  // a table's frames; its first byte set by Resolve
    }
    std::memcpy(separator16_, separator_.data(), std::min<std::size_t>(separator_.size(), 16));
    translateTo_ = options_.translateChar;
    const bool utf8 = options_.encoding == Encoding::Utf8;
    bytesTranslate_ = setup_.translate && !utf8;
    const std::size_t width = options_.padToWidth && options_.minWidth > 0
                                  ? static_cast<std::size_t>(options_.minWidth)
                                  : 0;
    columns_ = utf8 && width != 0;
    if (setup_.translate && utf8) {
        // A one-byte ASCII replacement that makes no line end translates an ASCII block as the
        // byte rules do, on the way through the join.
        const std::string_view to =
            options_.translateCharUtf8.empty() ? std::string_view(" ") : options_.translateCharUtf8;
        asciiTranslate_ = preview_ == nullptr && setup_.output == CoreOutput::Lines &&
                          to.size() == 1 && static_cast<unsigned char>(to[0]) < 0x80 &&
                          to[0] != '\r' && to[0] != '\n';
        if (asciiTranslate_) {
            translateTo_ = to[0];
        }
    }
    if (options_.lineEnds != LineEnds::Automatic) {
        Resolve(options_.lineEnds);
    }
    // One piece of a line adds at most a separator, the longest line (a longer one goes in
    // pieces of that length), its padding (a longer run goes in pieces too) and a line end.
    room_ = separator_.size() + kMaxSegmentLength + std::min(width, kMaxSegmentLength) +
            2 * lineEndLength_ + kSlack;
    flushAt_ = kOutputBlock;
    if (setup_.expectedInput != 0) {
        flushAt_ = std::min(flushAt_, setup_.expectedInput + 2);
    }
    if (setup_.mode == ScanMode::Stop) {
        flushAt_ = std::min<std::size_t>(flushAt_, 4096);  // the preview's few rows
    }
    if (preview_ != nullptr) {
        flushAt_ = kPreviewRowBytes;  // where a recorded row is cut
    }
    try {
        outCapacity_ = flushAt_ + room_;
        ownOut_.reset(new char[outCapacity_ + kSlack]);
        out_ = ownOut_.get();
        carry_.reset(new char[carryCapacity_ + kSlack]);
        if (setup_.translate && utf8) {
            translator_ = std::make_unique<Utf8Translator>(options_.translateCharUtf8);
        }
    } catch (const std::bad_alloc&) {
        ownOut_.reset();
        out_ = nullptr;
        return EngineError{EngineError::Kind::OutOfMemory,
                           FormatMessage(Gettext("not enough memory to merge: the output block "
                                                 "needs %1 bytes"),
                                         {std::to_string(outCapacity_ + carryCapacity_)}),
                           {}};
    }
    return {};
}

void MergeCore::Resolve(LineEnds readWith) {
    readWith_ = readWith;
    const std::string_view end = OutputLineEnd(readWith);
    lineEndLength_ = end.size();
    std::memcpy(lineEnd_, end.data(), end.size());
    if (setup_.framed) {
        // Table hook: a piece's frame ends with the byte no line holds under this convention.
        const char frameEnd = FrameEnd(readWith);
        lineEnd_[0] = separator16_[0] = separator_[0] = frameEnd;
        lineEnd_[1] = kRowEnds;
        lineEndLength_ = 2;
    }
}

LineEnds MergeCore::ReadWith() const {
    return readWith_ == LineEnds::Automatic ? LineEnds::Windows : readWith_;
}

void MergeCore::Fail(EngineError error) {
    if (!failure_) {
        failure_ = std::make_unique<EngineError>(std::move(error));
    }
}

bool MergeCore::WriteOut(std::size_t length) {
    if (length == 0) {
        return true;
    }
    Expected<char*> next = sink_->Hand(out_, length);
    if (!next) {
        Fail(next.error());
        return false;
    }
    // What follows the bytes written goes on at the start of the block to fill next.
    const std::size_t rest = used_ - length;
    if (next.value() == out_) {
        std::memmove(out_, out_ + length, rest);
    } else {
        std::memcpy(next.value(), out_ + length, rest);
        out_ = next.value();
    }
    used_ = rest;
    lineStart_ -= std::min(lineStart_, length);
    return true;
}

std::size_t MergeCore::OutputBlockBytes() const {
    const bool mayGrow = setup_.mode == ScanMode::Stop || preview_ != nullptr;
    return mayGrow ? 0 : outCapacity_ + kSlack;
}

void MergeCore::PutSeparator() {
    if (k_ > 1 && !separator_.empty()) {
        if (separator_.size() <= 16) {
            std::memcpy(out_ + used_, separator16_, 16);
        } else {
            std::memcpy(out_ + used_, separator_.data(), separator_.size());
        }
        used_ += separator_.size();
    }
}

bool MergeCore::PutPieces(const char* src, std::size_t length, const char* srcEnd, bool translate) {
    while (length != 0) {
        if (used_ > flushAt_ && !MakeRoom()) {
            return false;
        }
        const std::size_t piece = std::min(length, kMaxSegmentLength);
        CopyLine(out_ + used_, src, piece, srcEnd, translate, translateTo_);
        used_ += piece;
        src += piece;
        length -= piece;
    }
    return true;
}

bool MergeCore::PutLongSpaces(std::uint64_t count) {
    while (count != 0) {
        if (used_ > flushAt_ && !MakeRoom()) {
            return false;
        }
        if (preview_ != nullptr && used_ >= kPreviewRowBytes) {
            rowCut_ += count;  // past the recorded part of the row: only counted
            return true;
        }
        const std::size_t piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(count, kMaxSegmentLength));
        PutSpacesAt(out_ + used_, piece);
        used_ += piece;
        count -= piece;
    }
    return true;
}

std::uint64_t MergeCore::PaddingForCount(std::uint64_t bytes, std::uint64_t columns) const {
    return PaddingFor(columns_ ? columns : bytes, options_);
}

bool MergeCore::PutLongLine(const char* src, std::size_t length, const char* srcEnd, bool translate,
                            std::uint64_t& padding) {
    PutSeparator();
    if (!PutPieces(src, length, srcEnd, translate)) {
        return false;
    }
    // The bytes at `src` are those copied: a block is translated before it is cut, or is ASCII
    // when it is translated on the way (its columns are then its bytes either way).
    const std::uint64_t columns = columns_ ? Utf8Columns(std::string_view(src, length)) : length;
    padding = PaddingForCount(length, columns);
    return PutLongSpaces(padding);
}

bool MergeCore::BeginStreamedLine() {
    if (setup_.mode == ScanMode::Stop && setup_.output == CoreOutput::InputRows) {
        // A preview's input row goes out whole or not at all, as its output lines do: the row
        // is held from here until its line end, and left out when the input ends before it.
        lineStart_ = used_;
    }
    streaming_ = true;
    streamedBytes_ = 0;
    heldCr_ = false;
    PutSeparator();
    const std::size_t carried = carryLength_;
    carryLength_ = 0;
    // The carried bytes are translated already.
    return StreamPart(carry_.get(), carried, carry_.get() + carryCapacity_ + kSlack, false, true);
}

bool MergeCore::PutHeldCr() {
    heldCr_ = false;
    static constexpr char kCr[1] = {'\r'};
    if (columns_) {
        streamedColumns_.Add(std::string_view(kCr, 1));
    }
    ++streamedBytes_;
    return PutPieces(kCr, 1, kCr + 1, false);
}

bool MergeCore::StreamPart(const char* src, std::size_t length, const char* srcEnd, bool translate,
                           bool toBlockEnd) {
    if (length == 0) {
        return true;
    }
    if (heldCr_ && !PutHeldCr()) {  // what follows the CR makes it text
        return false;
    }
    if (toBlockEnd && readWith_ == LineEnds::Unix && src[length - 1] == '\r') {
        --length;  // may begin the line end: held until the next byte is seen
        heldCr_ = true;
    }
    if (columns_) {
        streamedColumns_.Add(std::string_view(src, length));
    }
    streamedBytes_ += length;
    return PutPieces(src, length, srcEnd, translate);
}

std::size_t MergeCore::PastLineEnd(const char* data, std::size_t e, std::size_t size, bool unix) {
    std::size_t pos = e + 1;
    if (!unix) {
        if (pos < size) {
            pos += data[pos] == '\n' ? 1 : 0;
        } else {
            pendingLf_ = true;  // an LF that begins the next block still belongs to this end
        }
    }
    return pos;
}

bool MergeCore::EndStreamedLine() {
    const std::uint64_t columns = streamedColumns_.Finish();
    const std::uint64_t padding = PaddingForCount(streamedBytes_, columns);
    streaming_ = false;
    heldCr_ = false;
    streamedBytes_ = 0;
    if (!PutLongSpaces(padding)) {
        return false;
    }
    return FinishLine({}, padding, k_ == n_);
}

bool MergeCore::TakeStreamedLine(const char* data, std::size_t& pos, std::size_t size) {
    const bool unix = readWith_ == LineEnds::Unix;
    const void* hit = std::memchr(data + pos, unix ? '\n' : '\r', size - pos);
    if (hit == nullptr) {
        lastCarried_ = data[size - 1];
        const bool put = StreamPart(data + pos, size - pos, data + size, bytesTranslate_, true);
        pos = size;
        return put;
    }
    const std::size_t e = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    std::size_t inBlock = e - pos;
    if (unix) {
        if (inBlock == 0) {
            heldCr_ = false;  // the CR held back belongs to this line end
        } else {
            inBlock -= data[e - 1] == '\r' ? 1 : 0;
        }
    }
    if (!StreamPart(data + pos, inBlock, data + size, bytesTranslate_, false) ||
        !EndStreamedLine()) {
        return false;
    }
    pos = PastLineEnd(data, e, size, unix);
    if (k_ == 1 && linesOut_ == maxLines_ && pos < size) {
        complete_ = true;
        stoppedAtCap_ = setup_.mode == ScanMode::Remainder;
    }
    return true;
}

bool MergeCore::FinishLine(std::string_view row, std::uint64_t padding, bool endsGroup) {
    Cursor c = Load();
    ++c.linesIn;
    if (preview_ != nullptr) {
        preview_->inputRows.push_back(PreviewRow{row, padding});
    }
    if (setup_.output == CoreOutput::InputRows) {
        std::memcpy(c.out + c.used, lineEnd_, 2);
        c.used += lineEndLength_;
    }
    if (endsGroup) {
        EndGroup<false>(c);
    } else {
        ++c.k;
    }
    if (!Made<false>(c)) {
        return !failure_;
    }
    Keep(c);
    return true;
}

void MergeCore::RecordRow(const char* row, std::size_t length) {
    preview_->outputRows.emplace_back(row, std::min(length, kPreviewRowBytes));
    preview_->outputLengths.push_back(rowCut_ + length);
    rowCut_ = 0;
}

bool MergeCore::MakeRoom() {
    if (preview_ != nullptr) {
        // A recorded row is cut at the list's edge anyway: its start is kept, the rest counted.
        rowCut_ += used_ - kPreviewRowBytes;
        used_ = kPreviewRowBytes;
        return true;
    }
    const bool wholeLinesOnly =
        setup_.mode == ScanMode::Stop && (setup_.output == CoreOutput::Lines || streaming_);
    if (!wholeLinesOnly) {
        if (!WriteOut(used_)) {
            used_ = 0;
            lineStart_ = 0;
            return false;
        }
        return true;
    }
    // A preview's line goes out whole or not at all: write the finished lines, then grow the
    // block for the line in progress when it alone fills it.
    if (preview_ == nullptr && lineStart_ != 0) {
        if (!WriteOut(lineStart_)) {
            return false;
        }
    }
    if (used_ <= flushAt_) {
        return true;
    }
    if (used_ > kMaxHeldLine) {
        // A line in progress this long (a group of a grouping has no set size) goes out in part,
        // so that memory stays bounded: should its group end unfinished, the part stays.
        return WriteOut(used_);
    }
    try {
        const std::size_t capacity = 2 * outCapacity_;
        std::unique_ptr<char[]> bigger(new char[capacity + kSlack]);
        std::memcpy(bigger.get(), out_, used_);
        ownOut_ = std::move(bigger);
        out_ = ownOut_.get();
        outCapacity_ = capacity;
        flushAt_ = capacity - room_;
    } catch (const std::bad_alloc&) {
        Fail(EngineError{
            EngineError::Kind::OutOfMemory,
            FormatMessage(Gettext("not enough memory to build a preview line of %1 bytes"),
                          {std::to_string(used_)}),
            {}});
        return false;
    }
    return true;
}

void MergeCore::Carry(const char* data, std::size_t from, std::size_t to) {
    if (from >= to) {
        return;
    }
    const std::size_t length = to - from;
    lastCarried_ = data[to - 1];
    // A line in progress that passes the limit fails at once, whatever follows, so an input
    // without line ends is never read on to its end. Under Unix line ends one byte more may be
    // the CR of its line end.
    const std::size_t carried = carryLength_ + length;
    const bool endsInCr = readWith_ == LineEnds::Unix && lastCarried_ == '\r';
    if (streaming_) {
        (void)StreamPart(data + from, length, data + to, bytesTranslate_, true);
        return;
    }
    if (carried > carryCapacity_ || (carried == carryCapacity_ && !endsInCr)) {
        if (classic_) {
            Fail(LineInProgressTooLongError(linesIn_ + 1));
        } else if (!counted_) {
            Fail(LineTooLongToMatchError(linesIn_ + 1));
        } else if (BeginStreamedLine()) {
            // Too long to carry: from here on the line goes to the output as it comes.
            (void)StreamPart(data + from, length, data + to, bytesTranslate_, true);
        }
        return;
    }
    // Carried already translated, as the block it comes from is.
    CopyLine(carry_.get() + carryLength_, data + from, length, data + to, bytesTranslate_,
             translateTo_);
    carryLength_ = carried;
}

bool MergeCore::TakeCarriedLine(const char* data, std::size_t& pos, std::size_t size) {
    const bool unix = readWith_ == LineEnds::Unix;
    const void* hit = std::memchr(data + pos, unix ? '\n' : '\r', size - pos);
    if (hit == nullptr) {
        Carry(data, pos, size);
        pos = size;
        return !failure_;
    }
    const std::size_t e = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    std::size_t stop = e;
    bool carriedCr = false;  // Unix: the carried line's last byte is the CR of its line end
    if (unix) {
        if (stop > pos) {
            stop -= data[stop - 1] == '\r' ? 1 : 0;
        } else {
            carriedCr = lastCarried_ == '\r';
        }
    }
    const std::uint64_t length = carryLength_ - (carriedCr ? 1 : 0) + (stop - pos);
    if (classic_ && length > kMaxSegmentLength) {
        Fail(SegmentTooLongError(length, linesIn_ + 1));
        return false;
    }
    if (counted_ && !classic_ && length > kMaxSegmentLength) {
        return BeginStreamedLine() && TakeStreamedLine(data, pos, size);
    }
    if (!counted_ && length > kMaxMatchedLine) {
        Fail(LineTooLongToMatchError(linesIn_ + 1));
        return false;
    }
    // The line is completed in the carry, translated as it goes there, and joined from it.
    Carry(data, pos, stop);
    if (failure_) {
        return false;
    }
    const std::string_view inBlock(data + pos, stop - pos);  // a preview row views the block
    pos = PastLineEnd(data, e, size, unix);
    carryLength_ = 0;
    JoinOne(carry_.get(), static_cast<std::size_t>(length), inBlock, pos < size);
    return !failure_;
}

// The line is copied (translated on the way when the copy translates) after the separator of
// the group in progress, and the grouping is asked about the copy: it sees the line as joined,
// before padding. A line that begins a group moves to after the line end of the group it ends.
bool MergeCore::JoinLongLine(const char* src, std::size_t length, const char* srcEnd,
                             bool translate, std::string_view row, bool more) {
    if (classic_) {
        Fail(SegmentTooLongError(length, linesIn_ + 1));
        return false;
    }
    LineRole role = LineRole::Member;
    if (!counted_) {
        if (length > kMaxMatchedLine) {
            Fail(LineTooLongToMatchError(linesIn_ + 1));
            return false;
        }
        // The grouping sees the line as it is joined: translated, when it is on the way.
        std::string copy;
        const char* seen = src;
        if (translate) {
            copy.resize(length + 16);
            CopyLine(copy.data(), src, length, srcEnd, true, translateTo_);
            seen = copy.data();
        }
        role = grouping_.Classify(seen, length);
        if (role == LineRole::Failed) {
            Fail(grouping_.FailureAt(linesIn_ + 1));
            return false;
        }
        if (role == LineRole::Blank || (role == LineRole::Begins && k_ > 1)) {
            Cursor c = Load();
            if (role == LineRole::Blank) {
                ++c.linesIn;
                if (preview_ != nullptr) {
                    preview_->inputRows.push_back(PreviewRow{row, 0});
                }
            }
            if (c.k > 1) {
                EndGroup<false>(c);
            }
            Keep(c);
            if (role == LineRole::Blank) {
                if (setup_.output == CoreOutput::InputRows &&
                    (!PutPieces(src, length, srcEnd, translate) ||
                     !PutPieces(lineEnd_, lineEndLength_, lineEnd_ + 2, false))) {
                    return false;
                }
                Cursor after = Load();
                if (!Made<false>(after)) {
                    return false;
                }
                Keep(after);
                return true;
            }
        }
        if (k_ == 1 && linesOut_ == maxLines_) {
            complete_ = true;
            stoppedAtCap_ = setup_.mode == ScanMode::Remainder;
            return false;
        }
    }
    std::uint64_t padding = 0;
    if (!PutLongLine(src, length, srcEnd, translate, padding)) {
        return false;
    }
    const bool endsGroup = counted_ ? k_ == n_ : role == LineRole::Ends;
    if (!FinishLine(row, padding, endsGroup)) {
        return false;
    }
    if (endsGroup && linesOut_ == maxLines_) {
        if (more) {
            complete_ = true;
            stoppedAtCap_ = setup_.mode == ScanMode::Remainder;
        }
        return false;
    }
    return !complete_;
}

template <bool kPlain, bool kColumns, bool kCount>
[[gnu::always_inline]] inline bool MergeCore::JoinLine(Cursor& c, const JoinConstants& j,
                                                       const char* src, std::size_t length,
                                                       const char* srcEnd, std::string_view row,
                                                       bool more) {
    if (length > kMaxSegmentLength) [[unlikely]] {
        Keep(c);
        if (!JoinLongLine(src, length, srcEnd, j.translate, row, more)) {
            return false;
        }
        c = Load();
        return true;
    }
    [[maybe_unused]] LineRole role = LineRole::Member;
    // A run's line that is joined as it stands is asked about before any of it is written, so a
    // line that begins a group goes straight after the line end of the group it ends. Otherwise
    // the grouping sees the line as it is written (translated, or as a preview's row), below.
    [[maybe_unused]] bool asked = false;
    if constexpr (!kCount && kPlain) {
        if (!j.translate) {
            asked = true;
            role = grouping_.Classify(src, length);
            if (role == LineRole::Failed) [[unlikely]] {
                Keep(c);
                Fail(grouping_.FailureAt(c.linesIn + 1));
                return false;
            }
            if (role == LineRole::Blank) {
                // Counted, not written, and the end of a group in progress.
                ++c.linesIn;
                if (c.k > 1) {
                    EndGroup<kPlain>(c);
                }
                return Made<kPlain>(c);
            }
            if (role == LineRole::Begins && c.k > 1) {
                EndGroup<kPlain>(c);
            }
            if (c.k == 1 && linesOut_ == maxLines_) [[unlikely]] {
                // The line would begin a group past the last: the pass ends before it.
                Keep(c);
                complete_ = true;
                stoppedAtCap_ = true;
                return false;
            }
        }
    }
    const std::size_t mark = c.used;  // where the separator and the line go
    char* dst = c.out + mark;
    if (c.k > 1 && j.separatorLength != 0) {
        if (j.separatorLength <= 16) {
            std::memcpy(dst, separator16_, 16);
        } else {
            std::memcpy(dst, separator_.data(), j.separatorLength);
        }
        dst += j.separatorLength;
    }
    bool high = false;
    if constexpr (kColumns) {
        // Only a line with a byte from 0x80 on is decoded to count its columns.
        high = CopyShortLineSeeingHigh(dst, src, length, srcEnd, j.translate, j.translateTo);
    } else {
        CopyShortLine(dst, src, length, srcEnd, j.translate, j.translateTo);
    }
    if constexpr (!kCount) {
        if (!asked) {
            role = grouping_.Classify(dst, length);
            if (role == LineRole::Failed) [[unlikely]] {
                Keep(c);
                Fail(grouping_.FailureAt(c.linesIn + 1));
                return false;
            }
            if (role == LineRole::Blank) {
                return SkipBlank(c, dst, length, row);
            }
            if (role == LineRole::Begins && c.k > 1) {
                // The group in progress ends before this line, which goes on after its line end.
                const bool rows = !kPlain && preview_ != nullptr;
                const bool ends = !rows && (kPlain || setup_.output == CoreOutput::Lines);
                std::size_t to = mark;
                if (rows) {
                    RecordRow(c.out + lineStart_, mark - lineStart_);
                    to = 0;
                } else if (ends) {
                    to = mark + lineEndLength_;
                }
                std::memmove(c.out + to, dst, length);
                if (ends) {
                    std::memcpy(c.out + mark, lineEnd_, lineEndLength_);
                }
                CountGroup(c);
                lineStart_ = to;
                dst = c.out + to;
            }
            if (c.k == 1 && linesOut_ == maxLines_) [[unlikely]] {
                // The line would begin a group past the last: the pass ends before it.
                c.used = static_cast<std::size_t>(dst - c.out);
                Keep(c);
                complete_ = true;
                stoppedAtCap_ = setup_.mode == ScanMode::Remainder;
                return false;
            }
        }
    }
    std::size_t padding = 0;
    if constexpr (kColumns) {
        const std::size_t columns = high ? Utf8Columns(std::string_view(dst, length)) : length;
        padding = columns < j.width ? j.width - columns : 0;
    } else {
        padding = length < j.width ? j.width - length : 0;
    }
    dst += length;
    if (padding > kMaxSegmentLength) [[unlikely]] {
        // Only a width beyond the classic one pads this far: in pieces.
        c.used = static_cast<std::size_t>(dst - c.out);
        Keep(c);
        if (!PutLongSpaces(padding)) {
            return false;
        }
        c.out = out_;
        dst = c.out + used_;
    } else if (padding != 0) {
        PutSpacesAt(dst, padding);
        dst += padding;
    }
    c.used = static_cast<std::size_t>(dst - c.out);
    ++c.linesIn;
    if constexpr (!kPlain) {
        if (preview_ != nullptr) {
            preview_->inputRows.push_back(PreviewRow{row, padding});
        }
        if (setup_.output == CoreOutput::InputRows) {
            std::memcpy(c.out + c.used, lineEnd_, 2);
            c.used += lineEndLength_;
        }
    }
    bool endsGroup = false;
    if constexpr (kCount) {
        endsGroup = c.k == j.n;
    } else {
        endsGroup = role == LineRole::Ends;
    }
    if (endsGroup) {
        EndGroup<kPlain>(c);
        if (linesOut_ == maxLines_) [[unlikely]] {
            // Any line that follows begins a group past the last.
            Keep(c);
            if (more) {
                complete_ = true;
                stoppedAtCap_ = setup_.mode == ScanMode::Remainder;
            }
            return false;
        }
    } else {
        ++c.k;
    }
    return Made<kPlain>(c);
}

template <bool kPlain>
[[gnu::always_inline]] inline void MergeCore::EndGroup(Cursor& c) {
    const std::size_t at = c.used;
    CountGroup(c);
    if (!kPlain && preview_ != nullptr) {
        RecordRow(c.out + lineStart_, at - lineStart_);
        c.used = 0;
    } else if (kPlain || setup_.output == CoreOutput::Lines) {
        std::memcpy(c.out + at, lineEnd_, 2);
        c.used = at + lineEndLength_;
    }
    lineStart_ = c.used;
}

[[gnu::always_inline]] inline void MergeCore::CountGroup(Cursor& c) {
    ++linesOut_;
    progress_.LineBuilt(c.linesIn, linesOut_);
    c.k = 1;
}

[[gnu::always_inline]] inline bool MergeCore::SkipBlank(Cursor& c, char* dst, std::size_t length,
                                                        std::string_view row) {
    ++c.linesIn;
    if (preview_ != nullptr) {
        preview_->inputRows.push_back(PreviewRow{row, 0});
    }
    if (setup_.output == CoreOutput::InputRows) {
        // Each input line is a row, this one too (nothing goes between lines there).
        c.used = static_cast<std::size_t>(dst - c.out) + length;
        std::memcpy(c.out + c.used, lineEnd_, 2);
        c.used += lineEndLength_;
    }
    // Otherwise nothing of the line stays: c.used is still where it would have gone.
    if (c.k > 1) {
        EndGroup<false>(c);
    }
    return Made<false>(c);
}

template <bool kPlain>
[[gnu::always_inline]] inline bool MergeCore::Made(Cursor& c) {
    if (c.used > flushAt_) [[unlikely]] {
        Keep(c);
        if (!MakeRoom()) {
            return false;
        }
        c.out = out_;
        c.used = used_;
    }
    if constexpr (kPlain) {
        return true;
    }
    if (setup_.mode == ScanMode::Stop && c.k > 1 && c.linesIn >= kMaxPreviewInputRows)
        [[unlikely]] {
        // A preview reads no further into a group than its rows can show: that group is
        // not shown.
        if (preview_ == nullptr && setup_.output == CoreOutput::Lines) {
            c.used = lineStart_;
        }
        Keep(c);
        complete_ = true;
        return false;
    }
    return true;
}

MergeCore::JoinConstants MergeCore::Constants() const {
    JoinConstants j;
    j.separatorLength = separator_.size();
    j.width = options_.padToWidth && options_.minWidth > 0
                  ? static_cast<std::size_t>(options_.minWidth)
                  : 0;
    j.n = n_;
    j.translate = bytesTranslate_;
    j.translateTo = translateTo_;
    return j;
}

void MergeCore::JoinOne(const char* line, std::size_t length, std::string_view row, bool more) {
    JoinConstants j = Constants();
    j.translate = false;  // a carried line was translated as it was carried
    Cursor c = Load();
    // `line` is the carry, or any readable bytes for an empty line: both are readable for the
    // copy's fixed stores.
    const char* end = carry_.get() + carryCapacity_ + kSlack;
    bool goOn = false;
    if (counted_) {
        goOn = columns_ ? JoinLine<false, true, true>(c, j, line, length, end, row, more)
                        : JoinLine<false, false, true>(c, j, line, length, end, row, more);
    } else {
        goOn = columns_ ? JoinLine<false, true, false>(c, j, line, length, end, row, more)
                        : JoinLine<false, false, false>(c, j, line, length, end, row, more);
    }
    if (goOn) {
        Keep(c);
    }
}

template <bool kUnix, bool kPlain, bool kColumns, bool kCount>
void MergeCore::ScanJoin(const char* data, std::size_t pos, std::size_t size) {
    MaskBatch batch(data, size, kUnix ? '\n' : '\r');
    EndFinder finder(batch, pos);
    const char* const end = data + size;
    const JoinConstants j = Constants();
    Cursor c = Load();
    for (std::size_t e = finder.Next(pos); e != size; e = finder.Following()) {
        std::size_t stop = e;
        if constexpr (kUnix) {
            stop -= (stop > pos && data[stop - 1] == '\r') ? 1 : 0;
        }
        const std::size_t from = pos;
        pos = e + 1;
        if constexpr (!kUnix) {
            if (pos < size) {
                pos += data[pos] == '\n' ? 1 : 0;
            } else {
                pendingLf_ = true;
            }
        }
        const std::string_view line(data + from, stop - from);
        if (!JoinLine<kPlain, kColumns, kCount>(c, j, line.data(), line.size(), end, line,
                                                pos < size)) {
            return;
        }
    }
    Keep(c);
    Carry(data, pos, size);
}

template <bool kUnix, bool kPlain>
void MergeCore::ScanJoinFor(const char* data, std::size_t pos, std::size_t size) {
    if (counted_) {
        columns_ ? ScanJoin<kUnix, kPlain, true, true>(data, pos, size)
                 : ScanJoin<kUnix, kPlain, false, true>(data, pos, size);
    } else {
        columns_ ? ScanJoin<kUnix, kPlain, true, false>(data, pos, size)
                 : ScanJoin<kUnix, kPlain, false, false>(data, pos, size);
    }
}

Status MergeCore::Feed(std::string_view block) {
    if (failure_) {
        return *failure_;
    }
    if (complete_ || block.empty()) {
        return {};
    }
    if (!translator_) {
        return FeedBlock(block);
    }
    if (asciiTranslate_ && !translator_->Holding() && IsAscii(block.data(), block.size())) {
        // Translated as the lines are copied, with no block of its own.
        bytesTranslate_ = true;
        Status fed = FeedBlock(block);
        bytesTranslate_ = false;
        return fed;
    }
    return FeedTranslated(block, false);
}

Status MergeCore::FeedTranslated(std::string_view block, bool last) {
    const std::size_t need = translator_->MaxOutput(block.size());
    if (need > translatedCapacity_) {
        translated_.reset(new (std::nothrow) char[need]);
        translatedCapacity_ = translated_ ? need : 0;
        if (!translated_) {
            Fail(EngineError{EngineError::Kind::OutOfMemory,
                             FormatMessage(Gettext("not enough memory to translate the input: %1 "
                                                   "bytes are needed"),
                                           {std::to_string(need)}),
                             {}});
            return *failure_;
        }
    }
    const std::size_t length = last ? translator_->Finish(translated_.get())
                                    : translator_->Translate(block, translated_.get());
    return FeedBlock(std::string_view(translated_.get(), length));
}

Status MergeCore::FeedBlock(std::string_view block) {
    if (complete_ || block.empty()) {
        return {};
    }
    fedAny_ = true;
    const char* data = block.data();
    const std::size_t size = block.size();
    std::size_t pos = 0;
    if (pendingLf_) {
        pendingLf_ = false;
        pos = data[0] == '\n' ? 1 : 0;
        if (pos == size) {
            return {};
        }
    }
    if (k_ == 1 && linesOut_ == maxLines_ && carryLength_ == 0 && !streaming_ &&
        grouping_.By() != GroupBy::Paragraphs) {
        // The last line ended the previous block, and input is left (for paragraphs it may be
        // blank lines alone, which make nothing).
        complete_ = true;
        stoppedAtCap_ = setup_.mode == ScanMode::Remainder;
        return {};
    }
    if (readWith_ == LineEnds::Automatic) {
        // The first line-end byte decides; everything before it is text either way.
        const std::string_view rest = block.substr(pos);
        const std::size_t cr = rest.find('\r');
        const std::size_t lf = rest.substr(0, cr).find('\n');
        if (cr == std::string_view::npos && lf == std::string_view::npos) {
            Carry(data, pos, size);
            return failure_ ? Status(*failure_) : Status{};
        }
        Resolve(lf != std::string_view::npos ? LineEnds::Unix : LineEnds::Windows);
    }
    if (streaming_) {
        if (!TakeStreamedLine(data, pos, size)) {
            return *failure_;
        }
        if (complete_ || pos >= size) {
            return {};
        }
    } else if (carryLength_ != 0) {
        if (!TakeCarriedLine(data, pos, size)) {
            return *failure_;
        }
        if (complete_ || pos >= size) {
            return {};
        }
    }
    const bool plainJoin = preview_ == nullptr && setup_.output == CoreOutput::Lines &&
                           setup_.mode == ScanMode::Remainder;
    if (readWith_ == LineEnds::Unix) {
        plainJoin ? ScanJoinFor<true, true>(data, pos, size)
                  : ScanJoinFor<true, false>(data, pos, size);
    } else {
        plainJoin ? ScanJoinFor<false, true>(data, pos, size)
                  : ScanJoinFor<false, false>(data, pos, size);
    }
    if (failure_) {
        return *failure_;
    }
    return {};
}

Status MergeCore::FlushOutput() {
    if (failure_) {
        return *failure_;
    }
    if (preview_ != nullptr) {
        return {};
    }
    // Only whole output lines: a reader of a pipe sees each line once it is complete (the part
    // of a line in progress goes out only when it fills the block).
    const bool holding =
        setup_.output == CoreOutput::Lines || (streaming_ && setup_.mode == ScanMode::Stop);
    const std::size_t ready = holding ? lineStart_ : used_;
    if (!WriteOut(ready)) {
        return *failure_;
    }
    return {};
}

void MergeCore::FinishCounted() {
    // Every line into one, or a table's rows: the last group is written as it is, and an empty
    // input makes none.
    const bool fill = !all_ && !setup_.framed;
    const bool atGroupStart = (fedAny_ || !fill) && k_ == 1 && carryLength_ == 0 && !streaming_;
    if (!atGroupStart && setup_.mode == ScanMode::Remainder) {
        // The rest is the last line, and empty lines fill its group.
        if (streaming_) {
            if ((heldCr_ && !PutHeldCr()) || !EndStreamedLine()) {
                return;
            }
        } else if (fill || carryLength_ != 0) {
            // (Unfilled, nothing after the last line end is no line.)
            const std::size_t length = carryLength_;
            carryLength_ = 0;
            JoinOne(carry_.get(), length, {}, false);
        }
        while (fill && k_ != 1 && !failure_) {
            JoinOne(carry_.get(), 0, {}, false);
        }
        if (!fill && k_ != 1 && !failure_) {
            Cursor c = Load();
            EndGroup<false>(c);
            Keep(c);
        }
    } else if (all_ && k_ != 1 && carryLength_ == 0 && !streaming_ && !lastLineUnfed_) {
        // Stop: the end of the text ends the one group, unless a last line that was not fed
        // may belong to it.
        Cursor c = Load();
        EndGroup<false>(c);
        Keep(c);
    } else if (!atGroupStart && setup_.output == CoreOutput::Lines) {
        used_ = lineStart_;  // the unfinished group gives no output line
    } else if (streaming_) {
        used_ = lineStart_;  // nor a last input row without its line end
    }
}

void MergeCore::FinishGrouped() {
    // A group has no set size: the input's end ends the last one, and nothing fills it.
    const bool unended = carryLength_ != 0 || lastLineUnfed_;
    if (carryLength_ != 0 && setup_.mode == ScanMode::Remainder) {
        const std::size_t length = carryLength_;
        carryLength_ = 0;
        JoinOne(carry_.get(), length, {}, false);
        if (failure_ || complete_) {
            return;
        }
    }
    if (k_ == 1) {
        return;
    }
    if (setup_.mode == ScanMode::Remainder || !unended) {
        Cursor c = Load();
        EndGroup<false>(c);
        Keep(c);
    } else if (preview_ == nullptr && setup_.output == CoreOutput::Lines) {
        // Stop: a last line without a line end may belong to the group, which is not shown.
        used_ = lineStart_;
    }
}

Expected<MergeResult> MergeCore::Finish() {
    if (failure_) {
        return *failure_;
    }
    if (translator_ && !complete_) {
        // The bytes of a sequence the input's end cut short.
        if (Status fed = FeedTranslated({}, true); !fed) {
            return fed.error();
        }
    }
    if (!complete_) {
        if (readWith_ == LineEnds::Automatic) {
            Resolve(LineEnds::Windows);  // no line end at all: both read it alike
        }
        if (counted_) {
            FinishCounted();
        } else {
            FinishGrouped();
        }
        if (failure_) {
            return *failure_;
        }
    }
    if (!WriteOut(used_)) {
        return *failure_;
    }
    return MergeResult{linesIn_, linesOut_, stoppedAtCap_};
}

}  // namespace tessimor
