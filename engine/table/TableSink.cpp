#include "engine/table/TableSink.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/base/MessageText.h"
#include "engine/join/EndFinder.h"
#include "engine/join/LineCopy.h"
#include "engine/join/TableFrames.h"
#include "engine/text/Utf8Text.h"

namespace tessimor {
namespace {

// The output is handed on in blocks of this size (a ring of BlockWriter::kBlocks of them when
// written behind).
constexpr std::size_t kBlock = std::size_t{256} << 10;
// Room past kBlock for the 16-byte stores of a piece laid out at once.
constexpr std::size_t kSlack = linecopy::kSlack;

// Whether every byte of `bytes` is ASCII: then its display columns are its bytes. Looks at 32
// bytes at a time, which the compiler turns into vector loads.
bool IsAscii(std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 32; p += 32, left -= 32) {
        std::uint64_t w[4];
        std::memcpy(w, p, 32);
        if (((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080u) != 0) {
            return false;
        }
    }
    std::uint64_t any = 0;
    for (; left >= 8; p += 8, left -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        any |= w;
    }
    for (; left != 0; ++p, --left) {
        any |= static_cast<unsigned char>(*p);
    }
    return (any & 0x8080808080808080u) == 0;
}

}  // namespace

TableSink::TableSink(ColumnWidths& widths, Encoding encoding, ReadWith readWith)
    : measure_(&widths), encoding_(encoding), readWith_(std::move(readWith)) {}

TableSink::TableSink(const ColumnWidths& widths, const MergeOptions& options, OutputSink& out,
                     ReadWith readWith)
    : widths_(&widths), out_(&out), encoding_(options.encoding), readWith_(std::move(readWith)) {
    if (options.spaceBetween) {
        separator_ = options.separator;
    }
    if (options.padToWidth && options.minWidth > 0) {
        leastWidth_ = static_cast<std::uint64_t>(options.minWidth);
        padAll_ = true;
    }
    own_.reset(new char[kBlock + kSlack]);
    block_ = own_.get();
}

TableSink::~TableSink() {
    if (behind_) {
        behind_->Abandon();  // own_ may be queued there: the thread ends before it goes
    }
}

bool TableSink::WriteBehind() {
    if (out_ == nullptr || behind_) {
        return behind_ != nullptr;
    }
    auto writer = std::make_unique<BlockWriter>();
    if (!writer->Start(*out_, kBlock + kSlack)) {
        return false;
    }
    behind_ = std::move(writer);
    return true;
}

void TableSink::Begin() {
    frameEnd_ = FrameEnd(readWith_());
    lineEnd_ = OutputLineEnd(frameEnd_ == '\n' ? LineEnds::Unix : LineEnds::Windows);
    std::memcpy(ends_[0], separator_.data(), std::min(separator_.size(), sizeof(ends_[0])));
    std::memcpy(ends_[1], lineEnd_.data(), lineEnd_.size());
    known_ = true;
}

EngineError TableSink::OutOfMemory() const {
    return EngineError{EngineError::Kind::OutOfMemory,
                       FormatMessage(Gettext("not enough memory to measure column %1"),
                                     {std::to_string(column_ + 1)}),
                       {}};
}

Status TableSink::Write(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    if (!known_) {
        Begin();
    }
    try {
        return Frames(bytes);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

bool TableSink::Piece(std::string_view piece, bool last) {
    if (!known_) {
        Begin();
    }
    try {
        if (measure_ != nullptr) {
            MeasurePiece(piece);
            column_ = last ? 0 : column_ + 1;
            return true;
        }
        return LayPiece(piece, last, encoding_ == Encoding::Bytes || IsAscii(piece),
                        piece.data() + piece.size());
    } catch (const std::bad_alloc&) {
        failure_ = OutOfMemory();
        return false;
    }
}

Status TableSink::Frames(std::string_view bytes) {
    const std::size_t size = bytes.size();
    std::size_t pos = 0;
    // The rest of a piece that an earlier block's end cut.
    while (partial_ && pos < size) {
        if (afterEnd_) {
            afterEnd_ = false;
            const bool last = bytes[pos] == kRowEnds;
            ++pos;
            if (Status ended = EndPiece(last); !ended) {
                return ended;
            }
            break;
        }
        const void* hit = std::memchr(bytes.data() + pos, frameEnd_, size - pos);
        const std::size_t end =
            hit == nullptr ? size
                           : static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data());
        const std::string_view part = bytes.substr(pos, end - pos);
        TakePiece(part);
        if (out_ != nullptr && !holding_) {
            if (Status put = Put(part); !put) {
                return put;
            }
        }
        pos = end;
        if (end < size) {
            ++pos;
            afterEnd_ = true;
        }
    }
    if (pos == size) {
        return {};
    }
    // Whole pieces: those whose frame end and flag are in this block.
    EndFinder::Batch batch(bytes.data(), size, frameEnd_);
    EndFinder ends(batch, pos);
    std::size_t end = ends.Next(pos);
    if (measure_ != nullptr) {
        while (end + 1 < size) {
            MeasurePiece(bytes.substr(pos, end - pos));
            column_ = bytes[end + 1] == kRowEnds ? 0 : column_ + 1;
            pos = end + 2;
            end = ends.Next(pos);
        }
    } else {
        // Under UTF-8 a piece's columns are its bytes when the 64-byte windows it lies in hold
        // no byte above 0x7F; only a piece that touches one is looked at itself.
        const bool utf8 = encoding_ == Encoding::Utf8;
        if (utf8) {
            MarkHighWindows(bytes);
        }
        while (end + 1 < size) {
            const bool ascii = !utf8 || !TouchesHighWindow(pos, end);
            if (!LayPiece(bytes.substr(pos, end - pos), bytes[end + 1] == kRowEnds, ascii,
                          bytes.data() + size)) {
                return TakeFailure();
            }
            pos = end + 2;
            end = ends.Next(pos);
        }
    }
    if (pos == size) {
        return {};
    }
    // A piece this block's end cuts (or whose flag it cuts off) begins the long way.
    partial_ = true;
    holding_ = widths_ != nullptr && widths_->Numeric(column_);
    const std::string_view part = bytes.substr(pos, std::min(end, size) - pos);
    TakePiece(part);
    if (out_ != nullptr && !holding_) {
        if (Status put = Put(part); !put) {
            return put;
        }
    }
    afterEnd_ = end < size;
    return {};
}

void TableSink::MarkHighWindows(std::string_view bytes) {
    const std::size_t windows = (bytes.size() + 63) / 64;
    high_.resize(windows);
    const char* p = bytes.data();
    std::size_t w = 0;
    for (; (w + 1) * 64 <= bytes.size(); ++w, p += 64) {
        std::uint64_t v[8];
        std::memcpy(v, p, 64);
        high_[w] = (((v[0] | v[1] | v[2] | v[3]) | (v[4] | v[5] | v[6] | v[7])) &
                    0x8080808080808080u) != 0;
    }
    if (w < windows) {
        high_[w] = !IsAscii(bytes.substr(w * 64));
    }
}

bool TableSink::TouchesHighWindow(std::size_t from, std::size_t to) const {
    // The windows of the bytes from..to (the frame end at `to` is ASCII).
    for (std::size_t w = from / 64; w <= to / 64; ++w) {
        if (high_[w]) {
            return true;
        }
    }
    return false;
}

void TableSink::MeasurePiece(std::string_view piece) {
    // A piece no longer than the widest of a column of text changes nothing: its columns are at
    // most its bytes.
    if (!measure_->Matters(column_, piece.size())) {
        return;
    }
    const std::uint64_t width =
        encoding_ == Encoding::Utf8 && !IsAscii(piece) ? Utf8Columns(piece) : piece.size();
    const bool number =
        !piece.empty() && measure_->MayBeNumeric(column_) && NumberScan::IsNumber(piece);
    measure_->Add(column_, width, number);
}

Status TableSink::TakeFailure() {
    Status failure = std::move(failure_);
    failure_ = {};
    return failure;
}

bool TableSink::LayPiece(std::string_view piece, bool last, bool ascii, const char* readable) {
    const bool numeric = widths_->Numeric(column_);
    const std::string_view end = last ? std::string_view(lineEnd_) : std::string_view(separator_);
    std::uint64_t padding = 0;
    // A number is padded on its left, so that numbers line up at their right end; the last
    // piece of a row only under padToWidth, or a number's.
    if (padAll_ || !last || (numeric && !piece.empty())) {
        const std::uint64_t wide = std::max(leastWidth_, widths_->Width(column_));
        const std::uint64_t width = ascii || IsAscii(piece) ? piece.size() : Utf8Columns(piece);
        padding = wide > width ? wide - width : 0;
    }
    column_ = last ? 0 : column_ + 1;
    const std::uint64_t need = piece.size() + padding + end.size();
    if (need <= kBlock - used_) {
        // In 16-byte stores, each may write past its end into what the next one writes or
        // into the block's slack: the spaces, the piece, the end, in their order.
        char* at = block_ + used_;
        const std::size_t length = piece.size();
        const std::size_t spaces = static_cast<std::size_t>(padding);
        if (numeric) {
            linecopy::PutSpacesAt(at, spaces);
            linecopy::CopyLine(at + spaces, piece.data(), length, readable, false, ' ');
        } else {
            linecopy::CopyLine(at, piece.data(), length, readable, false, ' ');
            linecopy::PutSpacesAt(at + length, spaces);
        }
        if (end.size() <= sizeof(ends_[0])) {
            std::memcpy(at + length + spaces, ends_[last ? 1 : 0], sizeof(ends_[0]));
        } else {
            std::memcpy(at + length + spaces, end.data(), end.size());
        }
        used_ += static_cast<std::size_t>(need);
        return used_ < kBlock || Succeeded(Spill());
    }
    if (numeric && !Succeeded(PutSpaces(padding))) {
        return false;
    }
    if (!Succeeded(Put(piece))) {
        return false;
    }
    if (!numeric && !Succeeded(PutSpaces(padding))) {
        return false;
    }
    return Succeeded(Put(end));
}

void TableSink::TakePiece(std::string_view bytes) {
    bytes_ += bytes.size();
    if (encoding_ == Encoding::Utf8) {
        // ASCII is counted by its bytes, with no decoding, while no sequence is held.
        if (!decoding_ && IsAscii(bytes)) {
            asciiColumns_ += bytes.size();
        } else {
            decoding_ = true;
            columns_.Add(bytes);
        }
    }
    if (measure_ != nullptr && number_.Possible()) {
        number_.Add(bytes);
    }
    if (holding_) {
        heldNumber_.append(bytes);
    }
}

Status TableSink::EndPiece(bool last) {
    partial_ = false;
    const std::uint64_t seen = asciiColumns_ + (decoding_ ? columns_.Finish() : 0);
    asciiColumns_ = 0;
    decoding_ = false;
    const std::uint64_t width = encoding_ == Encoding::Utf8 ? seen : bytes_;
    bytes_ = 0;
    const bool number = number_.Finish();
    if (measure_ != nullptr) {
        measure_->Add(column_, width, number);
    } else {
        const std::uint64_t wide = std::max(leastWidth_, widths_->Width(column_));
        const std::uint64_t padding = wide > width ? wide - width : 0;
        if (holding_) {
            // A number is padded on its left; an empty last piece gets no spaces.
            const bool pad = padAll_ || !last || !heldNumber_.empty();
            if (Status put = PutSpaces(pad ? padding : 0); !put) {
                return put;
            }
            if (Status put = Put(heldNumber_); !put) {
                return put;
            }
            heldNumber_.clear();
        } else if (padAll_ || !last) {
            if (Status put = PutSpaces(padding); !put) {
                return put;
            }
        }
        if (Status put = Put(last ? std::string_view(lineEnd_) : std::string_view(separator_));
            !put) {
            return put;
        }
    }
    column_ = last ? 0 : column_ + 1;
    holding_ = false;
    return {};
}

Status TableSink::Put(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t piece = std::min(bytes.size(), kBlock - used_);
        std::memcpy(block_ + used_, bytes.data(), piece);
        used_ += piece;
        bytes.remove_prefix(piece);
        if (used_ == kBlock) {
            if (Status spilled = Spill(); !spilled) {
                return spilled;
            }
        }
    }
    return {};
}

Status TableSink::PutSpaces(std::uint64_t count) {
    while (count != 0) {
        const std::size_t piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(count, kBlock - used_));
        std::memset(block_ + used_, ' ', piece);
        used_ += piece;
        count -= piece;
        if (used_ == kBlock) {
            if (Status spilled = Spill(); !spilled) {
                return spilled;
            }
        }
    }
    return {};
}

Status TableSink::Spill() {
    if (used_ == 0 || out_ == nullptr) {
        return {};
    }
    const std::size_t length = used_;
    used_ = 0;
    if (behind_) {
        Expected<char*> next = behind_->Hand(block_, length);
        if (!next) {
            return next.error();
        }
        block_ = next.value();
        return {};
    }
    return out_->Write(std::string_view(block_, length));
}

Status TableSink::Commit() {
    if (Status spilled = Spill(); !spilled) {
        return spilled;
    }
    if (behind_) {
        Status finished = behind_->Finish();
        behind_.reset();
        block_ = own_.get();
        return finished;
    }
    return {};
}

void TableSink::Abandon() noexcept {
    used_ = 0;
    heldNumber_.clear();
    if (behind_) {
        behind_->Abandon();
        behind_.reset();
        block_ = own_.get();
    }
}

}  // namespace tessimor
