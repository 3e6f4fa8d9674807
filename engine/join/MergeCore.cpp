#include "engine/join/MergeCore.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "engine/base/MessageText.h"
#include "engine/join/EndFinder.h"
#include "engine/join/FrameJoin.h"
#include "engine/join/LineCopy.h"
#include "engine/join/PaddedJoin.h"
#include "engine/join/TableFrames.h"
#include "engine/join/WindowJoin.h"
#include "engine/text/Utf8Text.h"

namespace tessimor {
namespace {

using linecopy::CopyLine;
using linecopy::CopyShortLine;
using linecopy::CopyShortLineSeeingHigh;
using linecopy::kSlack;
using linecopy::PutSpacesAt;

// Output is handed to the sink in blocks of about this size: large enough that a thread writing
// them behind the join wakes rarely.
constexpr std::size_t kOutputBlock = std::size_t{1} << 20;
// The most a carried line may hold: the longest line and a CR that may belong to its line end.
constexpr std::size_t kMaxCarry = kMaxSegmentLength + 1;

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
    const std::size_t carryCapacity = counted_ || classic_ ? kMaxCarry : kMaxMatchedLine + 1;
    if (options_.spaceBetween && setup_.output == CoreOutput::Lines) {
        separator_ = options_.separator;
    }
    if (setup_.framed) {
        // Table hook: a table's frames (TableFrames.h), their end byte set once the line ends
        // are known (Framed).
        separator_.assign(2, kPieceFollows);
        feeder_.FrameLines();
    }
    std::memcpy(separator16_, separator_.data(), std::min<std::size_t>(separator_.size(), 16));
    translateTo_ = options_.translateChar;
    const bool utf8 = options_.encoding == Encoding::Utf8;
    bytesTranslate_ = setup_.translate && !utf8;
    width_ = options_.padToWidth && options_.minWidth > 0
                 ? static_cast<std::size_t>(options_.minWidth)
                 : 0;
    columns_ = utf8 && width_ != 0;
    // Long stretches of a group go through the vector join: a count of lines without padding,
    // whose separator is at most one byte, or a table's frames (FrameJoin).
    windows_ = counted_ && width_ == 0 && (separator_.size() <= 1 || setup_.framed) && n_ >= 8 &&
               setup_.output == CoreOutput::Lines;
    // Short lines padded to a width go through the padded join, with the same rules.
    padded_ = counted_ && width_ != 0 && width_ <= PaddedJoin::kPaddedLine &&
              separator_.size() <= 1 && n_ >= 8 && setup_.output == CoreOutput::Lines;
    if (setup_.translate && utf8) {
        // A one-byte ASCII replacement that makes no line end translates an ASCII block as the
        // byte rules do, on the way through the join.
        const std::string_view to =
            options_.translateCharUtf8.empty() ? std::string_view(" ") : options_.translateCharUtf8;
        asciiTranslate_ = !preview_.On() && setup_.output == CoreOutput::Lines && to.size() == 1 &&
                          static_cast<unsigned char>(to[0]) < 0x80 && to[0] != '\r' &&
                          to[0] != '\n';
        if (asciiTranslate_) {
            translateTo_ = to[0];
        }
    }
    if (options_.lineEnds != LineEnds::Automatic) {
        feeder_.Resolve(options_.lineEnds);
        Framed();
    }
    // One piece of a line adds at most a separator, the longest line (a longer one goes in
    // pieces of that length), its padding (a longer run goes in pieces too) and a line end.
    const std::size_t room = separator_.size() + kMaxSegmentLength +
                             std::min(width_, kMaxSegmentLength) + 2 * feeder_.LineEndLength() +
                             kSlack;
    std::size_t flushAt = kOutputBlock;
    if (setup_.expectedInput != 0) {
        flushAt = std::min(flushAt, setup_.expectedInput + 2);
    }
    if (setup_.mode == ScanMode::Stop) {
        flushAt = std::min<std::size_t>(flushAt, 4096);  // the preview's few rows
    }
    BlockUse use = BlockUse::Stream;
    if (preview_.On()) {
        flushAt = kPreviewRowBytes;  // where a recorded row is cut
        use = BlockUse::PreviewRows;
    } else if (setup_.mode == ScanMode::Stop && setup_.output == CoreOutput::Lines) {
        use = BlockUse::WholeLines;
    }
    const std::size_t allocated = flushAt + room + carryCapacity;
    if (Status made = block_.Allocate(flushAt, room, use, allocated); !made) {
        return made;
    }
    const auto outOfMemory = [allocated] {
        return EngineError{EngineError::Kind::OutOfMemory,
                           FormatMessage(Gettext("not enough memory to merge: the output block "
                                                 "needs %1 bytes"),
                                         {std::to_string(allocated)}),
                           {}};
    };
    if (!feeder_.Allocate(carryCapacity)) {
        return outOfMemory();
    }
    if (setup_.translate && utf8) {
        try {
            translator_ = std::make_unique<Utf8Translator>(options_.translateCharUtf8);
        } catch (const std::bad_alloc&) {
            return outOfMemory();
        }
    }
    return {};
}

LineEnds MergeCore::ReadWith() const {
    return feeder_.ReadWith() == LineEnds::Automatic ? LineEnds::Windows : feeder_.ReadWith();
}

bool MergeCore::Fail(EngineError error) {
    if (!failure_) {
        failure_ = std::make_unique<EngineError>(std::move(error));
    }
    return false;
}

bool MergeCore::Fail(const Status& status) {
    return status ? true : Fail(status.error());
}

bool MergeCore::MakeRoom() {
    return Fail(block_.MakeRoom());
}

std::size_t MergeCore::OutputBlockBytes() const {
    const bool mayGrow = setup_.mode == ScanMode::Stop || preview_.On();
    return mayGrow ? 0 : block_.Bytes();
}

// --- The group rules ---------------------------------------------------------------------

[[gnu::always_inline]] inline char* MergeCore::PutSeparator(char* dst, std::int64_t k,
                                                            std::size_t length) const {
    if (length != 0 && k > 1) {
        if (length <= 16) {
            std::memcpy(dst, separator16_, 16);
        } else {
            std::memcpy(dst, separator_.data(), length);
        }
        dst += length;
    }
    return dst;
}

bool MergeCore::PutLongPadding(std::uint64_t padding) {
    return Fail(block_.PutSpaces(padding));
}

[[gnu::always_inline]] inline bool MergeCore::PutPadding(Cursor& c, char*& dst,
                                                         std::uint64_t padding) {
    if (padding > kMaxSegmentLength) [[unlikely]] {
        // Only a width beyond the classic one pads this far: in pieces.
        c.used = static_cast<std::size_t>(dst - c.out);
        Keep(c);
        if (!PutLongPadding(padding)) {
            return false;
        }
        c.out = block_.Data();
        dst = c.out + block_.Used();
    } else if (padding != 0) {
        PutSpacesAt(dst, static_cast<std::size_t>(padding));
        dst += padding;
    }
    return true;
}

template <bool kPlain>
[[gnu::always_inline]] inline void MergeCore::EndGroup(Cursor& c) {
    const std::size_t at = c.used;
    CountGroup(c);
    if (!kPlain && preview_.On()) {
        preview_.OutputRow(c.out + block_.LineStart(), at - block_.LineStart(), block_.TakeCut());
        c.used = 0;
    } else if (kPlain || setup_.output == CoreOutput::Lines) {
        std::memcpy(c.out + at, feeder_.LineEnd(), 2);
        c.used = at + feeder_.LineEndLength();
    }
    block_.SetLineStart(c.used);
}

[[gnu::always_inline]] inline void MergeCore::CountGroup(Cursor& c) {
    ++linesOut_;
    progress_.LineBuilt(c.linesIn, linesOut_);
    c.k = 1;
}

[[gnu::always_inline]] inline void MergeCore::LineDone(Cursor& c, std::string_view row,
                                                       std::size_t padding) {
    if (preview_.On()) {
        preview_.InputRow(row, padding);
    }
    if (setup_.output == CoreOutput::InputRows) {
        std::memcpy(c.out + c.used, feeder_.LineEnd(), 2);
        c.used += feeder_.LineEndLength();
    }
}

[[gnu::always_inline]] inline bool MergeCore::SkipBlank(Cursor& c, char* dst, std::size_t length,
                                                        std::string_view row) {
    ++c.linesIn;
    // Each input line is an input row, this one too (nothing goes between lines there);
    // otherwise nothing of the line stays: c.used is still where it would have gone.
    if (setup_.output == CoreOutput::InputRows) {
        c.used = static_cast<std::size_t>(dst - c.out) + length;
    }
    LineDone(c, row, 0);
    if (c.k > 1) {
        EndGroup<false>(c);
    }
    return Made<false>(c);
}

template <bool kPlain>
[[gnu::always_inline]] inline bool MergeCore::Made(Cursor& c) {
    if (c.used > block_.FlushAt()) [[unlikely]] {
        Keep(c);
        if (!MakeRoom()) {
            return false;
        }
        c.out = block_.Data();
        c.used = block_.Used();
    }
    if constexpr (kPlain) {
        return true;
    }
    if (setup_.mode == ScanMode::Stop && c.k > 1 && c.linesIn >= kMaxPreviewInputRows)
        [[unlikely]] {
        // A preview reads no further into a group than its rows can show: that group is
        // not shown.
        Keep(c);
        if (!preview_.On() && setup_.output == CoreOutput::Lines) {
            block_.DropLineInProgress();
        }
        complete_ = true;
        return false;
    }
    return true;
}

MergeCore::JoinConstants MergeCore::Constants() const {
    JoinConstants j;
    j.separatorLength = separator_.size();
    j.width = width_;
    j.n = n_;
    j.translate = bytesTranslate_;
    j.utf8 = utf8Lines_;
    j.translateTo = translateTo_;
    return j;
}

template <bool kPlain, bool kColumns, bool kCount, bool kAsk>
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
    // kAsk: a run's line that is joined as it stands is asked about before any of it is written,
    // so a line that begins a group goes straight after the line end of the group it ends.
    // Otherwise the grouping sees the line as it is written (translated, or as a preview's
    // row), below.
    if constexpr (kAsk) {
        static_assert(kPlain && !kCount);
        role = grouping_.Classify(src, length);
        if (role == LineRole::Failed) [[unlikely]] {
            Keep(c);
            return Fail(grouping_.FailureAt(c.linesIn + 1));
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
        if (c.k == 1 && AtCap()) [[unlikely]] {
            Keep(c);
            StopAtCap();
            return false;
        }
    }
    const bool translate = !kAsk && j.translate;
    const std::size_t mark = c.used;  // where the separator and the line go
    char* dst = PutSeparator(c.out + mark, c.k, j.separatorLength);
    linecopy::HighBytes high;
    if (!kColumns && !translate) {
        CopyShortLine(dst, src, length, srcEnd, false, j.translateTo);
    } else if (kColumns || j.utf8) {
        // Only a line with a byte from 0x80 on is decoded to count its columns, or translated
        // by the UTF-8 rules: copied by the byte rules, then its valid sequences put back, or
        // (a longer line, or one with a C1 control) translated again as a whole.
        high = CopyShortLineSeeingHigh(dst, src, length, srcEnd, translate, j.translateTo);
        if (translate && j.utf8 && high.any) [[unlikely]] {
            if (!high.marked || !RestoreUtf8Sequences(dst, src, length, high.marks)) {
                length = TranslateLineUtf8(src, length, dst);
                high.marked = false;
            }
        }
    } else {
        CopyShortLine(dst, src, length, srcEnd, true, j.translateTo);
    }
    if constexpr (!kCount && !kAsk) {
        role = grouping_.Classify(dst, length);
        if (role == LineRole::Failed) [[unlikely]] {
            Keep(c);
            return Fail(grouping_.FailureAt(c.linesIn + 1));
        }
        if (role == LineRole::Blank) {
            return SkipBlank(c, dst, length, row);
        }
        if (role == LineRole::Begins && c.k > 1) {
            // The group in progress ends before this line, which goes on after its line end.
            const bool rows = !kPlain && preview_.On();
            const bool ends = !rows && (kPlain || setup_.output == CoreOutput::Lines);
            std::size_t to = mark;
            if (rows) {
                preview_.OutputRow(c.out + block_.LineStart(), mark - block_.LineStart(),
                                   block_.TakeCut());
                to = 0;
            } else if (ends) {
                to = mark + feeder_.LineEndLength();
            }
            std::memmove(c.out + to, dst, length);
            if (ends) {
                std::memcpy(c.out + mark, feeder_.LineEnd(), feeder_.LineEndLength());
            }
            CountGroup(c);
            block_.SetLineStart(to);
            dst = c.out + to;
        }
        if (c.k == 1 && AtCap()) [[unlikely]] {
            c.used = static_cast<std::size_t>(dst - c.out);
            Keep(c);
            StopAtCap();
            return false;
        }
    }
    std::uint64_t padding = 0;
    if constexpr (kColumns) {
        std::size_t columns = length;
        if (high.any) {
            // The marks of the bytes read hold those of the line as copied (a translation keeps
            // or replaces each of them with an ASCII byte, in place).
            columns = high.marked ? Utf8ColumnsMarked(std::string_view(dst, length), high.marks)
                                  : Utf8Columns(std::string_view(dst, length));
        }
        padding = Padding(columns, j.width);
    } else {
        padding = Padding(length, j.width);
    }
    dst += length;
    if (!PutPadding(c, dst, padding)) {
        return false;
    }
    c.used = static_cast<std::size_t>(dst - c.out);
    ++c.linesIn;
    if constexpr (!kPlain) {
        LineDone(c, row, static_cast<std::size_t>(padding));
    }
    bool endsGroup = false;
    if constexpr (kCount) {
        endsGroup = c.k == j.n;
    } else {
        endsGroup = role == LineRole::Ends;
    }
    if (endsGroup) {
        EndGroup<kPlain>(c);
        if (AtCap()) [[unlikely]] {
            // Any line that follows begins a group past the last.
            Keep(c);
            if (more) {
                StopAtCap();
            }
            return false;
        }
    } else {
        ++c.k;
    }
    return Made<kPlain>(c);
}

void MergeCore::JoinOne(const char* line, std::size_t length, std::string_view row, bool more) {
    JoinConstants j = Constants();
    j.translate = false;  // a carried line was translated as it was carried
    j.utf8 = false;
    Cursor c = Load();
    // `line` is the carry, or any readable bytes for an empty line: both are readable for the
    // copy's fixed stores.
    const char* end = feeder_.CarryEnd();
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

template <bool kUnix, bool kPlain, bool kColumns, bool kCount, bool kAsk, bool kWindows,
          bool kPadded>
void MergeCore::ScanJoin(const char* data, std::size_t pos, std::size_t size) {
    EndFinder::Batch batch(data, size, kUnix ? '\n' : '\r');
    EndFinder finder(batch, pos);
    const char* const end = data + size;
    const JoinConstants j = Constants();
    Cursor c = Load();
    std::size_t e = 0;
    if constexpr (kWindows) {
        pos = JoinWindowsAt<kUnix>(c, data, pos, size);
        e = finder.From(pos);
    } else if constexpr (kPadded) {
        pos = JoinPaddedAt(c, data, pos, size);
        e = finder.From(pos);
    } else {
        e = finder.Next(pos);
    }
    while (e != size) {
        const std::size_t stop = LineFeeder::LineStop<kUnix>(data, pos, e);
        const std::size_t from = pos;
        pos = feeder_.PastLineEnd<kUnix>(data, e, size);
        const std::string_view line(data + from, stop - from);
        if (!JoinLine<kPlain, kColumns, kCount, kAsk>(c, j, line.data(), line.size(), end, line,
                                                      pos < size)) {
            return;
        }
        if constexpr (kWindows) {
            // A new group, or one whose end is more than a window away.
            if (c.k == 1 || j.n - c.k >= 64) {
                const std::size_t next = JoinWindowsAt<kUnix>(c, data, pos, size);
                if (next != pos) {
                    pos = next;
                    e = finder.From(pos);
                    continue;
                }
            }
        }
        if constexpr (kPadded) {
            // Once a group has begun (its first line joined by the rules) or a line was left
            // to them.
            const std::size_t next = JoinPaddedAt(c, data, pos, size);
            if (next != pos) {
                pos = next;
                e = finder.From(pos);
                continue;
            }
        }
        e = finder.Following();
    }
    Keep(c);
    CarryRest(data, pos, size);
}

namespace {

// Runs a vector pass `run` (JoinFrames, JoinWindows, JoinPadded) from the cursor `c`: its room is
// what the output block takes before `flushAt`, and its output, place in the group and lines go
// back into the cursor. Gives the input position where the pass stopped (job.pos is set).
template <class Job, class Cursor>
[[gnu::always_inline]] inline std::size_t RunVectorJob(Job& job, Cursor& c, std::size_t flushAt,
                                                       void (*run)(Job&, char*)) {
    job.room = c.used < flushAt ? flushAt - c.used : 0;
    job.k = c.k;
    job.lines = c.linesIn;
    run(job, c.out + c.used);
    c.used += job.written;
    c.k = job.k;
    c.linesIn = job.lines;
    return job.pos;
}

}  // namespace

template <bool kUnix>
[[gnu::always_inline]] inline std::size_t MergeCore::JoinWindowsAt(Cursor& c, const char* data,
                                                                   std::size_t pos,
                                                                   std::size_t size) {
    if (setup_.framed) {
        FrameJoin job;
        job.data = data;
        job.size = size;
        job.unix = kUnix;
        job.maxLine = classic_ ? kMaxSegmentLength : 0;
        job.n = n_;
        job.pos = pos;
        return RunVectorJob(job, c, block_.FlushAt(), JoinFrames);
    }
    WindowJoin job;
    job.data = data;
    job.size = size;
    job.unix = kUnix;
    job.translate = bytesTranslate_;
    job.utf8 = utf8Lines_;
    job.to = translateTo_;
    job.separated = !separator_.empty();
    job.separator = job.separated ? separator_[0] : ' ';
    job.maxLine = classic_ ? kMaxSegmentLength : 0;
    job.n = n_;
    job.pos = pos;
    return RunVectorJob(job, c, block_.FlushAt(), JoinWindows);
}

[[gnu::always_inline]] inline std::size_t MergeCore::JoinPaddedAt(Cursor& c, const char* data,
                                                                  std::size_t pos,
                                                                  std::size_t size) {
    PaddedJoin job;
    job.data = data;
    job.size = size;
    job.unix = feeder_.Unix();
    job.translate = bytesTranslate_;
    job.utf8 = utf8Lines_;
    job.to = translateTo_;
    job.columns = columns_;
    job.separated = !separator_.empty();
    job.separator = job.separated ? separator_[0] : ' ';
    job.width = width_;
    job.n = n_;
    job.pos = pos;
    return RunVectorJob(job, c, block_.FlushAt(), JoinPadded);
}

template <bool kUnix, bool kPlain>
void MergeCore::ScanJoinFor(const char* data, std::size_t pos, std::size_t size) {
    // A table's frames go through their vector pass only where nothing is translated on the way.
    if (kPlain && windows_ && !(setup_.framed && bytesTranslate_)) {
        ScanJoin<kUnix, kPlain, false, true, false, kPlain>(data, pos, size);
    } else if (kPlain && padded_) {
        columns_ ? ScanJoin<kUnix, kPlain, true, true, false, false, kPlain>(data, pos, size)
                 : ScanJoin<kUnix, kPlain, false, true, false, false, kPlain>(data, pos, size);
    } else if (counted_) {
        columns_ ? ScanJoin<kUnix, kPlain, true, true>(data, pos, size)
                 : ScanJoin<kUnix, kPlain, false, true>(data, pos, size);
    } else if (kPlain && !bytesTranslate_) {
        columns_ ? ScanJoin<kUnix, kPlain, true, false, kPlain>(data, pos, size)
                 : ScanJoin<kUnix, kPlain, false, false, kPlain>(data, pos, size);
    } else {
        columns_ ? ScanJoin<kUnix, kPlain, true, false>(data, pos, size)
                 : ScanJoin<kUnix, kPlain, false, false>(data, pos, size);
    }
}

// The line is copied (translated on the way when the copy translates) after the separator of
// the group in progress, and the grouping is asked about the copy: it sees the line as joined,
// before padding. A line that begins a group moves to after the line end of the group it ends.
bool MergeCore::JoinLongLine(const char* src, std::size_t length, const char* srcEnd,
                             bool translate, std::string_view row, bool more) {
    if (translate && utf8Lines_) {
        // Translated first by the UTF-8 rules, which may shorten it, then joined as it stands.
        std::string copy(translator_->MaxOutput(length) + kSlack, '\0');
        copy.resize(TranslateLineUtf8(src, length, copy.data()));
        const char* const copyEnd = copy.data() + copy.capacity();
        if (copy.size() <= kMaxSegmentLength) {
            JoinConstants j = Constants();
            j.translate = false;
            j.utf8 = false;
            Cursor c = Load();
            const bool goOn =
                counted_   ? columns_ ? JoinLine<false, true, true>(c, j, copy.data(), copy.size(),
                                                                  copyEnd, row, more)
                                      : JoinLine<false, false, true>(c, j, copy.data(), copy.size(),
                                                                   copyEnd, row, more)
                  : columns_ ? JoinLine<false, true, false>(c, j, copy.data(), copy.size(), copyEnd,
                                                          row, more)
                           : JoinLine<false, false, false>(c, j, copy.data(), copy.size(), copyEnd,
                                                           row, more);
            if (goOn) {
                Keep(c);
            }
            return goOn;
        }
        return JoinLongLine(copy.data(), copy.size(), copyEnd, false, row, more);
    }
    if (classic_) {
        return Fail(SegmentTooLongError(length, linesIn_ + 1));
    }
    LineRole role = LineRole::Member;
    if (!counted_) {
        if (length > kMaxMatchedLine) {
            return Fail(LineTooLongToMatchError(linesIn_ + 1));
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
            return Fail(grouping_.FailureAt(linesIn_ + 1));
        }
        if (role == LineRole::Blank || (role == LineRole::Begins && k_ > 1)) {
            Cursor c = Load();
            if (role == LineRole::Blank) {
                ++c.linesIn;
                if (preview_.On()) {
                    preview_.InputRow(row, 0);
                }
            }
            if (c.k > 1) {
                EndGroup<false>(c);
            }
            Keep(c);
            if (role == LineRole::Blank) {
                if (setup_.output == CoreOutput::InputRows &&
                    (!Fail(block_.PutPieces(src, length, srcEnd, translate, translateTo_)) ||
                     !Fail(block_.PutPieces(feeder_.LineEnd(), feeder_.LineEndLength(),
                                            feeder_.LineEnd() + 2, false, ' ')))) {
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
        if (k_ == 1 && AtCap()) {
            StopAtCap();
            return false;
        }
    }
    block_.SetUsed(PutSeparator(block_.Data() + block_.Used(), k_, separator_.size()) -
                   block_.Data());
    if (!Fail(block_.PutPieces(src, length, srcEnd, translate, translateTo_))) {
        return false;
    }
    // The bytes at `src` are those copied: a block is translated before it is cut, or is ASCII
    // when it is translated on the way (its columns are then its bytes either way).
    const std::uint64_t columns = columns_ ? Utf8Columns(std::string_view(src, length)) : length;
    const std::uint64_t padding = Padding(columns, width_);
    if (!PutLongPadding(padding)) {
        return false;
    }
    const bool endsGroup = counted_ ? k_ == n_ : role == LineRole::Ends;
    if (!FinishLine(row, padding, endsGroup)) {
        return false;
    }
    if (endsGroup && AtCap()) {
        if (more) {
            StopAtCap();
        }
        return false;
    }
    return !complete_;
}

bool MergeCore::FinishLine(std::string_view row, std::uint64_t padding, bool endsGroup) {
    Cursor c = Load();
    ++c.linesIn;
    LineDone(c, row, static_cast<std::size_t>(padding));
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

// --- Lines that cross blocks ---------------------------------------------------------------

bool MergeCore::BeginStreamedLine() {
    if (setup_.mode == ScanMode::Stop && setup_.output == CoreOutput::InputRows) {
        // A preview's input row goes out whole or not at all, as its output lines do: the row
        // is held from here until its line end, and left out when the input ends before it.
        block_.SetLineStart(block_.Used());
        block_.SetUse(BlockUse::WholeLines);
    }
    stream_.Begin(columns_);
    block_.SetUsed(PutSeparator(block_.Data() + block_.Used(), k_, separator_.size()) -
                   block_.Data());
    const std::size_t carried = feeder_.TakeCarried();
    // The carried bytes are translated already.
    return Fail(stream_.Part(block_, feeder_.Carried(), carried, feeder_.CarryEnd(), false,
                             translateTo_, feeder_.Unix()));
}

bool MergeCore::StreamPart(const char* src, std::size_t length, const char* srcEnd,
                           bool toBlockEnd) {
    return Fail(stream_.Part(block_, src, length, srcEnd, bytesTranslate_, translateTo_,
                             toBlockEnd && feeder_.Unix()));
}

bool MergeCore::EndStreamedLine() {
    const LongLineStream::Size size = stream_.End();
    if (setup_.mode == ScanMode::Stop && setup_.output == CoreOutput::InputRows) {
        block_.SetUse(BlockUse::Stream);
    }
    const std::uint64_t padding = Padding(size.columns, width_);
    if (!PutLongPadding(padding)) {
        return false;
    }
    return FinishLine({}, padding, k_ == n_);
}

bool MergeCore::TakeStreamedLine(const char* data, std::size_t& pos, std::size_t size) {
    const bool unix = feeder_.Unix();
    const void* hit = std::memchr(data + pos, feeder_.Target(), size - pos);
    if (hit == nullptr) {
        feeder_.NoteLast(data[size - 1]);
        const bool put = StreamPart(data + pos, size - pos, data + size, true);
        pos = size;
        return put;
    }
    const std::size_t e = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    std::size_t inBlock = e - pos;
    if (unix) {
        if (inBlock == 0) {
            stream_.DropHeldCr();  // the CR held back belongs to this line end
        } else {
            inBlock -= data[e - 1] == '\r' ? 1 : 0;
        }
    }
    if (!StreamPart(data + pos, inBlock, data + size, false) || !EndStreamedLine()) {
        return false;
    }
    pos = feeder_.PastLineEnd(data, e, size);
    if (k_ == 1 && AtCap() && pos < size) {
        StopAtCap();
    }
    return true;
}

void MergeCore::Carry(const char* data, std::size_t from, std::size_t to) {
    if (from >= to) {
        return;
    }
    const std::size_t length = to - from;
    feeder_.NoteLast(data[to - 1]);
    if (stream_.Active()) {
        (void)StreamPart(data + from, length, data + to, true);
        return;
    }
    // A line in progress that passes the limit fails at once, whatever follows, so an input
    // without line ends is never read on to its end.
    if (!feeder_.Fits(length, data[to - 1])) {
        if (classic_) {
            Fail(LineInProgressTooLongError(linesIn_ + 1));
        } else if (!counted_) {
            Fail(LineTooLongToMatchError(linesIn_ + 1));
        } else if (BeginStreamedLine()) {
            // Too long to carry: from here on the line goes to the output as it comes.
            (void)StreamPart(data + from, length, data + to, true);
        }
        return;
    }
    // Carried already translated, as the block it comes from is.
    feeder_.Append(data + from, length, data + to, bytesTranslate_, translateTo_);
}

bool MergeCore::TakeCarriedLine(const char* data, std::size_t& pos, std::size_t size) {
    const bool unix = feeder_.Unix();
    const void* hit = std::memchr(data + pos, feeder_.Target(), size - pos);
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
            carriedCr = feeder_.LastWasCr();
        }
    }
    const std::uint64_t length = feeder_.CarriedLength() - (carriedCr ? 1 : 0) + (stop - pos);
    if (classic_ && length > kMaxSegmentLength) {
        return Fail(SegmentTooLongError(length, linesIn_ + 1));
    }
    if (counted_ && !classic_ && length > kMaxSegmentLength) {
        return BeginStreamedLine() && TakeStreamedLine(data, pos, size);
    }
    if (!counted_ && length > kMaxMatchedLine) {
        return Fail(LineTooLongToMatchError(linesIn_ + 1));
    }
    // The line is completed in the carry, translated as it goes there, and joined from it.
    Carry(data, pos, stop);
    if (failure_) {
        return false;
    }
    const std::string_view inBlock(data + pos, stop - pos);  // a preview row views the block
    pos = feeder_.PastLineEnd(data, e, size);
    (void)feeder_.TakeCarried();
    JoinOne(feeder_.Carried(), static_cast<std::size_t>(length), inBlock, pos < size);
    return !failure_;
}

// --- Feeding -------------------------------------------------------------------------------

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
    if (asciiTranslate_ && !translator_->Holding()) {
        return FeedLinesTranslated(block);
    }
    return FeedTranslated(block, false);
}

Status MergeCore::FeedLinesTranslated(std::string_view block) {
    // Translated as the lines are copied, with no block of its own: each line by the byte rules
    // (the same as the UTF-8 rules for ASCII with this replacement), a line with a byte from 0x80
    // on again by the UTF-8 rules. A sequence never continues past a line end (CR and LF are
    // ASCII), so the lines give what the whole block would; only the lines at the block's edges
    // are translated apart, as the block's translation would cut them.
    bytesTranslate_ = true;
    utf8Lines_ = true;
    Status fed = FeedBlock(block);
    bytesTranslate_ = false;
    utf8Lines_ = false;
    return fed;
}

bool MergeCore::TranslatedRoom(std::size_t size) {
    const std::size_t need = translator_->MaxOutput(size);
    if (need > translatedCapacity_) {
        translated_.reset(new (std::nothrow) char[need]);
        translatedCapacity_ = translated_ ? need : 0;
        if (!translated_) {
            return Fail(
                EngineError{EngineError::Kind::OutOfMemory,
                            FormatMessage(Gettext("not enough memory to translate the input: %1 "
                                                  "bytes are needed"),
                                          {std::to_string(need)}),
                            {}});
        }
    }
    return true;
}

std::size_t MergeCore::TranslateLineUtf8(const char* src, std::size_t length, char* out) {
    // The translator holds nothing between blocks here (else the block is translated whole),
    // and Finish leaves it so: what it holds of a sequence cut by the line's end is invalid
    // bytes, as the line end after them makes them in the block.
    const std::size_t written = translator_->Translate(std::string_view(src, length), out);
    return written + translator_->Finish(out + written);
}

void MergeCore::CarryRest(const char* data, std::size_t from, std::size_t size) {
    if (!utf8Lines_ || from >= size) {
        Carry(data, from, size);
        return;
    }
    if (!TranslatedRoom(size - from)) {
        return;
    }
    const std::size_t length =
        translator_->Translate(std::string_view(data + from, size - from), translated_.get());
    bytesTranslate_ = false;
    utf8Lines_ = false;
    Carry(translated_.get(), 0, length);
    bytesTranslate_ = true;
    utf8Lines_ = true;
}

bool MergeCore::TakeFirstLineTranslated(const char* data, std::size_t& pos, std::size_t size) {
    const void* hit = std::memchr(data + pos, feeder_.Target(), size - pos);
    if (hit == nullptr) {
        CarryRest(data, pos, size);
        pos = size;
        return !failure_;
    }
    // The line's bytes translated, then its line end and the byte after it as they are (what
    // ends a line and what follows it are no part of a sequence).
    const auto e = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    const std::size_t after = std::min<std::size_t>(size - e, 2);
    if (!TranslatedRoom(e - pos + after)) {
        return false;
    }
    char* const line = translated_.get();
    const std::size_t length = TranslateLineUtf8(data + pos, e - pos, line);
    std::memcpy(line + length, data + e, after);
    const std::size_t lineSize = length + after;
    std::size_t at = 0;
    bytesTranslate_ = false;
    utf8Lines_ = false;
    const bool taken = stream_.Active() ? TakeStreamedLine(line, at, lineSize)
                                        : TakeCarriedLine(line, at, lineSize);
    bytesTranslate_ = true;
    utf8Lines_ = true;
    pos = e + (at - length);
    return taken;
}

Status MergeCore::FeedTranslated(std::string_view block, bool last) {
    if (!TranslatedRoom(block.size())) {
        return *failure_;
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
    std::size_t pos = feeder_.SkipPendingLf(data);
    if (pos == size) {
        return {};
    }
    if (k_ == 1 && AtCap() && !feeder_.Carrying() && !stream_.Active() &&
        grouping_.By() != GroupBy::Paragraphs) {
        // The last line ended the previous block, and input is left (for paragraphs it may be
        // blank lines alone, which make nothing).
        StopAtCap();
        return {};
    }
    if (feeder_.ReadWith() == LineEnds::Automatic) {
        if (!feeder_.ResolveFrom(block.substr(pos))) {
            CarryRest(data, pos, size);
            return failure_ ? Status(*failure_) : Status{};
        }
        Framed();
    }
    if (utf8Lines_ && (stream_.Active() || feeder_.Carrying())) {
        if (!TakeFirstLineTranslated(data, pos, size)) {
            return *failure_;
        }
        if (complete_ || pos >= size) {
            return {};
        }
    } else if (stream_.Active()) {
        if (!TakeStreamedLine(data, pos, size)) {
            return *failure_;
        }
        if (complete_ || pos >= size) {
            return {};
        }
    } else if (feeder_.Carrying()) {
        if (!TakeCarriedLine(data, pos, size)) {
            return *failure_;
        }
        if (complete_ || pos >= size) {
            return {};
        }
    }
    const bool plainJoin =
        !preview_.On() && setup_.output == CoreOutput::Lines && setup_.mode == ScanMode::Remainder;
    if (feeder_.Unix()) {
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
    if (preview_.On()) {
        return {};
    }
    // Only whole output lines: a reader of a pipe sees each line once it is complete (the part
    // of a line in progress goes out only when it fills the block).
    const bool holding =
        setup_.output == CoreOutput::Lines || (stream_.Active() && setup_.mode == ScanMode::Stop);
    const std::size_t ready = holding ? block_.LineStart() : block_.Used();
    if (!Fail(block_.HandOn(ready))) {
        return *failure_;
    }
    return {};
}

void MergeCore::BeginPiece(const PieceStart& start) {
    feeder_.BeginAtLineStart();
    // Under a grouping only whether a group is open matters: a separator goes before the line.
    k_ = counted_ ? start.linesBefore % n_ + 1 : start.groupOpen ? 2 : 1;
    linesIn_ = start.linesBefore;
    linesOut_ = start.linesOutBefore;
    // A piece after others is no empty input: its end completes the group in progress.
    fedAny_ = start.linesBefore > 0;
    complete_ = false;
    stoppedAtCap_ = false;
    block_.SetUsed(0);
    block_.SetLineStart(0);
}

bool MergeCore::GroupOpenAfter(std::string_view line) {
    const GroupBy by = grouping_.By();
    if (by != GroupBy::End && by != GroupBy::Paragraphs) {
        return true;
    }
    if (line.size() > kMaxMatchedLine) {
        return true;
    }
    std::string translated;
    if (setup_.translate) {
        // As the join translates it: a UTF-8 line by the UTF-8 rules as a whole (no sequence
        // crosses a line end), bytes by the byte rules.
        if (translator_) {
            translated.resize(translator_->MaxOutput(line.size()) + kSlack);
            translated.resize(TranslateLineUtf8(line.data(), line.size(), translated.data()));
        } else {
            translated.resize(line.size() + kSlack);
            CopyLine(translated.data(), line.data(), line.size(), line.data() + line.size(), true,
                     translateTo_);
            translated.resize(line.size());
        }
        line = translated;
    }
    const LineRole role = grouping_.Classify(line.data(), line.size());
    return role != LineRole::Ends && role != LineRole::Blank;
}

Status MergeCore::EndPiece() {
    if (failure_) {
        return *failure_;
    }
    if (!Fail(block_.HandOn(block_.Used()))) {
        return *failure_;
    }
    return {};
}

void MergeCore::Framed() {
    if (setup_.framed && feeder_.ReadWith() != LineEnds::Automatic) {
        separator16_[0] = separator_[0] = FrameEnd(feeder_.ReadWith());
    }
}

void MergeCore::FinishCounted() {
    // Every line into one, or a table's rows: the last group is written as it is, and an empty
    // input makes none.
    const bool fill = !all_ && !setup_.framed;
    const bool atGroupStart =
        (fedAny_ || !fill) && k_ == 1 && !feeder_.Carrying() && !stream_.Active();
    if (!atGroupStart && setup_.mode == ScanMode::Remainder) {
        // The rest is the last line, and empty lines fill its group.
        if (stream_.Active()) {
            if (!Fail(stream_.PutHeldCr(block_)) || !EndStreamedLine()) {
                return;
            }
        } else if (fill || feeder_.Carrying()) {
            // (Unfilled, nothing after the last line end is no line.)
            const std::size_t length = feeder_.TakeCarried();
            JoinOne(feeder_.Carried(), length, {}, false);
        }
        while (fill && k_ != 1 && !failure_) {
            JoinOne(feeder_.Carried(), 0, {}, false);
        }
        if (!fill && k_ != 1 && !failure_) {
            Cursor c = Load();
            EndGroup<false>(c);
            Keep(c);
        }
    } else if (all_ && k_ != 1 && !feeder_.Carrying() && !stream_.Active() && !lastLineUnfed_) {
        // Stop: the end of the text ends the one group, unless a last line that was not fed
        // may belong to it.
        Cursor c = Load();
        EndGroup<false>(c);
        Keep(c);
    } else if (!atGroupStart && setup_.output == CoreOutput::Lines) {
        block_.DropLineInProgress();  // the unfinished group gives no output line
    } else if (stream_.Active()) {
        block_.DropLineInProgress();  // nor a last input row without its line end
    }
}

void MergeCore::FinishGrouped() {
    // A group has no set size: the input's end ends the last one, and nothing fills it.
    const bool unended = feeder_.Carrying() || lastLineUnfed_;
    if (feeder_.Carrying() && setup_.mode == ScanMode::Remainder) {
        const std::size_t length = feeder_.TakeCarried();
        JoinOne(feeder_.Carried(), length, {}, false);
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
    } else if (!preview_.On() && setup_.output == CoreOutput::Lines) {
        // Stop: a last line without a line end may belong to the group, which is not shown.
        block_.DropLineInProgress();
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
        if (feeder_.ReadWith() == LineEnds::Automatic) {
            feeder_.Resolve(LineEnds::Windows);  // no line end at all: both read it alike
            Framed();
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
    if (!Fail(block_.HandOn(block_.Used()))) {
        return *failure_;
    }
    return MergeResult{linesIn_, linesOut_, stoppedAtCap_};
}

}  // namespace tessimor
