#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Expected.h"
#include "engine/base/LineEnds.h"
#include "engine/base/MergeLimits.h"
#include "engine/base/MergeOptions.h"
#include "engine/base/MergeProgress.h"
#include "engine/grouping/Grouping.h"
#include "engine/join/LineFeeder.h"
#include "engine/join/LongLineStream.h"
#include "engine/join/OutputBlock.h"
#include "engine/join/PreviewRecorder.h"
#include "engine/output/OutputSink.h"
#include "engine/text/Utf8Translation.h"

namespace tessimor {

// What happens to a line that the input ends without a line end.
enum class ScanMode {
    Remainder,  // it is a line, and a last group it cannot fill is completed (the merge run)
    Stop,       // it is no line, and an unfinished last group is dropped (the preview)
};

// What the core writes to its sink.
enum class CoreOutput {
    Lines,      // the joined output lines, each followed by the output line end
    InputRows,  // each input line as cut and padded, followed by the output line end
};

// How one pass of the core is set up.
struct CoreSetup {
    ScanMode mode = ScanMode::Remainder;
    // Output lines (groups) after which the pass ends; under the classic limits at most 99999.
    std::int64_t maxLines = kNoLineCap;
    CoreOutput output = CoreOutput::Lines;
    // Translate non-printing characters as they pass, as the translation of the whole input
    // would. Bytes: to options.translateChar, but not for a CR or LF replacement, which makes
    // new line ends: the caller translates each block with TranslateNonPrinting before feeding
    // it instead. UTF-8: to options.translateCharUtf8, any replacement (each block is translated
    // before it is cut into lines, a sequence cut by a block's end waiting for the next; a block
    // of ASCII alone, with a one-byte ASCII replacement that is no line end, as it is joined).
    bool translate = false;
    std::size_t expectedInput = 0;  // the input's size when known (sizes the output block), or 0
    // Table hook: each output line is written as its pieces in frames for a table to lay out
    // (see engine/join/TableFrames.h) instead of joined: no separator, no padding (the caller
    // gives options without padToWidth), and a last group of N is not filled up.
    bool framed = false;
};

// The counts of a completed run.
struct MergeResult {
    std::int64_t linesIn = 0;   // lines taken, the filler lines of the last group included
    std::int64_t linesOut = 0;  // output lines written
    bool stoppedAtCap = false;  // the run reached its last line before the input was exhausted
};

// Where a piece of the input begins when the input is cut at line ends into pieces that are
// joined on their own (see engine/run/PieceMerge.h): the input lines and the output lines
// before it.
struct PieceStart {
    std::int64_t linesBefore = 0;
    std::int64_t linesOutBefore = 0;
};

// The most input lines a pass in Stop mode reads into one group before it ends without showing
// that group (20 groups of the most lines a classic count joins never reach it).
inline constexpr std::int64_t kMaxPreviewInputRows = 20 * 32766;

// The merge: cuts its input into lines by the line-end setting and joins every N of them, for
// the run, the batch command and the preview alike. The input comes as any number of blocks cut
// anywhere (inside a line, between a CR and its LF, inside a padding run's source): the bytes,
// counts, cap and failures are those of the whole input given as one block. A line that crosses
// blocks is carried (at most 32767 bytes plus a CR). Under the classic limits one that passes
// that fails at once; without them it is streamed: its bytes go to the output as they come, its
// columns are counted as they pass, and only a CR that may begin its line end is held back.
//
// Line ends: Windows, a CR ends a line and a CR LF pair is one line end (a lone LF is text);
// Unix, an LF ends a line and a CR right before it belongs to the line end (any other CR is
// text); Automatic reads the input as Unix when its first line-end byte (CR or LF) is an LF, and
// as Windows otherwise, which is ResolveLineEnds on the input. Output lines end with CR LF
// (Windows) or LF (Unix).
//
// Joining: each line is padded with spaces to W when padToWidth is on (W bytes under Bytes, W
// display columns under UTF-8, see Utf8Columns); from the second line of a
// group on, options.separator goes before it when spaceBetween is on. After every N lines the
// output line is complete: LineBuilt(lines in, lines out) is called, then its line end is
// written. The pass ends after setup.maxLines lines (under the classic limits, after at most
// 99999); in Remainder mode reaching it with input left is the cap. Output goes to the sink in
// blocks; Commit and Abandon are left to the caller.
class MergeCore {
  public:
    // `options` and `progress` must outlive the core. N below 1 counts as 1.
    MergeCore(const MergeOptions& options, const CoreSetup& setup, MergeProgress& progress);
    ~MergeCore();
    MergeCore(const MergeCore&) = delete;
    MergeCore& operator=(const MergeCore&) = delete;

    // Checks the line count and allocates the output block and the carry. Fails with
    // LineCountTooLarge (N above 32766 under the classic limits) or OutOfMemory. Nothing is
    // written.
    [[nodiscard]] Status Start();
    // Where the output goes; must be set before the first Feed and outlive the core.
    void SetSink(OutputSink& sink) { block_.SetSink(sink); }
    [[nodiscard]] OutputSink* Sink() const { return block_.Sink(); }
    // Takes the next block of input (the bytes need to live only during the call). Fails with
    // SegmentTooLong (classic limits), OutOfMemory or the sink's failure; after a failure every
    // later call gives
    // the same failure. Once Complete() the rest of the input is ignored.
    [[nodiscard]] Status Feed(std::string_view block);
    // True when the pass needs no more input: its last line was written and input was left.
    [[nodiscard]] bool Complete() const { return complete_; }
    // Gives the sink the complete output lines (or input rows) in the output block now (a
    // stream's reader calls it before a read that may wait); a line in progress is kept back.
    [[nodiscard]] Status FlushOutput();
    // The input has ended: completes (Remainder) or drops (Stop) the last group and writes the
    // rest of the output block to the sink. Fails like Feed.
    [[nodiscard]] Expected<MergeResult> Finish();

    // Pieces (groups of N lines, a run in Remainder mode): makes the core join a piece that
    // begins at a line start after `start`, as if the lines before it had been fed: the next
    // line's place in its group is linesBefore mod N, the cap counts from linesOutBefore. Only
    // between pieces: after Start, or after EndPiece of a piece that ended at a line end (no
    // line carried, none streamed). A Windows line end is not continued: the piece before
    // ended with its CR LF, or its CR was followed by another byte.
    void BeginPiece(const PieceStart& start);
    // Ends a piece that ended at a line end: hands every byte of the output block to the sink,
    // the group in progress too (the next piece goes on with it). Fails like Feed.
    [[nodiscard]] Status EndPiece();
    // The pass reached its last line with input left (valid once Complete()).
    [[nodiscard]] bool StoppedAtCap() const { return stoppedAtCap_; }

    // The convention the input is read with: the setting, or for Automatic what the input has
    // shown so far (Windows until its first line-end byte is seen).
    [[nodiscard]] LineEnds ReadWith() const;
    // Counts so far.
    [[nodiscard]] std::int64_t LinesIn() const { return linesIn_; }
    [[nodiscard]] std::int64_t LinesOut() const { return linesOut_; }

    // The bytes of an output block, for a sink that hands out blocks of its own (Hand), or 0
    // when the core's block may grow (a pass in Stop mode or recording a preview), so that it
    // takes only its own block back. Valid after Start.
    [[nodiscard]] std::size_t OutputBlockBytes() const;

    // Records the preview's rows instead of writing lines: input rows view the fed block (so
    // only a single block whose last line needs no carry may be fed), output rows are copied
    // up to kPreviewRowBytes bytes each. Must be set before Start.
    void RecordInto(Preview* preview) { preview_.Into(preview); }

    // In Stop mode: the input goes on after the fed bytes with a last line that has no line end
    // and was not fed (a preview's buffer). Under a grouping that line may belong to the group
    // in progress, so that group is not shown complete at Finish.
    void LastLineUnfed() { lastLineUnfed_ = true; }

  private:
    // The join's running state, kept in registers through a block's lines.
    struct Cursor {
        char* out;
        std::size_t used;
        std::int64_t k;  // the next line's place in its group
        std::int64_t linesIn;
    };
    // What stays the same through a pass, read once for a block.
    struct JoinConstants {
        std::size_t separatorLength = 0;
        std::size_t width = 0;  // pad to this many bytes or columns; 0 pads nothing
        std::int64_t n = 1;
        bool translate = false;
        // With `translate`: a line with a byte from 0x80 on is translated by the UTF-8 rules
        // (its length may shrink), every other line by the byte rules, which are then the same.
        bool utf8 = false;
        char translateTo = ' ';
    };
    [[nodiscard]] Cursor Load() const { return Cursor{block_.Data(), block_.Used(), k_, linesIn_}; }
    void Keep(const Cursor& c) {
        block_.SetUsed(c.used);
        k_ = c.k;
        linesIn_ = c.linesIn;
    }
    [[nodiscard]] JoinConstants Constants() const;

    // --- The group rules, one step each. ---
    // The separator before the k-th line of a group (none before the first): written at `dst`,
    // which gives the place after it.
    [[gnu::always_inline]] char* PutSeparator(char* dst, std::int64_t k, std::size_t length) const;
    // The spaces that pad a line of `count` bytes or columns to `width` (0 pads nothing).
    [[nodiscard, gnu::always_inline]] static std::uint64_t Padding(std::uint64_t count,
                                                                   std::uint64_t width) {
        return count < width ? width - count : 0;
    }
    // Writes the padding at `dst`: a short run at once, a longer one in pieces. False when the
    // sink fails.
    [[gnu::always_inline]] bool PutPadding(Cursor& c, char*& dst, std::uint64_t padding);
    [[nodiscard]] bool PutLongPadding(std::uint64_t padding);
    // The cap: true when the groups written are the pass's last.
    [[nodiscard, gnu::always_inline]] bool AtCap() const { return linesOut_ == maxLines_; }
    // The pass ends before a line that would begin a group past the last.
    void StopAtCap() {
        complete_ = true;
        stoppedAtCap_ = setup_.mode == ScanMode::Remainder;
    }
    // Ends the group whose bytes end at c.used: counts it, then writes its line end (or records
    // it as a preview row).
    template <bool kPlain>
    [[gnu::always_inline]] void EndGroup(Cursor& c);
    [[gnu::always_inline]] void CountGroup(Cursor& c);
    // A line's row and the line end of an input row (CoreOutput::InputRows), once it is joined.
    [[gnu::always_inline]] void LineDone(Cursor& c, std::string_view row, std::size_t padding);

    // The one step of every line, wherever it comes from: joins the line of `length` bytes at
    // `src` (readable up to srcEnd, translated on the way when j.translate) into the group in
    // progress, ends groups as the grouping says, and makes room in the output block. `row` is
    // the line as a preview's input row; `more` says that input follows it. False when the
    // pass stops at this line (a failure, or complete), with the state kept; otherwise the
    // caller keeps `c`. kPlain: a run's joined lines only (no preview rows, no input rows, no
    // stop at a preview's end), compiled without those steps. kColumns: the padding counts
    // display columns (UTF-8 with a width). kCount: groups of N lines, no grouping rule asked.
    // kAsk (a run's grouping, its lines not translated on the way): the grouping is asked
    // about the line before it is written.
    template <bool kPlain, bool kColumns, bool kCount, bool kAsk = false>
    [[gnu::always_inline]] bool JoinLine(Cursor& c, const JoinConstants& j, const char* src,
                                         std::size_t length, const char* srcEnd,
                                         std::string_view row, bool more);
    // JoinLine for one line outside a block's scan (a carried line, the last line, a filler).
    void JoinOne(const char* line, std::size_t length, std::string_view row, bool more);
    // A blank line under Paragraphs: counted, not written, and the end of a group in progress.
    [[gnu::always_inline]] bool SkipBlank(Cursor& c, char* dst, std::size_t length,
                                          std::string_view row);
    // After a line: makes room in the output block, and ends a preview that reads too far.
    template <bool kPlain>
    [[gnu::always_inline]] bool Made(Cursor& c);
    // The lines of a block that end in it, with the block's first line already begun or not
    // carried.
    // kWindows: groups of N whose long stretches go through the vector join (WindowJoin).
    // kPadded: groups of N whose short lines go through the padded join (PaddedJoin).
    template <bool kUnix, bool kPlain, bool kColumns, bool kCount, bool kAsk = false,
              bool kWindows = false, bool kPadded = false>
    void ScanJoin(const char* data, std::size_t pos, std::size_t size);
    // The vector join from the line start `pos`, inside the group in progress: gives the line
    // start where it stopped (`pos` when it joined nothing), with `c` moved on.
    template <bool kUnix>
    [[gnu::always_inline]] std::size_t JoinWindowsAt(Cursor& c, const char* data, std::size_t pos,
                                                     std::size_t size);
    // The padded join from the line start `pos`, inside the group in progress: gives the line
    // start where it stopped (`pos` when it joined nothing), with `c` moved on.
    [[gnu::always_inline]] std::size_t JoinPaddedAt(Cursor& c, const char* data, std::size_t pos,
                                                    std::size_t size);
    template <bool kUnix, bool kPlain>
    void ScanJoinFor(const char* data, std::size_t pos, std::size_t size);
    // A line longer than a piece of the output block (no classic limits): asked about whole,
    // written in pieces. The state is in the members.
    bool JoinLongLine(const char* src, std::size_t length, const char* srcEnd, bool translate,
                      std::string_view row, bool more);
    // The rest of a line once its bytes and padding are written: counts it, records its row and
    // ends its group when `endsGroup`.
    bool FinishLine(std::string_view row, std::uint64_t padding, bool endsGroup);

    // --- Lines that cross blocks. ---
    // A line too long to carry (groups of N without the classic limits) goes to the output as
    // it comes: begun with the carried bytes, continued with the bytes of a block that belong to
    // it, ended at its line end.
    bool BeginStreamedLine();
    bool StreamPart(const char* src, std::size_t length, const char* srcEnd, bool toBlockEnd);
    bool TakeStreamedLine(const char* data, std::size_t& pos, std::size_t size);
    bool EndStreamedLine();
    // The bytes from..to of a block, the start of a line it does not end: carried, or streamed.
    void Carry(const char* data, std::size_t from, std::size_t to);
    // Completes the carried line with the bytes of a block up to its line end and joins it.
    bool TakeCarriedLine(const char* data, std::size_t& pos, std::size_t size);

    // The rest of a block from `from`, the start of a line it does not end: carried, translated
    // first by the UTF-8 rules when the block's lines are (a sequence cut by the block's end is
    // held back for the next block).
    void CarryRest(const char* data, std::size_t from, std::size_t size);
    // UTF-8 translation of a block's lines as they are copied: the block's first line, when it
    // continues a carried or streamed line, is translated on its own and completed from that.
    bool TakeFirstLineTranslated(const char* data, std::size_t& pos, std::size_t size);
    // Translates the `length` bytes at `src` by the UTF-8 rules into `out` (room for
    // translator_->MaxOutput(length)) as a whole: a sequence cut by its end is invalid bytes.
    // Gives the bytes written.
    std::size_t TranslateLineUtf8(const char* src, std::size_t length, char* out);
    // Room for the translation of `size` bytes in translated_; false (recorded) when out of memory.
    bool TranslatedRoom(std::size_t size);
    [[nodiscard]] Status FeedLinesTranslated(std::string_view block);
    void FinishCounted();
    void FinishGrouped();
    [[nodiscard]] Status FeedBlock(std::string_view block);
    [[nodiscard]] Status FeedTranslated(std::string_view block, bool last);
    // Records a failure (the first one stays) and gives false.
    bool Fail(EngineError error);
    // True for a success; records a failure and gives false.
    bool Fail(const Status& status);
    // Makes room in the output block; false when that fails.
    bool MakeRoom();

    const MergeOptions& options_;
    CoreSetup setup_;
    MergeProgress& progress_;
    PreviewRecorder preview_;
    LineFeeder feeder_;
    OutputBlock block_;
    LongLineStream stream_;

    std::int64_t n_ = 1;
    bool classic_ = true;
    std::int64_t maxLines_ = kNoLineCap;
    bool counted_ = true;  // groups of N lines; otherwise grouping_ tells where they end
    bool all_ = false;  // GroupBy::All: one group of any number of lines, ended by the input's end
    // Table hook: once the line ends are known, the frames' end byte goes into the separator
    // (the feeder's line end has it already).
    void Framed();
    Grouping grouping_;
    std::string separator_;      // empty when nothing goes between lines
    char separator16_[16] = {};  // a separator of up to 16 bytes, for one 16-byte store
    std::size_t width_ = 0;      // pad to this many bytes or columns; 0 pads nothing
    char translateTo_ = ' ';
    bool bytesTranslate_ = false;  // translate bytes while copying lines
    // UTF-8 with a one-byte ASCII replacement: a block's lines are translated as they are
    // copied (asciiTranslate_ the setting, utf8Lines_ while such a block is fed).
    bool asciiTranslate_ = false;
    bool utf8Lines_ = false;
    bool columns_ = false;                        // pad to display columns
    bool windows_ = false;                        // a run's groups may go through the vector join
    bool padded_ = false;                         // a run's lines may go through the padded join
    std::unique_ptr<Utf8Translator> translator_;  // UTF-8: translates each block first
    std::unique_ptr<char[]> translated_;
    std::size_t translatedCapacity_ = 0;

    // Progress through the groups.
    std::int64_t k_ = 1;  // the next line's place in its group
    std::int64_t linesIn_ = 0;
    std::int64_t linesOut_ = 0;
    bool fedAny_ = false;
    bool complete_ = false;
    bool stoppedAtCap_ = false;
    bool lastLineUnfed_ = false;
    std::unique_ptr<EngineError> failure_;
};

}  // namespace tessimor
