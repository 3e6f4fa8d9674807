/*
 * Checks that `PieceMerge`, which splits the input into pieces for several workers, writes exactly
 * the bytes and counts that one `MergeCore` gives when fed the whole text at once. `Sequential`
 * makes the reference outcome, and `Shared` runs the workers over the same text, either streamed
 * from a memory file or read in place from a file of known size. `Ended` turns either result into
 * an `Outcome`, so the two can be compared with ==. The inputs and modes cover line-end kinds,
 * long lines, caps, padding and translation. Further tests cover input that shrank, failing sinks,
 * the output file after a failure, and output that must appear before the input ends.
 */
#include "engine/run/PieceMerge.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Expected.h"
#include "engine/input/InputStream.h"
#include "engine/join/MergeCore.h"
#include "engine/output/OutputFile.h"
#include "engine/run/RunPlan.h"
#include "engine/sys/SystemCalls.h"
#include "tests/support/MemorySink.h"
#include "tests/support/ReaderRun.h"
#include "tests/support/TempDir.h"

namespace tessimor {
namespace {

// What a run gives: its bytes and counts, or its failure's kind.
struct Outcome {
    std::string bytes;
    // -1 marks counts that were never filled because the run failed.
    std::int64_t linesIn = -1;
    std::int64_t linesOut = -1;
    bool stoppedAtCap = false;
    std::string failure;

    // The defaulted comparison compares every field, so bytes, counts, cap flag and failure kind
    // must all match.
    bool operator==(const Outcome&) const = default;
};

// Prints only the size of the bytes, so a failed comparison of long outputs stays readable.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "{" << o.linesIn << " in, " << o.linesOut << " out, cap " << o.stoppedAtCap
               << ", failure '" << o.failure << "', " << o.bytes.size() << " bytes}";
}

Outcome Ended(const Expected<MergeResult>& result, const MemorySink& sink) {
    Outcome o;
    o.bytes = sink.bytes();
    if (!result) {
        // The kind is stored as its number, so outcomes of different failures compare as unequal.
        o.failure = std::to_string(static_cast<int>(result.error().kind));
        // Dropping the bytes makes two failed runs equal however far each got before failing.
        o.bytes.clear();  // what a failed run wrote is undone by its caller
        return o;
    }
    o.linesIn = result.value().linesIn;
    o.linesOut = result.value().linesOut;
    o.stoppedAtCap = result.value().stoppedAtCap;
    return o;
}

// Plans the run as a stream; only a `maxLines` other than `kNoLineCap` overrides the plan's cap,
// so the default keeps the planned value.
RunPlan Plan(const MergeOptions& options, std::int64_t maxLines = kNoLineCap) {
    Expected<RunPlan> plan = PlanRun(options, RunPurpose::Stream);
    EXPECT_TRUE(plan);
    RunPlan p = plan.value();
    if (maxLines != kNoLineCap) {
        p.setup.maxLines = maxLines;
    }
    return p;
}

// The one core fed the whole text at once.
Outcome Sequential(const RunPlan& plan, std::string_view text) {
    MergeProgress progress;
    MemorySink sink;
    MergeCore core(plan.options, plan.setup, progress);
    core.SetSink(sink);
    // The whole text is given in one call, starting at offset 0.
    return Ended(RunCore(core, text, 0), sink);
}

// A file in memory holding `text`, read from its start.
int MemoryFile(std::string_view text) {
    // memfd_create gives an anonymous file in memory that can be read, sought and sized like a
    // regular one.
    const int fd = memfd_create("piece-merge", MFD_CLOEXEC);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    // The write leaves the offset at the end, so it is moved back to make reads start at byte 0.
    EXPECT_EQ(lseek(fd, 0, SEEK_SET), 0);
    return fd;
}

// How the workers get the input.
enum class Source {
    Streamed,  // read from its start to its end, one piece after another
    InPlace,   // a file of known size whose pieces are read where they lie
};

// The workers over `text`: its first `firstBytes` bytes given as the first block, the rest read
// from a file.
Outcome Shared(const RunPlan& plan, std::string_view text, std::size_t workers,
               std::size_t pieceBytes, std::size_t firstBytes, MemorySink sink = MemorySink(),
               Source source = Source::Streamed) {
    // A first block longer than the text is cut to the text, so passing the whole size takes all
    // of it.
    firstBytes = std::min(firstBytes, text.size());
    if (source == Source::InPlace) {
        const int fd = MemoryFile(text);
        // In place, the file holds the whole text and its size is given up front; the first block
        // is then read from the file itself, so the stream continues right after it.
        InputStream input = InputStream::FromLoaded(fd, "memory", text.size(), RealSystemCalls());
        // Filled with NULs and then overwritten by the read.
        std::string first(firstBytes, '\0');
        if (firstBytes != 0) {
            EXPECT_EQ(input.Read(first.data(), firstBytes).value(), firstBytes);
        }
        Expected<MergeResult> result =
            PieceMerge(input, first, plan, sink, PieceSetup{workers, pieceBytes});
        close(fd);
        return Ended(result, sink);
    }
    // Streamed, the file holds only the bytes after the first block, and the first block is passed
    // as a separate view of the text.
    const int fd = MemoryFile(text.substr(firstBytes));
    InputStream input = InputStream::FromDescriptor(fd, "memory");
    Expected<MergeResult> result =
        PieceMerge(input, text.substr(0, firstBytes), plan, sink, PieceSetup{workers, pieceBytes});
    close(fd);
    return Ended(result, sink);
}

// Deterministic text from `seed`: a linear congruential step picks each line's length, 0 to 12
// letters, so empty lines occur; roughly one line in 17 also gets a two-byte UTF-8 character and a
// tab.
std::string Lines(int count, const char* end, int seed) {
    std::string text;
    // The seed is spread by a multiplier so that nearby seeds give unrelated sequences.
    unsigned x = static_cast<unsigned>(seed) * 2654435761u + 1;
    for (int i = 0; i < count; ++i) {
        x = x * 1103515245u + 12345u;
        const int length = static_cast<int>((x >> 16) % 13);
        for (int c = 0; c < length; ++c) {
            text += static_cast<char>('a' + (i + c) % 26);
        }
        if ((x >> 8) % 17 == 0) {
            text += "\xc3\xa9\t";  // a wide character and a non-printing one
        }
        text += end;
    }
    return text;
}

struct Input {
    const char* name;
    std::string text;
};

std::vector<Input> Inputs() {
    // A 3000-byte line between short ones, long enough to span many pieces of the sizes used
    // below.
    std::string longLine =
        Lines(40, "\r\n", 3) + std::string(3000, 'x') + "\r\n" + Lines(40, "\r\n", 4);
    return {
        {"crlf", Lines(300, "\r\n", 1)},
        {"lf", Lines(300, "\n", 2)},
        {"lf with CRs in its text", "a\rb\n\r\nc\r\rd\n" + Lines(50, "\r\n", 5) + "\r"},
        {"lone CRs and LFs", "x\ry\nz\r\r\n\n\r" + Lines(80, "\r", 6) + "end"},
        {"no line end at the end", Lines(120, "\r\n", 7) + "last"},
        {"a long line across many pieces", longLine},
        {"no line end at all", std::string(5000, 'q')},
        {"blank lines", std::string(200, '\n')},
        {"one byte", "z"},
    };
}

struct Mode {
    const char* name;
    MergeOptions options;
    std::int64_t maxLines = kNoLineCap;
};

std::vector<Mode> Modes() {
    std::vector<Mode> modes;
    // Every mode starts with classic limits off; `change` sets the rest, and the optional third
    // argument caps the number of lines.
    const auto add = [&](const char* name, auto change, std::int64_t maxLines = kNoLineCap) {
        MergeOptions o;
        o.classicLimits = false;
        change(o);
        modes.push_back(Mode{name, o, maxLines});
    };
    for (int n : {1, 2, 7, 64}) {
        add("count", [n](MergeOptions& o) { o.linesPerOutput = n; });
    }
    add("no separator", [](MergeOptions& o) {
        o.linesPerOutput = 9;
        o.spaceBetween = false;
    });
    add("long separator", [](MergeOptions& o) {
        o.linesPerOutput = 3;
        o.separator = "<->";
    });
    add("padded bytes", [](MergeOptions& o) {
        o.linesPerOutput = 4;
        o.padToWidth = true;
        o.minWidth = 6;
        o.encoding = Encoding::Bytes;
    });
    add("padded columns, translated", [](MergeOptions& o) {
        o.linesPerOutput = 5;
        o.padToWidth = true;
        o.minWidth = 8;
        o.translate = true;
        o.translateCharUtf8 = ".";
    });
    add("translated bytes", [](MergeOptions& o) {
        o.linesPerOutput = 16;
        o.translate = true;
        o.translateChar = '.';
        o.encoding = Encoding::Bytes;
    });
    add("Unix line ends", [](MergeOptions& o) {
        o.linesPerOutput = 3;
        o.lineEnds = LineEnds::Unix;
    });
    add("Windows line ends", [](MergeOptions& o) {
        o.linesPerOutput = 3;
        o.lineEnds = LineEnds::Windows;
    });
    add("every line into one", [](MergeOptions& o) { o.groupBy = GroupBy::All; });
    // A cap of 11 lines with groups of 3 stops the run in the middle of a group.
    add(
        "the cap", [](MergeOptions& o) { o.linesPerOutput = 3; }, 11);
    add(
        "the cap at one line", [](MergeOptions& o) { o.linesPerOutput = 1; }, 1);
    // The only mode with classic limits on.
    add("classic limits", [](MergeOptions& o) {
        o.linesPerOutput = 8;
        o.classicLimits = true;
    });
    return modes;
}

TEST(PieceMerge, GivesTheOneCoresBytesWhateverTheWorkersAndPieces) {
    for (const Input& input : Inputs()) {
        for (const Mode& mode : Modes()) {
            const RunPlan plan = Plan(mode.options, mode.maxLines);
            // Every mode here must be one that `PieceMerge` serves, or the comparison below would
            // not test it.
            ASSERT_TRUE(PieceMergeServes(plan)) << mode.name;
            const Outcome expected = Sequential(plan, input.text);
            // Workers, piece size and first block: pieces of a byte or a few, which cut every
            // group, CR LF and run of lines, and larger ones.
            // A file read in place cuts its pieces where they lie, at any byte of a CR LF or
            // a long line, once the first block showed its line ends.
            const std::size_t all = input.text.size();
            // Each triple is {workers, piece size, first block size}; `all` puts the whole text in
            // the first block, so no piece remains to be read.
            const std::size_t ways[][3] = {{2, 1, 0},    {3, 3, 5},   {8, 7, 0},    {2, 64, all},
                                           {4, 4096, 5}, {8, 2, all}, {3, 1, 40},   {4, 3, 1},
                                           {3, 5, 64},   {2, 9, 9},   {3, 1000, 7}, {8, 1500, 3}};
            for (const Source source : {Source::Streamed, Source::InPlace}) {
                for (const auto& [workers, piece, first] : ways) {
                    if (source == Source::InPlace && workers < 3) {
                        continue;  // two workers read in turn, from a file of any kind
                    }
                    // A fresh sink is passed each time, so no bytes carry over from a previous
                    // way.
                    EXPECT_EQ(Shared(plan, input.text, workers, piece, first, MemorySink(), source),
                              expected)
                        << input.name << ", " << mode.name << " (N " << mode.options.linesPerOutput
                        << "), " << workers << " workers, pieces of " << piece << ", first block "
                        << first << (source == Source::InPlace ? ", in place" : "");
                }
            }
        }
    }
}

TEST(PieceMerge, ALineTooLongForTheClassicLimitsFailsAsWithOneCore) {
    MergeOptions options;
    options.linesPerOutput = 2;
    const RunPlan plan = Plan(options);
    // Both lengths make the one core fail under the default options; the second is far larger than
    // the bigger piece size, so the line spans several pieces.
    for (std::size_t length : {40000, 300000}) {
        const std::string text =
            Lines(30, "\r\n", 8) + std::string(length, 'y') + "\r\n" + Lines(30, "\r\n", 9);
        const Outcome expected = Sequential(plan, text);
        ASSERT_FALSE(expected.failure.empty());
        for (std::size_t piece : {100, 65536}) {
            // Only a failure is required of the workers, not the same kind as the one core's.
            EXPECT_FALSE(Shared(plan, text, 4, piece, 0).failure.empty()) << length << " " << piece;
            EXPECT_FALSE(
                Shared(plan, text, 4, piece, 16, MemorySink(), Source::InPlace).failure.empty())
                << length << " " << piece << " in place";
        }
    }
}

TEST(PieceMerge, AFileThatBecameShorterFailsToBeRead) {
    MergeOptions options;
    options.linesPerOutput = 4;
    options.classicLimits = false;
    const RunPlan plan = Plan(options);
    const std::string text = Lines(3000, "\r\n", 14);
    for (std::size_t missing : {std::size_t{1}, std::size_t{5000}}) {
        const int fd = MemoryFile(text);
        // The file was that much longer when it was opened.
        InputStream input =
            InputStream::FromLoaded(fd, "memory", text.size() + missing, RealSystemCalls());
        std::string first(64, '\0');
        // The first 64 bytes are read from the file, as `Shared` does in place.
        ASSERT_EQ(input.Read(first.data(), first.size()).value(), first.size());
        MemorySink sink;
        Expected<MergeResult> result = PieceMerge(input, first, plan, sink, PieceSetup{3, 1024});
        close(fd);
        ASSERT_FALSE(result) << missing;
        // A file shorter than its announced size is an input failure, not a shorter successful
        // run.
        EXPECT_EQ(result.error().kind, EngineError::Kind::InputFailed);
    }
}

TEST(PieceMerge, AFailedWriteEndsTheRunAndWritesNothingAfterIt) {
    MergeOptions options;
    options.linesPerOutput = 3;
    options.classicLimits = false;
    const RunPlan plan = Plan(options);
    const std::string text = Lines(20000, "\r\n", 10);
    const Outcome whole = Sequential(plan, text);
    for (std::size_t failAfter : {std::size_t{0}, std::size_t{1000}, whole.bytes.size() / 2}) {
        for (const bool inPlace : {false, true}) {
            // A sink that fails once `failAfter` bytes were written; 0 makes the very first write
            // fail.
            MemorySink sink(failAfter);
            const int fd = MemoryFile(text);
            InputStream input =
                inPlace ? InputStream::FromLoaded(fd, "memory", text.size(), RealSystemCalls())
                        : InputStream::FromDescriptor(fd, "memory");
            // In place, the first block shows the line ends.
            std::string first;
            if (inPlace) {
                first.resize(100);
                ASSERT_EQ(input.Read(first.data(), first.size()).value(), first.size());
            }
            Expected<MergeResult> result = PieceMerge(input, first, plan, sink, PieceSetup{4, 512});
            close(fd);
            ASSERT_FALSE(result) << failAfter;
            EXPECT_EQ(result.error().kind, EngineError::Kind::OutputFailed);
            // The bytes that did reach the sink must be exactly the start of the one core's
            // output: written in order, and nothing after the failed write.
            EXPECT_EQ(sink.bytes(), whole.bytes.substr(0, failAfter))
                << "written in order, then nothing" << (inPlace ? ", in place" : "");
        }
    }
}

// A sink that passes its bytes to an output file and fails like a full disk after a number of
// them, as a run's file meets the end of its file system.
class FullAfter final : public OutputSink {
  public:
    FullAfter(OutputFile& file, std::size_t room) : file_(file), room_(room) {}
    Status Write(std::string_view bytes) override {
        // A write that does not fit is refused whole, so the file holds at most `room` bytes, all
        // of them from whole writes.
        if (bytes.size() > room_) {
            return FileError(EngineError::Kind::OutputFailed, "write", "out",
                             "No space left on device");
        }
        // The room is used up only by writes that are passed on.
        room_ -= bytes.size();
        return file_.Write(bytes);
    }
    Status Commit() override { return file_.Commit(); }
    void Abandon() noexcept override { file_.Abandon(); }

  private:
    OutputFile& file_;
    std::size_t room_;
};

TEST(PieceMerge, AFailureMidRunLeavesTheOutputFileAsItWas) {
    TempDir dir;
    const std::string path = dir.File("out.txt");
    for (bool append : {false, true}) {
        // Rewritten each round, so the append round starts from the same content.
        dir.Write("out.txt", "before\n");
        MergeOptions options;
        options.linesPerOutput = 2;
        options.classicLimits = false;
        const RunPlan plan = Plan(options);
        const std::string text = Lines(50000, "\r\n", 11);
        Expected<OutputFile> opened = OutputFile::Open(path, append, OutputOpenOptions{});
        ASSERT_TRUE(opened);
        // Taken out of the `Expected` so that the sink can hold a reference to it.
        OutputFile file = std::move(opened).value();
        // 200000 bytes are far less than the output of 50000 lines, so the run fails in its
        // middle.
        FullAfter sink(file, 200000);
        const int fd = MemoryFile(text);
        InputStream input = InputStream::FromDescriptor(fd, "memory");
        Expected<MergeResult> result = PieceMerge(input, {}, plan, sink, PieceSetup{4, 4096});
        close(fd);
        ASSERT_FALSE(result);
        // The undo is left to the caller after the failed run; only then must the file be back to
        // its old content in both modes.
        sink.Abandon();
        EXPECT_EQ(TempDir::Read(path), "before\n") << (append ? "append" : "new");
    }
}

// A sink that lets a test wait until a number of bytes were written.
class WatchedSink final : public OutputSink {
  public:
    // Notifies after each append, so a waiting `WaitFor` checks the new size.
    Status Write(std::string_view bytes) override {
        std::lock_guard lock(mutex_);
        bytes_.append(bytes);
        wrote_.notify_all();
        return {};
    }
    Status Commit() override { return {}; }
    void Abandon() noexcept override {}
    bool WaitFor(std::size_t size) {
        std::unique_lock lock(mutex_);
        // Returns false after 20 seconds without enough bytes, so a run that does not write early
        // makes the test fail instead of hanging.
        return wrote_.wait_for(lock, std::chrono::seconds(20),
                               [&] { return bytes_.size() >= size; });
    }
    std::string Bytes() {
        std::lock_guard lock(mutex_);
        return bytes_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable wrote_;
    std::string bytes_;
};

TEST(PieceMerge, APipelineSeesEachLineOnceItsGroupIsComplete) {
    MergeOptions options;
    options.linesPerOutput = 2;
    const RunPlan plan = Plan(options);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    WatchedSink sink;
    bool seen = false;
    std::thread producer([&] {
        // Two complete lines make the first group; "c" waits for its line end.
        const std::string first = "a\r\nb\r\nc";
        (void)!write(fds[1], first.data(), first.size());
        // The rest is written only after the first group reached the sink, so the merge must write
        // it while its input is still open; a merge that waited for the end of input would let
        // `WaitFor` time out and leave `seen` false.
        seen = sink.WaitFor(5);  // "a b\r\n", while the producer still holds its pipe open
        const std::string rest = "\r\nd\r\n";
        (void)!write(fds[1], rest.data(), rest.size());
        close(fds[1]);
    });
    InputStream input = InputStream::FromDescriptor(fds[0], "pipe");
    // Pieces of 64 KiB are far larger than the 13 bytes the pipe ever holds, so the workers must
    // hand on partial pieces.
    Expected<MergeResult> result = PieceMerge(input, {}, plan, sink, PieceSetup{3, 1 << 16});
    producer.join();
    close(fds[0]);
    ASSERT_TRUE(result);
    EXPECT_TRUE(seen);
    EXPECT_EQ(sink.Bytes(), "a b\r\nc d\r\n");
}

TEST(PieceMerge, AStreamedPipeGivesTheOneCoresBytes) {
    MergeOptions options;
    options.linesPerOutput = 5;
    options.classicLimits = false;
    const RunPlan plan = Plan(options);
    const std::string text =
        Lines(5000, "\n", 12) + std::string(100000, 'L') + "\n" + Lines(500, "\n", 13);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::thread producer([&] {
        // Parts of 777 bytes do not line up with the 4096-byte pieces, so pieces are cut at many
        // places relative to the writes.
        for (std::size_t at = 0; at < text.size(); at += 777) {
            const std::string_view part = std::string_view(text).substr(at, 777);
            (void)!write(fds[1], part.data(), part.size());
        }
        close(fds[1]);
    });
    MemorySink sink;
    InputStream input = InputStream::FromDescriptor(fds[0], "pipe");
    Expected<MergeResult> result = PieceMerge(input, {}, plan, sink, PieceSetup{4, 4096});
    producer.join();
    close(fds[0]);
    // The streamed result must equal the one core's over the same text, counts included.
    EXPECT_EQ(Ended(result, sink), Sequential(plan, text));
}

TEST(PieceMerge, ServesCountsOnly) {
    MergeOptions options;
    EXPECT_TRUE(PieceMergeServes(Plan(options)));
    // Grouping by paragraphs is not served.
    options.groupBy = GroupBy::Paragraphs;
    EXPECT_FALSE(PieceMergeServes(Plan(options)));
    options.groupBy = GroupBy::Lines;
    options.encoding = Encoding::Bytes;
    options.translate = true;
    options.translateChar = '\n';  // makes line ends: each block is translated first
    EXPECT_FALSE(PieceMergeServes(Plan(options)));
}

}  // namespace
}  // namespace tessimor
