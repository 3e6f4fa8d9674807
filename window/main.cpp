// tessimor: the window program. Joins every N lines of a text file into one line.
#include <csignal>

#include <QApplication>
#include <QFile>
#include <QIcon>

#include "TessimorVersion.h"
#include "engine/base/MessageText.h"
#include "engine/output/InterruptCleanup.h"
#include "platform/IniSettingsStore.h"
#include "platform/QtPlatformServices.h"
#include "platform/SessionEnd.h"
#include "platform/UiTranslations.h"
#include "window/CommandLine.h"
#include "window/frmTessimor.h"

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QFile::decodeName(argv[i]);
    }
    const tessimor::CommandLine command = tessimor::CommandLine::Parse(arguments);
    if (command.EndsAtOnce()) {
        return command.Finish();
    }
    // Ended by one of these during a run, the program first undoes what the run did to its
    // output file; settings are not saved. Past a file-size limit a write fails as any other.
    tessimor::InterruptCleanup::InstallHandlers({SIGINT, SIGTERM, SIGHUP});
    // SIGTERM while no run is under way (the desktop session ends) exits as Exit does.
    tessimor::SessionEnd::InstallHandler();
    std::signal(SIGXFSZ, SIG_IGN);
    // Qt sees the program's name only: the arguments have been read, and a file named like one
    // of Qt's own options is a file.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName(QString::fromLatin1(tessimor::version::kProductName));
    QApplication::setDesktopFileName(QString::fromLatin1(tessimor::version::kApplicationId));
    // The window in the user's language, and Qt's own dialogs and buttons in the same one; the
    // engine's messages come from the batch command's catalogues (QApplication has set the
    // locale).
    tessimor::message_text::BindCatalogue();
    tessimor::UiTranslations::Install(application, QLocale::system(),
                                      tessimor::UiTranslations::InstalledFolder());
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/tessimor-32.png"));
    icon.addFile(QStringLiteral(":/icons/tessimor-16.png"));
    QApplication::setWindowIcon(icon);
    tessimor::QtPlatformServices platform;
    tessimor::IniSettingsStore store(QString::fromLatin1(tessimor::version::kProductName));
    tessimor::frmTessimor window(platform);
    window.Startup(store);
    const tessimor::SessionEnd sessionEnd([&window] { window.EndSession(); });
    window.show();
    command.OpenFileIn(window);
    return QApplication::exec();
}
