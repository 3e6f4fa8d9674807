// tessimor-merge: joins every N lines of a text file into one line, from scripts.
// The same engine as the window program; every failure ends with a message and a status.
#include "cli/BatchCommand.h"

#include <getopt.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "TessimorVersion.h"
#include "engine/Engine.h"

namespace tessimor {
namespace {

constexpr const char* kProgram = "tessimor-merge";

constexpr const char* kUsage =
    "Usage: tessimor-merge [OPTION]... INPUT\n"
    "Join every N lines of INPUT into one line. INPUT is read as it comes, in blocks, so it\n"
    "may be of any size; lines end as -L says.\n"
    "\n"
    "  -n, --lines TEXT      lines joined into one output line, a number read as the window\n"
    "                        reads its boxes (default \"2\"); below 1 counts as 1\n"
    "  -w, --width TEXT      pad each line with spaces to at least this width, read the same\n"
    "                        way; without -w nothing is padded\n"
    "  -S, --no-space        nothing between joined lines (by default one space)\n"
    "  -d, --separator TEXT  put TEXT between joined lines instead of one space; \\t is a tab,\n"
    "                        \\\\ a backslash and \\0 a NUL byte; -d '' is -S\n"
    "  -L, --line-ends MODE  how lines end: \"windows\" (CR or CR LF; output CR LF), \"unix\"\n"
    "                        (LF, a CR before it included; output LF) or \"auto\" (the default:\n"
    "                        unix when the first LF comes before the first CR, else windows)\n"
    "  -E, --encoding ENC    how characters are counted: \"utf-8\" (the default: a character\n"
    "                        is one UTF-8 sequence, and each byte of no valid sequence one of\n"
    "                        its own; -w counts display columns) or \"bytes\" (one byte each)\n"
    "  -t, --translate TEXT  replace non-printing characters with the first character of TEXT\n"
    "                        (a space when TEXT is empty): control characters, and under\n"
    "                        utf-8 the C1 controls and invalid bytes, under bytes every byte\n"
    "                        above 127 (TEXT's character then as one Latin-1 byte)\n"
    "  -a, --append          append to the output file instead of replacing it\n"
    "  -o, --output PATH     the output file, \"-\" for standard output; by default INPUT's\n"
    "                        name with \"Merge\" and the -n value before its last \".\"\n"
    "  -p, --preview WHICH   write the preview rows instead of merging: WHICH is \"input\" or\n"
    "                        \"output\"; each row to standard output with the output line end\n"
    "  -q, --quiet           do not print the counts\n"
    "  -h, --help            show this help and exit\n"
    "      --version         show the version and exit\n"
    "INPUT \"-\" reads standard input; then -o is required. With -o -, each output line is\n"
    "written as soon as its group is complete and no more input is waiting.\n"
    "\n"
    "Exit status: 0 success, 1 input or output failure (the output is left as it was),\n"
    "2 usage error, 3 the run stopped at 99999 output lines.\n"
    "\n"
    "Examples:\n"
    "  tessimor-merge -n 3 -w 10 list.txt          writes listMerge3.txt\n"
    "  printf 'café\\n日本\\n' | tessimor-merge -w 6 -o - -\n"
    "      pads each line to 6 columns and writes \"café   日本  \"\n"
    "  printf 'a\\tb\\377\\n' | tessimor-merge -n 1 -t '·' -o - -\n"
    "      writes \"a·b·\" (a tab and an invalid byte replaced); with -E bytes the\n"
    "      replacement is the one byte 0xB7\n";

// The parsed arguments.
struct Arguments {
    std::string linesText = "2";
    std::optional<std::string> widthText;
    bool noSpace = false;
    std::optional<std::string> separator;
    std::string lineEnds = "auto";
    std::string encoding = "utf-8";
    std::optional<std::string> translateText;
    bool append = false;
    std::optional<std::string> output;
    std::optional<std::string> preview;
    bool quiet = false;
    std::string input;
};

void PrintError(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
}

int UsageError(const std::string& message) {
    PrintError(message);
    std::fprintf(stderr, "Try '%s --help' for more information.\n", kProgram);
    return kExitUsage;
}

// The first character of `text` as one Latin-1 byte: a space for an empty text, an ASCII byte
// as it is, a UTF-8 sequence for U+0080..U+00FF as that code, and a byte that starts no valid
// UTF-8 sequence as the byte itself. Nullopt for a character beyond Latin-1.
std::optional<char> FirstLatin1Char(const std::string& text) {
    if (text.empty()) {
        return ' ';
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        return static_cast<char>(lead);
    }
    int length = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
    }
    bool valid = length != 0 && text.size() >= static_cast<std::size_t>(length);
    for (int i = 1; valid && i < length; ++i) {
        valid = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    }
    if (!valid) {
        return static_cast<char>(lead);  // a raw Latin-1 byte
    }
    if (length == 2 && lead <= 0xC3) {
        const unsigned code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[1]) & 0x3Fu);
        return code >= 0x80 ? std::optional<char>(static_cast<char>(code)) : std::nullopt;
    }
    return std::nullopt;
}

// How the user wrote the option that getopt rejected: a long option as typed (without any
// "=value"), a short one as "-x".
std::string OptionName(const char* word, int shortOption) {
    const std::string typed(word);
    if (typed.rfind("--", 0) == 0) {
        return typed.substr(0, typed.find('='));
    }
    return std::string("-") + static_cast<char>(shortOption);
}

// Parses argv into `args`; returns nullopt to go on, or the status to end with.
std::optional<int> ParseArguments(int argc, char** argv, Arguments& args) {
    enum { kVersionOption = 256 };
    static const option kOptions[] = {
        {"lines", required_argument, nullptr, 'n'},
        {"width", required_argument, nullptr, 'w'},
        {"no-space", no_argument, nullptr, 'S'},
        {"separator", required_argument, nullptr, 'd'},
        {"line-ends", required_argument, nullptr, 'L'},
        {"encoding", required_argument, nullptr, 'E'},
        {"translate", required_argument, nullptr, 't'},
        {"append", no_argument, nullptr, 'a'},
        {"output", required_argument, nullptr, 'o'},
        {"preview", required_argument, nullptr, 'p'},
        {"quiet", no_argument, nullptr, 'q'},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, kVersionOption},
        {nullptr, 0, nullptr, 0},
    };
    opterr = 0;
    optind = 1;
    for (int c; (c = getopt_long(argc, argv, ":n:w:Sd:L:E:t:ao:p:qh", kOptions, nullptr)) != -1;) {
        switch (c) {
            case 'n':
                args.linesText = optarg;
                break;
            case 'w':
                args.widthText = optarg;
                break;
            case 'S':
                args.noSpace = true;
                break;
            case 'd':
                args.separator = optarg;
                break;
            case 'L':
                args.lineEnds = optarg;
                break;
            case 'E':
                args.encoding = optarg;
                break;
            case 't':
                args.translateText = optarg;
                break;
            case 'a':
                args.append = true;
                break;
            case 'o':
                args.output = optarg;
                break;
            case 'p':
                args.preview = optarg;
                break;
            case 'q':
                args.quiet = true;
                break;
            case 'h':
                std::fputs(kUsage, stdout);
                return kExitSuccess;
            case kVersionOption:
                std::printf("%s %s\n", kProgram, version::kVersion);
                return kExitSuccess;
            case ':': {
                const std::string name = OptionName(argv[optind - 1], optopt);
                return UsageError("option '" + name + "' requires an argument");
            }
            default: {
                const std::string name = OptionName(argv[optind - 1], optopt);
                return UsageError("unrecognized option '" + name + "'");
            }
        }
    }
    if (optind >= argc) {
        return UsageError("missing INPUT file");
    }
    if (optind + 1 < argc) {
        return UsageError(std::string("extra operand '") + argv[optind + 1] + "'");
    }
    args.input = argv[optind];
    return std::nullopt;
}

// Builds the options of the run from the arguments; a usage error ends with its status.
std::optional<int> ReadOptions(const Arguments& args, MergeOptions& options) {
    const Expected<std::int16_t> lines = TextToInt16(args.linesText);
    if (!lines) {
        return UsageError("-n: " + lines.error().message);
    }
    options.linesPerOutput = lines.value() < 1 ? std::int16_t{1} : lines.value();
    if (Status checked = CheckLineCount(options.linesPerOutput); !checked) {
        return UsageError("-n: " + checked.error().message);
    }
    if (args.widthText) {
        const Expected<std::int16_t> width = TextToInt16(*args.widthText);
        if (!width) {
            return UsageError("-w: " + width.error().message);
        }
        options.padToWidth = true;
        options.minWidth = width.value();
    }
    options.spaceBetween = !args.noSpace;
    if (args.separator) {
        options.separator = UnescapeSeparator(*args.separator);
        options.spaceBetween = options.spaceBetween && !options.separator.empty();
    }
    if (args.lineEnds == "auto") {
        options.lineEnds = LineEnds::Automatic;
    } else if (args.lineEnds == "windows") {
        options.lineEnds = LineEnds::Windows;
    } else if (args.lineEnds == "unix") {
        options.lineEnds = LineEnds::Unix;
    } else {
        return UsageError("-L: MODE must be \"auto\", \"windows\" or \"unix\", not \"" +
                          args.lineEnds + "\"");
    }
    if (args.encoding == "utf-8") {
        options.encoding = Encoding::Utf8;
    } else if (args.encoding == "bytes") {
        options.encoding = Encoding::Bytes;
    } else {
        return UsageError("-E: ENC must be \"utf-8\" or \"bytes\", not \"" + args.encoding + "\"");
    }
    if (args.translateText && options.encoding == Encoding::Utf8) {
        options.translate = true;
        options.translateCharUtf8 = FirstUtf8Character(*args.translateText);
    } else if (args.translateText) {
        const std::optional<char> c = FirstLatin1Char(*args.translateText);
        if (!c) {
            return UsageError("-t: the first character of \"" + *args.translateText +
                              "\" is not a Latin-1 character");
        }
        options.translate = true;
        options.translateChar = *c;
    }
    options.append = args.append;
    if (args.preview && *args.preview != "input" && *args.preview != "output") {
        return UsageError("-p: WHICH must be \"input\" or \"output\", not \"" + *args.preview +
                          "\"");
    }
    if (args.input == "-" && !args.output && !args.preview) {
        return UsageError("-o is required when INPUT is standard input");
    }
    return std::nullopt;
}

// The input is read in blocks of this size into memory that is reused: with the output block
// it stays in the processor's second-level cache, where the kernel's copy and the join are fastest.
constexpr std::size_t kInputBlock = std::size_t{1} << 20;

// The output of one pass: standard output, or the file the arguments name, which `file` then
// points to. A file that another run's lock holds up is waited for, saying so once on standard
// error unless -q.
std::optional<int> OpenOutput(const Arguments& args, MergeOptions& options,
                              std::unique_ptr<OutputSink>& sink, OutputFile*& file) {
    if (args.preview || (args.output && *args.output == "-")) {
        sink = std::make_unique<FdOutput>(STDOUT_FILENO, "standard output", true);
        return std::nullopt;
    }
    if (args.output) {
        options.outputPath = *args.output;
    } else {
        Expected<std::string> derived = DeriveOutputName(args.input, args.linesText);
        if (!derived) {
            PrintError(derived.error().message);
            return kExitFailure;
        }
        options.outputPath = std::move(derived).value();
    }
    OutputOpenOptions open;
    open.lock = LockPolicy::Wait;
    if (!args.quiet) {
        open.onWait = [&options] {
            PrintError(options.outputPath + " is being written by another run; waiting for it");
        };
    }
    Expected<OutputFile> opened = OutputFile::Open(options.outputPath, options.append, open);
    if (!opened) {
        PrintError(opened.error().message);
        return kExitFailure;
    }
    auto owned = std::make_unique<OutputFile>(std::move(opened).value());
    file = owned.get();
    sink = std::move(owned);
    return std::nullopt;
}

// Reads the input block by block through the core, then completes the output. Before a read
// that would wait, what is ready goes out, so a pipeline sees each line once it is complete.
Expected<MergeResult> Stream(InputStream& input, char* block, std::size_t filled, MergeCore& core,
                             bool translateBlocks, char translateChar) {
    for (;;) {
        if (translateBlocks) {
            TranslateNonPrinting(std::span<char>(block, filled), translateChar);
        }
        if (Status fed = core.Feed(std::string_view(block, filled)); !fed) {
            return fed.error();
        }
        if (core.Complete()) {
            break;
        }
        if (input.WouldWait()) {
            if (Status flushed = core.FlushOutput(); !flushed) {
                return flushed.error();
            }
        }
        Expected<std::size_t> read = input.Read(block, kInputBlock);
        if (!read) {
            return read.error();
        }
        filled = read.value();
        if (filled == 0) {
            break;
        }
    }
    return core.Finish();
}

// Merges (or previews) the input into the output the arguments name and reports the counts.
int MergeInput(const Arguments& args, MergeOptions options) {
    Expected<InputStream> opened = args.input == "-"
                                       ? InputStream::FromDescriptor(STDIN_FILENO, "-")
                                       : InputStream::Open(args.input);
    if (!opened) {
        PrintError(opened.error().message);
        return kExitFailure;
    }
    InputStream& input = opened.value();

    CoreSetup setup;
    const bool makesLineEnds = options.translateChar == '\r' || options.translateChar == '\n';
    setup.translate = options.translate && !makesLineEnds;
    if (args.preview) {
        setup.mode = ScanMode::Stop;
        setup.maxLines = kPreviewRows;
        setup.output = *args.preview == "input" ? CoreOutput::InputRows : CoreOutput::Lines;
        if (options.minWidth < 1) {
            options.minWidth = 1;  // the window's correction before a preview
        }
    }
    // Everything the run needs is allocated before the output is touched.
    std::unique_ptr<char[]> block(new (std::nothrow) char[kInputBlock]);
    if (!block) {
        PrintError("not enough memory to read the input: " + std::to_string(kInputBlock) +
                   " bytes are needed");
        return kExitFailure;
    }
    MergeProgress silent;
    MergeCore core(options, setup, silent);
    if (Status started = core.Start(); !started) {
        PrintError(started.error().message);
        return kExitFailure;
    }

    Expected<std::size_t> first = input.Read(block.get(), kInputBlock);
    if (!first) {
        PrintError(first.error().message);
        return kExitFailure;
    }
    if (first.value() == 0) {
        PrintError(args.input + " input file has no data");
        return kExitFailure;
    }
    std::unique_ptr<OutputSink> sink;
    OutputFile* file = nullptr;
    if (const std::optional<int> done = OpenOutput(args, options, sink, file)) {
        return *done;
    }
    core.SetSink(*sink);
    std::int64_t total = 0;
    Expected<MergeResult> result =
        CompleteRun(Stream(input, block.get(), first.value(), core,
                           options.translate && makesLineEnds, options.translateChar),
                    options, *sink, total, silent);
    if (!result) {
        PrintError(file != nullptr ? file->WithRestoreFailure(result.error()).message
                                   : result.error().message);
        return kExitFailure;
    }
    if (args.preview) {
        return kExitSuccess;
    }
    if (!args.quiet) {
        std::fprintf(stderr, "Lines In %lld\nLines Out %lld\n",
                     static_cast<long long>(result.value().linesIn),
                     static_cast<long long>(result.value().linesOut));
    }
    if (result.value().stoppedAtCap) {
        PrintError("warning: the output stopped at 99999 lines; " +
                   std::to_string(result.value().linesIn) +
                   " input lines were taken and the rest was not written");
        return kExitStoppedAtCap;
    }
    return kExitSuccess;
}

}  // namespace

int RunBatchCommand(int argc, char** argv) {
    try {
        Arguments args;
        if (const std::optional<int> done = ParseArguments(argc, argv, args)) {
            return *done;
        }
        MergeOptions options;
        if (const std::optional<int> done = ReadOptions(args, options)) {
            return *done;
        }
        return MergeInput(args, options);
    } catch (const std::bad_alloc&) {
        // Every output was abandoned on the way out.
        PrintError("not enough memory to go on");
        return kExitFailure;
    }
}

}  // namespace tessimor
