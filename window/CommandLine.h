#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace tessimor {

class frmTessimor;

// The window program's command line: `tessimor [OPTION]... [FILE]`.
//
// Parse reads the arguments without any application object, so that --help and --version work
// where no window can be opened. Qt's own options (-platform, -style, ...) are not taken: Qt is
// configured through its environment variables instead.
class CommandLine {
  public:
    // The exit status of a usage error: an unknown option, or more than one FILE.
    static constexpr int kExitUsage = 2;

    // Reads `arguments`, the first of which is the program's name. A relative FILE is made
    // absolute against the current folder now, before start-up moves to the stored folder.
    static CommandLine Parse(const QStringList& arguments);

    // True when the program ends without a window (--help, --version, a usage error);
    // Finish then prints what is due and gives the exit status.
    bool EndsAtOnce() const { return exitStatus_.has_value(); }
    // Prints the help or version text on standard output, or the usage error on standard error,
    // and returns the exit status: 0, or kExitUsage. Only when EndsAtOnce.
    int Finish() const;

    // The file to load after start-up, as an absolute path, if one was named.
    const std::optional<QString>& File() const { return file_; }
    // Has `window` load File() as soon as its event loop runs, as if the file had been chosen
    // with the Input File command (frmTessimor::OpenFile). Nothing without a file.
    void OpenFileIn(frmTessimor& window) const;

    // The text that --help prints.
    static QString HelpText();
    // What EndsAtOnce would print on standard output and on standard error.
    const QString& Output() const { return output_; }
    const QString& Error() const { return error_; }

  private:
    std::optional<int> exitStatus_;
    QString output_;
    QString error_;
    std::optional<QString> file_;
};

}  // namespace tessimor
