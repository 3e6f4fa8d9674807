// tessimor-merge: joins every N lines of a text file into one line, from scripts.
// The same engine as the window program; every failure ends with a message and a status.
#include "cli/BatchCommand.h"

#include "cli/BatchArguments.h"
#include "cli/MergeInputs.h"

#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "TessimorVersion.h"
#include "engine/Engine.h"
#include "engine/base/MessageText.h"

namespace tessimor {
namespace {

constexpr const char* kProgram = "tessimor-merge";

// The help, piece by piece: each paragraph and each option is a message of its own, so a change
// to one leaves the translations of the others as they are. A blank line between two pieces is
// no message.
constexpr const char* kUsage[] = {
    GettextNoop(
        "Usage: tessimor-merge [OPTION]... [INPUT]...\n"
        "Join every N lines of each INPUT into one line, or the records that --start, --end or\n"
        "--paragraphs find. Each INPUT is one run of its own: its lines are joined on their own "
        "and\n"
        "its last group of N is completed. An INPUT is read as it comes, in blocks, so it and its\n"
        "lines may be of any length; lines end as -L says. With no INPUT, standard input is "
        "read.\n"),
    "\n",
    GettextNoop("  -n, --lines N         lines joined into one output line, a whole number from 1\n"
                "                        (default 2)\n"),
    GettextNoop(
        "      --start REGEX     each line that matches REGEX begins a new output line; the lines\n"
        "                        before the first match make one of their own\n"),
    GettextNoop(
        "      --end REGEX       each line that matches REGEX ends its output line; the lines\n"
        "                        after the last match make one of their own\n"),
    GettextNoop(
        "      --paragraphs      blank lines (empty, or spaces and tabs only) end an output line\n"
        "                        and are not written; a run of them counts once\n"
        "                        REGEX is Perl-compatible (as grep -P; (?i) ignores case), "
        "matched\n"
        "                        against each line without its line end, after -t and before "
        "-w;\n"
        "                        under utf-8 by characters (an invalid byte matches none), "
        "under\n"
        "                        bytes byte by byte; a line it is matched against may have up "
        "to\n"
        "                        8 MiB. At most one of the four, and not with -n; their last\n"
        "                        output line is written as it is, never filled up\n"),
    GettextNoop(
        "      --all             every line of an INPUT into one output line (an empty INPUT\n"
        "                        writes nothing)\n"),
    GettextNoop(
        "  -A, --align           columns that line up: each piece of an output line padded with\n"
        "                        spaces to the widest piece at its place in every output line;\n"
        "                        a column of numbers is padded on the left; the last piece of a\n"
        "                        line is not padded unless -w is given; the INPUT is read twice\n"
        "                        (a pipe is kept aside in a temporary file in $TMPDIR or /tmp),\n"
        "                        and the lines come once it has ended\n"),
    GettextNoop(
        "      --down            with -n N: the lines fill N columns top to bottom, then left\n"
        "                        to right (as pr -N prints them); the first columns hold one\n"
        "                        line more when the lines do not fill every column; not with\n"
        "                        the groupings; the lines come once the INPUT has ended (they\n"
        "                        are kept aside in a temporary file in $TMPDIR or /tmp)\n"),
    GettextNoop(
        "  -w, --width W         pad each line with spaces to at least W, a whole number from 0\n"
        "                        (0 pads nothing); without -w nothing is padded\n"),
    GettextNoop("  -S, --no-space        nothing between joined lines (by default one space)\n"),
    GettextNoop("  -d, --separator TEXT  put TEXT between joined lines instead of one space; \\t "
                "is a tab,\n"
                "                        \\\\ a backslash and \\0 a NUL byte; -d '' is -S\n"),
    GettextNoop(
        "  -L, --line-ends MODE  how lines end: \"windows\" (CR or CR LF; output CR LF), \"unix\"\n"
        "                        (LF, a CR before it included; output LF) or \"auto\" (the "
        "default:\n"
        "                        unix when the first LF comes before the first CR, else "
        "windows)\n"),
    GettextNoop(
        "  -E, --encoding ENC    how characters are counted: \"utf-8\" (the default: a character\n"
        "                        is one UTF-8 sequence, and each byte of no valid sequence one of\n"
        "                        its own; -w counts display columns) or \"bytes\" (one byte "
        "each)\n"),
    GettextNoop(
        "  -t, --translate TEXT  replace non-printing characters with the first character of TEXT\n"
        "                        (a space when TEXT is empty): control characters, and under\n"
        "                        utf-8 the C1 controls and invalid bytes, under bytes every byte\n"
        "                        above 127 (TEXT's character then as one Latin-1 byte)\n"),
    GettextNoop("  -a, --append          append to the output file instead of replacing it\n"),
    GettextNoop(
        "  -o, --output PATH     the output file, \"-\" for standard output, for every INPUT in\n"
        "                        the order given; by default each INPUT's own name with \"Merge\"\n"
        "                        and the -n value before the last \".\" of its file name "
        "(\"Merged\"\n"
        "                        instead for records and paragraphs); a path naming an open\n"
        "                        descriptor (/dev/stdout, /dev/fd/N) is written through it\n"),
    GettextNoop(
        "  -p, --preview WHICH   write the preview rows of one INPUT instead of merging: WHICH is\n"
        "                        \"input\" or \"output\"; each row to standard output with the\n"
        "                        output line end\n"),
    GettextNoop("  -q, --quiet           do not print the counts\n"),
    GettextNoop(
        "      --no-wait         fail at once when another run is writing the output file\n"
        "                        (by default the run says once that it waits, and waits)\n"),
    GettextNoop(
        "      --classic-limits  the limits of the window's Classic Limits: lines of at most "
        "32767\n"
        "                        bytes, -n at most 32766, -w at most 32767, and a run stops at\n"
        "                        99999 output lines (status 3); without it N and W go up to\n"
        "                        2147483647 and nothing else is limited\n"),
    GettextNoop("  -h, --help            show this help and exit\n"),
    GettextNoop("      --version         show the version and exit\n"),
    GettextNoop(
        "An INPUT \"-\" reads standard input (at most once); without -o its output goes to\n"
        "standard output. There each output line is written as soon as its group is complete and\n"
        "no more input is waiting (a record of --start is complete at the next start line or the\n"
        "end of the input).\n"),
    "\n",
    GettextNoop(
        "Without -o, a failing INPUT gets its message and the others still run. With -o and "
        "several\n"
        "INPUTs the call is one output: a failure in any INPUT leaves the output as it was before\n"
        "the call (with -a, cut back to its length before it) and ends the call. The counts go to\n"
        "standard error; with several INPUTs a line \"INPUT:\" comes before each one's counts and\n"
        "\"Total Out n\" last.\n"),
    "\n",
    GettextNoop(
        "Exit status: 0 success, 1 an input or output failure (that output is left as it was),\n"
        "2 usage error, 3 a run stopped at 99999 output lines (--classic-limits only).\n"),
    "\n",
    GettextNoop("Examples:\n"
                "  tessimor-merge -n 3 -w 10 list.txt          writes listMerge3.txt\n"
                "  tessimor-merge -n 3 *.txt                   each NAME.txt into NAMEMerge3.txt\n"
                "  tessimor-merge -n 3 -o all.txt a.txt b.txt  combines both merges in all.txt\n"
                "  tessimor-merge --start '^\\d{4}-\\d\\d-\\d\\d ' app.log     # one line per log "
                "record\n"
                "  tessimor-merge --start '^>' -S -o joined.fa seqs.fa      # FASTA records on one "
                "line each\n"
                "  tessimor-merge --paragraphs -o - notes.txt               # unwrap paragraphs\n"
                "  seq 1000000 | tessimor-merge -n 2           a million lines in pairs, to "
                "standard output\n"
                "  printf 'café\\n日本\\n' | tessimor-merge -w 6\n"
                "      pads each line to 6 columns and writes \"café   日本  \"\n"
                "  printf 'a\\tb\\377\\n' | tessimor-merge -n 1 -t '·'\n"
                "      writes \"a·b·\" (a tab and an invalid byte replaced); with -E bytes the\n"
                "      replacement is the one byte 0xB7\n"),
};

}  // namespace

void PrintBatchError(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
}

namespace {

int UsageError(const std::string& message) {
    PrintBatchError(message);
    std::fprintf(
        stderr, "%s\n",
        FormatMessage(Gettext("Try '%1 --help' for more information."), {kProgram}).c_str());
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

// The value of `option`'s `text`: a whole decimal number (digits alone) from `low` to `high`.
// Anything else is a usage error naming the option and the text, with the range when the text
// is a number outside it.
Expected<int> ReadWholeNumber(const char* option, const std::string& text, int low, int high,
                              bool classicLimits) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
        return EngineError{EngineError::Kind::InputFailed,
                           FormatMessage(Gettext("%1: '%2' is not a whole number"), {option, text}),
                           {}};
    }
    // A sign makes no whole number of these ranges; leading zeros are allowed.
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    const std::string significant = digits.substr(first);
    const long long value = significant.empty()       ? 0
                            : significant.size() > 10 ? -1
                                                      : std::stoll(significant);
    if (negative || value < low || value > high) {
        const std::string from = std::to_string(low);
        const std::string to = std::to_string(high);
        return EngineError{
            EngineError::Kind::InputFailed,
            classicLimits
                ? FormatMessage(Gettext("%1: '%2' is not a whole number from %3 to %4 (the "
                                        "classic limits)"),
                                {option, text, from, to})
                : FormatMessage(Gettext("%1: '%2' is not a whole number from %3 to %4"),
                                {option, text, from, to}),
            {}};
    }
    return static_cast<int>(value);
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
std::optional<int> ParseArguments(int argc, char** argv, BatchArguments& args) {
    enum {
        kVersionOption = 256,
        kNoWaitOption,
        kClassicLimitsOption,
        kStartOption,
        kEndOption,
        kParagraphsOption,
        kAllOption,
        kDownOption
    };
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
        {"no-wait", no_argument, nullptr, kNoWaitOption},
        {"classic-limits", no_argument, nullptr, kClassicLimitsOption},
        {"start", required_argument, nullptr, kStartOption},
        {"end", required_argument, nullptr, kEndOption},
        {"paragraphs", no_argument, nullptr, kParagraphsOption},
        {"all", no_argument, nullptr, kAllOption},
        {"align", no_argument, nullptr, 'A'},
        {"down", no_argument, nullptr, kDownOption},
        {nullptr, 0, nullptr, 0},
    };
    opterr = 0;
    optind = 1;
    for (int c; (c = getopt_long(argc, argv, ":n:w:ASd:L:E:t:ao:p:qh", kOptions, nullptr)) != -1;) {
        switch (c) {
            case 'n':
                args.linesText = optarg;
                args.linesGiven = true;
                break;
            case kStartOption:
                args.groupings.emplace_back("--start");
                args.groupPattern = optarg;
                break;
            case kEndOption:
                args.groupings.emplace_back("--end");
                args.groupPattern = optarg;
                break;
            case kParagraphsOption:
                args.groupings.emplace_back("--paragraphs");
                break;
            case kAllOption:
                args.groupings.emplace_back("--all");
                break;
            case 'A':
                args.align = true;
                break;
            case kDownOption:
                args.down = true;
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
                for (const char* piece : kUsage) {
                    std::fputs(Gettext(piece), stdout);
                }
                return kExitSuccess;
            case kNoWaitOption:
                args.noWait = true;
                break;
            case kClassicLimitsOption:
                args.classicLimits = true;
                break;
            case kVersionOption:
                std::printf("%s %s\n", kProgram, version::kVersion);
                return kExitSuccess;
            case ':': {
                const std::string name = OptionName(argv[optind - 1], optopt);
                return UsageError(
                    FormatMessage(Gettext("option '%1' requires an argument"), {name}));
            }
            default: {
                const std::string name = OptionName(argv[optind - 1], optopt);
                return UsageError(FormatMessage(Gettext("unrecognized option '%1'"), {name}));
            }
        }
    }
    if (optind >= argc) {
        args.inputs.assign(1, "-");  // a filter: standard input
    } else {
        args.inputs.assign(argv + optind, argv + argc);
    }
    return std::nullopt;
}

// Builds the options of the run from the arguments; a usage error ends with its status.
std::optional<int> ReadOptions(const BatchArguments& args, MergeOptions& options) {
    options.classicLimits = args.classicLimits;
    const Expected<int> lines =
        ReadWholeNumber("-n", args.linesText, 1,
                        args.classicLimits ? kClassicMaxLineCount : kMaxCount, args.classicLimits);
    if (!lines) {
        return UsageError(lines.error().message);
    }
    options.linesPerOutput = lines.value();
    if (args.widthText) {
        const Expected<int> width =
            ReadWholeNumber("-w", *args.widthText, 0,
                            args.classicLimits ? kClassicMaxWidth : kMaxCount, args.classicLimits);
        if (!width) {
            return UsageError(width.error().message);
        }
        options.padToWidth = true;
        options.minWidth = width.value();
    }
    options.alignColumns = args.align;
    options.fillDown = args.down;
    if (args.down && !args.groupings.empty()) {
        return UsageError(FormatMessage(Gettext("%1 and %2 cannot be given together"),
                                        {"--down", args.groupings[0]}));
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
        return UsageError(
            FormatMessage(Gettext("-L: MODE must be \"auto\", \"windows\" or \"unix\", not \"%1\""),
                          {args.lineEnds}));
    }
    if (args.encoding == "utf-8") {
        options.encoding = Encoding::Utf8;
    } else if (args.encoding == "bytes") {
        options.encoding = Encoding::Bytes;
    } else {
        return UsageError(FormatMessage(
            Gettext("-E: ENC must be \"utf-8\" or \"bytes\", not \"%1\""), {args.encoding}));
    }
    if (args.groupings.size() > 1) {
        return UsageError(FormatMessage(Gettext("%1 and %2 cannot be given together"),
                                        {args.groupings[0], args.groupings[1]}));
    }
    if (!args.groupings.empty()) {
        if (args.linesGiven) {
            return UsageError(FormatMessage(Gettext("%1 and %2 cannot be given together"),
                                            {"-n", args.groupings[0]}));
        }
        const std::string& which = args.groupings[0];
        options.groupBy = which == "--start"        ? GroupBy::Start
                          : which == "--end"        ? GroupBy::End
                          : which == "--paragraphs" ? GroupBy::Paragraphs
                                                    : GroupBy::All;
        options.groupPattern = args.groupPattern;
        if (Expected<Grouping> grouping =
                Grouping::Make(options.groupBy, options.groupPattern, options.encoding);
            !grouping) {
            return UsageError(FormatMessage("%1: %2", {which, grouping.error().message}));
        }
    }
    if (args.translateText && options.encoding == Encoding::Utf8) {
        options.translate = true;
        options.translateCharUtf8 = FirstUtf8Character(*args.translateText);
    } else if (args.translateText) {
        const std::optional<char> c = FirstLatin1Char(*args.translateText);
        if (!c) {
            return UsageError(FormatMessage(
                Gettext("-t: the first character of \"%1\" is not a Latin-1 character"),
                {*args.translateText}));
        }
        options.translate = true;
        options.translateChar = *c;
    }
    options.append = args.append;
    if (args.preview && *args.preview != "input" && *args.preview != "output") {
        return UsageError(FormatMessage(
            Gettext("-p: WHICH must be \"input\" or \"output\", not \"%1\""), {*args.preview}));
    }
    if (args.preview && args.inputs.size() > 1) {
        return UsageError(Gettext("-p takes exactly one INPUT"));
    }
    const auto stdinCount = std::count(args.inputs.begin(), args.inputs.end(), "-");
    if (stdinCount > 1) {
        return UsageError(Gettext("standard input (\"-\") may be given only once"));
    }
    return std::nullopt;
}

}  // namespace

int RunBatchCommand(int argc, char** argv) {
    try {
        BatchArguments args;
        if (const std::optional<int> done = ParseArguments(argc, argv, args)) {
            return *done;
        }
        MergeOptions options;
        if (const std::optional<int> done = ReadOptions(args, options)) {
            return *done;
        }
        return MergeInputs(args, options);
    } catch (const std::bad_alloc&) {
        // Every output was abandoned on the way out.
        PrintBatchError(Gettext("not enough memory to go on"));
        return kExitFailure;
    }
}

}  // namespace tessimor
