/*
 * Reads the window program's arguments into a CommandLine value without needing an application
 * object. Parse either records an exit status with text to print (help, version, usage error) or
 * remembers at most one file as an absolute path. Finish prints that text, and OpenFileIn queues
 * the file's load on the window once its event loop runs.
 */
#include "window/CommandLine.h"

#include <cstdio>

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include "TessimorVersion.h"
#include "window/frmTessimor.h"

namespace tessimor {
namespace {

constexpr const char* kProgram = "tessimor";

constexpr const char* kHelp =
    "Usage: tessimor [OPTION]... [FILE]\n"
    "Join every N lines of a text file into one line, in a window with a live preview of the\n"
    "first 20 output lines.\n"
    "With FILE, the window opens with FILE loaded, as if it had been chosen with InputFile.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "A file that cannot be loaded is reported in an \"Input Error\" message; the window stays.\n"
    "\n"
    "Exit status: 0 when the window is closed, 2 usage error (an unknown option or more than\n"
    "one FILE).\n"
    "The batch command tessimor-merge runs the same merge from scripts.\n";

// The text goes out in the local 8-bit encoding and is flushed at once; an empty text writes
// nothing.
void Print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace

CommandLine CommandLine::Parse(const QStringList& arguments) {
    QCommandLineParser parser;
    // A single-dash word is read as a run of one-letter options, so "-hx" is read as -h then -x,
    // and an unknown letter makes parse fail.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("show this help and exit"));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("show the version and exit"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("the file to load"),
                                 QStringLiteral("[FILE]"));

    CommandLine command;
    // For "tessimor a b" the error becomes "tessimor: extra operand 'b'", then a line pointing to
    // "tessimor --help".
    auto usageError = [&command](const QString& message) {
        command.exitStatus_ = kExitUsage;
        command.error_ = QString::fromLatin1(kProgram) + QStringLiteral(": ") + message +
                         QStringLiteral("\nTry '") + QString::fromLatin1(kProgram) +
                         QStringLiteral(" --help' for more information.\n");
    };
    if (!parser.parse(arguments)) {
        usageError(parser.errorText());
        return command;
    }
    // Help is checked before version, so with both options only the help is printed.
    if (parser.isSet(help)) {
        command.exitStatus_ = 0;
        command.output_ = HelpText();
        return command;
    }
    if (parser.isSet(version)) {
        command.exitStatus_ = 0;
        command.output_ = QString::fromLatin1(kProgram) + QLatin1Char(' ') +
                          QString::fromLatin1(version::kVersion) + QLatin1Char('\n');
        return command;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        usageError(QStringLiteral("extra operand '%1'").arg(files[1]));
        return command;
    }
    if (files.size() == 1) {
        command.file_ = QFileInfo(files[0]).absoluteFilePath();
    }
    return command;
}

// Both streams are written every time; the one whose text is empty gets nothing. Without a
// recorded status the result is 0.
int CommandLine::Finish() const {
    Print(stdout, output_);
    Print(stderr, error_);
    return exitStatus_.value_or(0);
}

void CommandLine::OpenFileIn(frmTessimor& window) const {
    if (!file_) {
        return;
    }
    // The queued call runs OpenFile only once the event loop starts. The path is copied into the
    // lambda, but the window is captured by reference.
    QMetaObject::invokeMethod(
        &window, [&window, file = *file_] { window.OpenFile(file); }, Qt::QueuedConnection);
}

QString CommandLine::HelpText() {
    return QString::fromLatin1(kHelp);
}

}  // namespace tessimor
