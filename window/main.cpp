// tessimor: the window program. Joins every N lines of a text file into one line.
#include <csignal>

#include <QApplication>
#include <QIcon>

#include "TessimorVersion.h"
#include "engine/InterruptCleanup.h"
#include "platform/IniSettingsStore.h"
#include "platform/QtPlatformServices.h"
#include "window/frmTessimor.h"

int main(int argc, char** argv) {
    // Ended by one of these during a run, the program first undoes what the run did to its
    // output file; settings are not saved. Past a file-size limit a write fails as any other.
    tessimor::InterruptCleanup::InstallHandlers({SIGINT, SIGTERM, SIGHUP});
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(tessimor::version::kProductName));
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/tessimor-32.png"));
    icon.addFile(QStringLiteral(":/icons/tessimor-16.png"));
    QApplication::setWindowIcon(icon);
    tessimor::QtPlatformServices platform;
    tessimor::IniSettingsStore store(QString::fromLatin1(tessimor::version::kProductName));
    tessimor::frmTessimor window(platform);
    window.Startup(store);
    window.show();
    return QApplication::exec();
}
