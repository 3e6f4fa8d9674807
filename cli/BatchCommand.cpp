// tessimor-merge: joins every N lines of a text file into one line, from scripts.
// The same engine as the window program; every failure ends with a message and a status.
#include "cli/BatchCommand.h"

#include "cli/BatchArguments.h"
#include "cli/MergeInputs.h"

#include <getopt.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "TessimorVersion.h"
#include "engine/base/Encoding.h"
#include "engine/base/Expected.h"
#include "engine/base/GroupBy.h"
#include "engine/base/LineEnds.h"
#include "engine/base/MergeLimits.h"
#include "engine/base/MergeOptions.h"
#include "engine/base/MessageText.h"
#include "engine/output/InterruptCleanup.h"
#include "engine/run/RunPlan.h"
#include "engine/text/SeparatorText.h"
#include "engine/text/Utf8Text.h"

namespace tessimor {
namespace {

// The name in front of every error line, in the usage hint and in the version line.
constexpr const char* kProgram = "tessimor-merge";

// The help, piece by piece: each section heading, paragraph and option is a message of its own,
// so a change to one leaves the translations of the others as they are. A blank line between two
// pieces is no message. Every line stays within 80 columns, in every language; the details are
// in the manual page.
constexpr const char* kUsage[] = {
    GettextNoop("Usage: tessimor-merge [OPTION]... [INPUT]...\n"
                "Join every N lines of each INPUT into one line, or the records that a pattern\n"
                "or blank lines mark. With no INPUT, or when INPUT is -, read standard input.\n"),
    "\n",
    GettextNoop("Grouping:\n"),
    GettextNoop("  -n, --lines N         join every N lines into one (default 2)\n"),
    GettextNoop("      --start REGEX     a line that matches REGEX begins a new output line\n"),
    GettextNoop("      --end REGEX       a line that matches REGEX ends its output line\n"),
    GettextNoop("      --paragraphs      blank lines end an output line and are left out\n"),
    GettextNoop("      --all             join every line of an INPUT into one\n"),
    "\n",
    GettextNoop("Table:\n"),
    GettextNoop("  -A, --align           line the columns up (numbers at their right end);\n"
                "                        the INPUT is read twice, or a pipe kept aside\n"),
    GettextNoop("      --down            with -n N, fill N columns top to bottom, then left\n"
                "                        to right, as pr -N does\n"),
    "\n",
    GettextNoop("Padding, separator and characters:\n"),
    GettextNoop("  -w, --width W         pad each line with spaces to at least W columns\n"),
    GettextNoop("  -S, --no-space        put nothing between joined lines (by default a space)\n"),
    GettextNoop("  -d, --separator TEXT  put TEXT between joined lines instead of a space;\n"
                "                        \\t is a tab, \\\\ a backslash, \\0 a NUL byte\n"),
    GettextNoop("  -t, --translate TEXT  replace non-printing characters with the first\n"
                "                        character of TEXT (a space when TEXT is empty)\n"),
    GettextNoop(
        "  -E, --encoding ENC    count characters as \"utf-8\" (the default) or \"bytes\"\n"),
    GettextNoop("  -L, --line-ends MODE  \"auto\" (the default), \"windows\" (CR, CR LF)\n"
                "                        or \"unix\" (LF)\n"),
    "\n",
    GettextNoop("Output:\n"),
    GettextNoop("  -o, --output PATH     write every INPUT to PATH (\"-\" for standard output)\n"),
    GettextNoop("  -a, --append          append to the output file instead of replacing it\n"),
    GettextNoop("  -p, --preview WHICH   write the first 20 rows of \"input\" or \"output\"\n"
                "                        to standard output instead of merging\n"),
    GettextNoop("  -q, --quiet           do not print the counts\n"),
    GettextNoop("      --no-wait         fail at once when another run writes the output file\n"),
    "\n",
    GettextNoop("Limits:\n"),
    GettextNoop("      --classic-limits  lines of at most 32767 bytes, N up to 32766, W up to\n"
                "                        32767, and at most 99999 output lines a run (status 3)\n"),
    "\n",
    GettextNoop("Other:\n"),
    GettextNoop("  -h, --help            show this help and exit\n"),
    GettextNoop("      --version         show the version and exit\n"),
    "\n",
    GettextNoop("REGEX is Perl-compatible, as with grep -P. Without -o, each INPUT goes to its\n"
                "name with \"Merge\" and N (\"Merged\" for a pattern or paragraphs) before the\n"
                "last \".\": list.txt gives listMerge2.txt; standard input goes to standard\n"
                "output. The counts go to standard error.\n"),
    "\n",
    GettextNoop("Exit status: 0 success, 1 an input or output failure (the output is left as\n"
                "it was), 2 a usage error, 3 a run stopped at 99999 output lines.\n"),
    "\n",
    GettextNoop("Examples:\n"
                "  tessimor-merge -n 3 -w 12 names.txt    writes namesMerge3.txt\n"
                "  seq 6 | tessimor-merge -q -n 3 -d ,    prints 1,2,3 and 4,5,6\n"
                "  tessimor-merge --paragraphs -o - notes.txt    unwraps paragraphs\n"),
    "\n",
    GettextNoop("Full documentation: man tessimor-merge\n"),
};

}  // namespace

// Every error goes to standard error as the program name, a colon and the message.
void PrintBatchError(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
}

// Prints an engine error; a broken pipe is first turned into the end by SIGPIPE when this thread
// would have been killed by it.
void ReportBatchFailure(const EngineError& error) {
    if (error.systemError == EPIPE) {
        // The reader went away. A write on the main thread has already ended the process by
        // the signal; one on the writer thread (which blocks every signal) gets here, and ends
        // it the same way, so a closed pipe ends the command alike on every machine.
        struct sigaction current {};
        // Filled with the thread's current mask; passing a null new set to pthread_sigmask only
        // reads it.
        sigset_t blocked;
        sigemptyset(&blocked);
        // The signal is raised only when SIGPIPE is neither ignored for the process nor blocked on
        // this thread; otherwise the message below is printed and the caller returns its status.
        const bool caught = ::sigaction(SIGPIPE, nullptr, &current) == 0 &&
                            current.sa_handler != SIG_IGN &&
                            ::pthread_sigmask(SIG_BLOCK, nullptr, &blocked) == 0 &&
                            sigismember(&blocked, SIGPIPE) == 0;
        if (caught) {
            InterruptCleanup::EndBySignal(SIGPIPE);
        }
    }
    // Reached for every other error, and for a broken pipe whose signal is ignored or blocked.
    PrintBatchError(error.message);
}

namespace {

// Prints the message, then the hint line naming the help option, and returns the usage status (2,
// per the help).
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
    // The lead byte gives the sequence length: 110xxxxx two bytes, 1110xxxx three, 11110xxx four;
    // continuation bytes and 0xF8..0xFF leave zero and count as raw bytes.
    int length = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
    }
    // A sequence cut short by the end of the text, or with a byte that is not 10xxxxxx, is also
    // taken as a raw byte.
    bool valid = length != 0 && text.size() >= static_cast<std::size_t>(length);
    for (int i = 1; valid && i < length; ++i) {
        valid = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    }
    if (!valid) {
        return static_cast<char>(lead);  // a raw Latin-1 byte
    }
    // Only the leads 0xC2 and 0xC3 can give U+0080..U+00FF; for example "é" is C3 A9, giving (0x03
    // << 6) | 0x29 = 0xE9.
    if (length == 2 && lead <= 0xC3) {
        const unsigned code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[1]) & 0x3Fu);
        // The leads 0xC0 and 0xC1 give overlong forms of codes below 0x80, and these are refused
        // rather than turned into ASCII.
        return code >= 0x80 ? std::optional<char>(static_cast<char>(code)) : std::nullopt;
    }
    // Any other valid sequence (a two-byte lead above 0xC3, or three or four bytes) is a character
    // beyond Latin-1.
    return std::nullopt;
}

// The value of `option`'s `text`: a whole decimal number (digits alone) from `low` to `high`.
// Anything else is a usage error naming the option and the text, with the range when the text
// is a number outside it.
Expected<int> ReadWholeNumber(const char* option, const std::string& text, int low, int high,
                              bool classicLimits) {
    // A leading minus is taken off before the digit check, so "-5" gets the range message rather
    // than "not a whole number".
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
    // More than ten significant digits become -1, below every low bound, so std::stoll never sees
    // a number too long for long long; "0007" gives 7 and "000" gives 0.
    const long long value = significant.empty()       ? 0
                            : significant.size() > 10 ? -1
                                                      : std::stoll(significant);
    // The sign is refused even for "-0", whose value 0 would lie within a range starting at 0.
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
    // The value is within low..high here, so it fits in an int.
    return static_cast<int>(value);
}

// How the user wrote the option that getopt rejected: a long option as typed (without any
// "=value"), a short one as "-x".
std::string OptionName(const char* word, int shortOption) {
    // For example "--width=x" is reported as "--width", and a bundled short option such as "-Az"
    // as "-z".
    const std::string typed(word);
    if (typed.rfind("--", 0) == 0) {
        return typed.substr(0, typed.find('='));
    }
    return std::string("-") + static_cast<char>(shortOption);
}

// Parses argv into `args`; returns nullopt to go on, or the status to end with.
std::optional<int> ParseArguments(int argc, char** argv, BatchArguments& args) {
    // The long-only options take values from 256 up, so none can equal a short option's character.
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
    // opterr = 0 keeps getopt silent so every error goes through UsageError; optind = 1 restarts
    // the scan from the first argument.
    opterr = 0;
    optind = 1;
    // The leading ':' in the option string makes a missing argument return ':' instead of '?', so
    // it gets its own message; an unknown option falls to default.
    for (int c; (c = getopt_long(argc, argv, ":n:w:ASd:L:E:t:ao:p:qh", kOptions, nullptr)) != -1;) {
        switch (c) {
            // A repeated option keeps its last value, here and for every option taking a text.
            case 'n':
                args.linesText = optarg;
                args.linesGiven = true;
                break;
            // Each grouping is recorded so ReadOptions can refuse two; the pattern kept is the
            // last one given to --start or --end.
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
                // The help is printed and the command ends at once, whatever follows on the
                // command line; each piece is translated on its own.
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
                // --version also ends the command at once with success.
                std::printf("%s %s\n", kProgram, version::kVersion);
                return kExitSuccess;
            case ':': {
                // argv[optind - 1] is the word getopt has just read, the one that held the faulty
                // option.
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
    // Everything left after the options is an input, in the order given.
    if (optind >= argc) {
        args.inputs.assign(1, "-");  // a filter: standard input
    } else {
        args.inputs.assign(argv + optind, argv + argc);
    }
    return std::nullopt;
}

// Builds the options of the run from the arguments; a usage error ends with its status.
std::optional<int> ReadOptions(const BatchArguments& args, MergeOptions& options) {
    // Set first so that the range checks and the plan below see the classic limits.
    options.classicLimits = args.classicLimits;
    // N starts at 1; its upper bound, like that of W, depends on --classic-limits, and the message
    // names those limits when they apply.
    const Expected<int> lines =
        ReadWholeNumber("-n", args.linesText, 1,
                        args.classicLimits ? kClassicMaxLineCount : kMaxCount, args.classicLimits);
    if (!lines) {
        return UsageError(lines.error().message);
    }
    options.linesPerOutput = lines.value();
    // -w turns padding on even with W = 0; without -w padding stays as MergeOptions has it.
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
    options.spaceBetween = !args.noSpace;
    // The separator is unescaped before it is used; an empty TEXT turns spaceBetween off, just as
    // -S does.
    if (args.separator) {
        options.separator = UnescapeSeparator(*args.separator);
        options.spaceBetween = options.spaceBetween && !options.separator.empty();
    }
    // The mode names must match exactly, including case; the same holds for the encoding names
    // below.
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
    // Only the first two groupings typed are named, e.g. "--start and --all cannot be given
    // together".
    if (args.groupings.size() > 1) {
        return UsageError(FormatMessage(Gettext("%1 and %2 cannot be given together"),
                                        {args.groupings[0], args.groupings[1]}));
    }
    if (!args.groupings.empty()) {
        // Only an -n that was typed conflicts; the default of 2 does not.
        if (args.linesGiven) {
            return UsageError(FormatMessage(Gettext("%1 and %2 cannot be given together"),
                                            {"-n", args.groupings[0]}));
        }
        const std::string& which = args.groupings[0];
        // groupings holds only the four names ParseArguments writes, so the last case is --all.
        options.groupBy = which == "--start"        ? GroupBy::Start
                          : which == "--end"        ? GroupBy::End
                          : which == "--paragraphs" ? GroupBy::Paragraphs
                                                    : GroupBy::All;
        options.groupPattern = args.groupPattern;
        // The plan refuses columns filled down under a grouping; here it is named by its options.
        if (Expected<RunPlan> plan = PlanRun(options, RunPurpose::Stream); !plan) {
            // A conflict of options is named after --down and the grouping; any other refusal of
            // the plan is shown after the grouping's name, as "--start: message".
            if (plan.error().kind == EngineError::Kind::OptionsConflict) {
                return UsageError(FormatMessage(Gettext("%1 and %2 cannot be given together"),
                                                {"--down", which}));
            }
            return UsageError(FormatMessage("%1: %2", {which, plan.error().message}));
        }
    }
    // Under UTF-8 the replacement is the first UTF-8 character of TEXT; under bytes it must fit in
    // one Latin-1 byte, so a character such as "€" is a usage error.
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
    // Only the names "input" and "output" are accepted for -p.
    options.append = args.append;
    if (args.preview && *args.preview != "input" && *args.preview != "output") {
        return UsageError(FormatMessage(
            Gettext("-p: WHICH must be \"input\" or \"output\", not \"%1\""), {*args.preview}));
    }
    // With no INPUT typed the list holds "-" alone, so -p without an INPUT previews standard
    // input.
    if (args.preview && args.inputs.size() > 1) {
        return UsageError(Gettext("-p takes exactly one INPUT"));
    }
    // Standard input can be read only once, so a second "-" is refused before anything is opened.
    const auto stdinCount = std::count(args.inputs.begin(), args.inputs.end(), "-");
    if (stdinCount > 1) {
        return UsageError(Gettext("standard input (\"-\") may be given only once"));
    }
    return std::nullopt;
}

}  // namespace

// Parsing, then the options, then the merge; each of the first two steps may end the command with
// its status instead.
int RunBatchCommand(int argc, char** argv) {
    // Only std::bad_alloc is caught here; any other exception passes on to the caller.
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
        // Running out of memory ends with the failure status (1, per the help), like any other
        // input or output failure.
        return kExitFailure;
    }
}

}  // namespace tessimor
