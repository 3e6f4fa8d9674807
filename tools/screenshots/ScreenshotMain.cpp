// tessimor_screenshots: renders the window program's main window, with a sample file loaded
// and its preview filled, and its help viewer into PNG pictures.
//
//   tessimor_screenshots SAMPLE HELP-FILE FOLDER
//
// The window is the real one on the real platform services, drawn on Qt's offscreen platform
// at 96 dpi. Everything that could change from one run to the next is fixed: the settings are
// a first start's (nothing is read from or written to the user's store), the sample is opened
// under its bare name from a private folder, and the menu bar's date and time show a fixed
// moment in the en_US locale. The same tree and fonts therefore give the same pictures.
// Writes FOLDER/tessimor-main-window.png and FOLDER/tessimor-help.png; exit status 0, or 1
// with a message on standard error when the sample cannot be copied or a picture written.
#include <cstdio>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPixmap>
#include <QTemporaryDir>

#include "platform/HelpViewer.h"
#include "platform/QtPlatformServices.h"
#include "settings/DateTimeCaption.h"
#include "settings/OptionSettings.h"
#include "settings/WindowSettings.h"
#include "window/frmTessimor.h"

namespace {

int Fail(const QString& message) {
    std::fprintf(stderr, "tessimor_screenshots: %s\n", qPrintable(message));
    return 1;
}

// Lets every queued event (the first show, the preview's layout) take effect.
void Settle() {
    for (int round = 0; round < 3; ++round) {
        QApplication::processEvents();
    }
}

bool Save(QWidget& widget, const QString& path) {
    Settle();
    return widget.grab().save(path, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "Usage: tessimor_screenshots SAMPLE HELP-FILE FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    qunsetenv("QT_SCALE_FACTOR");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessimor"));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QLocale::setDefault(english);

    const QString sample = QFile::decodeName(argv[1]);
    const QString helpFile = QFileInfo(QFile::decodeName(argv[2])).absoluteFilePath();
    const QString folder = QFileInfo(QFile::decodeName(argv[3])).absoluteFilePath();
    if (!QDir().mkpath(folder)) {
        return Fail(QStringLiteral("cannot make the folder ") + folder);
    }
    QTemporaryDir work;
    const QString name = QFileInfo(sample).fileName();
    if (!work.isValid() || !QFile::copy(sample, work.filePath(name))) {
        return Fail(QStringLiteral("cannot copy ") + sample);
    }
    QDir::setCurrent(work.path());

    // Three names to a line, each padded to ten characters, one space between them.
    tessimor::WindowSettings settings;
    settings.options.Set(tessimor::options::kTxtQuorvalens, QStringLiteral("3"));
    settings.options.Set(tessimor::options::kChkMinWidth, tessimor::CheckBoxValue{1});
    settings.options.Set(tessimor::options::kTxtMinWidth, QStringLiteral("10"));

    tessimor::QtPlatformServices platform;
    tessimor::frmTessimor window(platform);
    window.Startup(settings);
    window.SetDateTimeCaption(
        tessimor::DateTimeCaption(QDateTime(QDate(2026, 12, 16), QTime(9, 30)), english));
    window.show();
    window.OpenFile(name);
    const QString mainPicture = folder + QStringLiteral("/tessimor-main-window.png");
    if (!Save(window, mainPicture)) {
        return Fail(QStringLiteral("cannot write ") + mainPicture);
    }

    // The help viewer at the topic F1 opens.
    tessimor::HelpViewer viewer;
    viewer.ShowTopic(helpFile, 4);
    viewer.show();
    const QString helpPicture = folder + QStringLiteral("/tessimor-help.png");
    if (!Save(viewer, helpPicture)) {
        return Fail(QStringLiteral("cannot write ") + helpPicture);
    }
    return 0;
}
