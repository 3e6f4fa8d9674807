// The window given names, inputs and outputs chosen to break it, through the fake dialog: each
// is shown as plain text, loaded as an ordinary file, or refused with a clear message; a failed
// load is reported in "Input Error" and leaves the window as it was, a failed run leaves the
// output file as it was.
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <set>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "platform/ListBox.h"
#include "platform/QtPlatformServices.h"
#include "platform/UpDown.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/WindowFixture.h"
#include "window/frmTessimor.h"

namespace tessimor {
namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

class WindowHostileInputTest : public WindowFixture {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void markupInANameIsShownLiterally_data();
    void markupInANameIsShownLiterally();
    void messageBoxesAndLabelsShowPlainText();
    void awkwardNamesLoadAndMergeIntoTheDerivedFile_data();
    void awkwardNamesLoadAndMergeIntoTheDerivedFile();
    void inputsThatCannotBeReadAreReportedAndTheWindowKeepsItsText_data();
    void inputsThatCannotBeReadAreReportedAndTheWindowKeepsItsText();
    void aLongLineReachedByALaterPreviewIsReported();
    void outputsThatCannotBeWrittenStayAsTheyWere_data();
    void outputsThatCannotBeWrittenStayAsTheyWere();

  private:
    // Writes `bytes` to the file named by the raw bytes `name` in the temporary folder, and
    // returns its path as the dialog gives it.
    QString Write(const QByteArray& name, const QByteArray& bytes);
    // Every name in the temporary folder as its bytes, hidden ones included (Qt does not list a
    // name that is not UTF-8).
    std::set<QByteArray> Names() const;
    // The caption the window system shows.
    QString ShownCaption() const { return window_->windowHandle()->title(); }
    // Root passes every permission check, so a test of one acts as the user nobody meanwhile
    // (effective user only), in a temporary folder that user may enter but not change. False
    // when that cannot be arranged.
    bool GiveUpPrivileges();
    void TakeBackPrivileges();
};

void WindowHostileInputTest::init() {
    OpenWindow();
}

void WindowHostileInputTest::cleanup() {
    CloseWindow();
}

QString WindowHostileInputTest::Write(const QByteArray& name, const QByteArray& bytes) {
    const QByteArray path = QFile::encodeName(folder_->path()) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.constData(), bytes.size()) != bytes.size()) {
        qFatal("cannot write %s", path.constData());
    }
    ::close(fd);
    return QFile::decodeName(path);
}

std::set<QByteArray> WindowHostileInputTest::Names() const {
    std::set<QByteArray> names;
    DIR* dir = ::opendir(QFile::encodeName(folder_->path()).constData());
    while (const dirent* entry = dir != nullptr ? ::readdir(dir) : nullptr) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") {
            names.insert(name);
        }
    }
    if (dir != nullptr) {
        ::closedir(dir);
    }
    return names;
}

bool WindowHostileInputTest::GiveUpPrivileges() {
    if (::geteuid() != 0) {
        return true;
    }
    const QByteArray folder = QFile::encodeName(folder_->path());
    return ::chmod(folder.constData(), 0755) == 0 && ::seteuid(kNobody) == 0;
}

void WindowHostileInputTest::TakeBackPrivileges() {
    if (::getuid() == 0 && ::seteuid(0) != 0) {
        qFatal("cannot act as root again");
    }
}

void WindowHostileInputTest::markupInANameIsShownLiterally_data() {
    QTest::addColumn<QByteArray>("folder");  // made first when not empty
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("bold markup that holds a folder") << QByteArray("<b>x<") << QByteArray("b>.txt");
    QTest::newRow("an entity") << QByteArray() << QByteArray("&amp;.txt");
    QTest::newRow("a line break tag") << QByteArray() << QByteArray("a<br>b.txt");
    QTest::newRow("the caption's modified marker") << QByteArray() << QByteArray("[*].txt");
}

void WindowHostileInputTest::markupInANameIsShownLiterally() {
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, name);
    if (!folder.isEmpty()) {
        QVERIFY(QDir(folder_->path()).mkdir(QString::fromLatin1(folder)));
        name = folder + '/' + name;
    }
    const QString path = Write(name, "a\r\nb\r\n");
    Load(path);
    QCOMPARE(ShownCaption(), QStringLiteral("Tessimor - ") + path);
    auto* label = Find<QLabel>("lblInputFileName");
    QCOMPARE(label->text(), path);
    QCOMPARE(label->textFormat(), Qt::PlainText);

    // A run into a folder that is not there names the output as it is.
    const QString output =
        QFileInfo(path).absolutePath() + QStringLiteral("/missing/") + QFileInfo(path).fileName();
    SetText("txtOutputFileName", output);
    Start();
    // An empty file with the name is reported with the name.
    Write(name, "");
    Load(path);
    // And one gone between the dialog and the read is reported on the input error path.
    platform_->afterChoice = [](const QString& chosen) { QFile::remove(chosen); };
    Load(path);

    QCOMPARE(platform_->messages.size(), std::size_t{3});
    QVERIFY2(platform_->messages[0].text.contains(QLatin1Char('\'') + output + QLatin1Char('\'')),
             qPrintable(platform_->messages[0].text));
    QCOMPARE(platform_->messages[1].text, path + QStringLiteral(" input file has no data"));
    QCOMPARE(platform_->messages[2].title, QStringLiteral("Input Error"));
    QVERIFY2(platform_->messages[2].text.endsWith(QStringLiteral("\r\nError Inputting ") + path +
                                                  QStringLiteral("\r\n")),
             qPrintable(platform_->messages[2].text));
    QCOMPARE(platform_->endProgramCalls, 0);
}

void WindowHostileInputTest::messageBoxesAndLabelsShowPlainText() {
    for (QLabel* label : window_->findChildren<QLabel*>()) {
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
    }
    // The real message box, looked at while it is up and then closed.
    const QString text = QStringLiteral("<b>x</b>.txt &amp; <i>");
    QString shown;
    Qt::TextFormat boxFormat = Qt::AutoText;
    Qt::TextFormat labelFormat = Qt::AutoText;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;  // not up yet
        }
        boxFormat = box->textFormat();
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            shown = label->text();
            labelFormat = label->textFormat();
        }
        box->accept();
    });
    closer.start(10);
    QtPlatformServices services;
    services.ShowMessage(window_.get(), text, QStringLiteral("<b>title</b>"),
                         MessageIcon::Exclamation);
    QCOMPARE(boxFormat, Qt::PlainText);
    QCOMPARE(labelFormat, Qt::PlainText);
    QCOMPARE(shown, text);
}

void WindowHostileInputTest::awkwardNamesLoadAndMergeIntoTheDerivedFile_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("spaces") << QByteArray(" two  spaces .txt")
                            << QByteArray(" two  spaces Merge2.txt");
    QTest::newRow("quotes") << QByteArray("say \"it's\".txt")
                            << QByteArray("say \"it's\"Merge2.txt");
    QTest::newRow("a leading dash") << QByteArray("-n9.txt") << QByteArray("-n9Merge2.txt");
    QTest::newRow("UTF-8 beyond ASCII") << QByteArray("caf\xc3\xa9 \xe2\x82\xac.txt")
                                        << QByteArray("caf\xc3\xa9 \xe2\x82\xacMerge2.txt");
    QTest::newRow("bytes that are not UTF-8")
        << QByteArray("\xff\xfe caf\xe9.txt") << QByteArray("\xff\xfe caf\xe9Merge2.txt");
}

void WindowHostileInputTest::awkwardNamesLoadAndMergeIntoTheDerivedFile() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, output);
    const QString path = Write(name, "a\r\nb\r\n");
    const QByteArray folder = QFile::encodeName(folder_->path()) + '/';
    // Qt 6 reads every file name as UTF-8 and puts U+FFFD for each byte it cannot read, so a
    // dialog gives a path that names another file; the load then fails as for a missing file.
    QEXPECT_FAIL("bytes that are not UTF-8", "file names that are not UTF-8 are lost", Continue);
    QCOMPARE(QFile::encodeName(path), folder + name);
    Load(path);
    if (!platform_->messages.empty()) {
        QCOMPARE(platform_->messages.size(), std::size_t{1});
        QCOMPARE(platform_->messages[0].title, QStringLiteral("Input Error"));
        QVERIFY2(platform_->messages[0].text.contains(QStringLiteral("No such file or directory")),
                 qPrintable(platform_->messages[0].text));
        QCOMPARE(Names(), std::set<QByteArray>({name}));
        ::unlink((folder + name).constData());  // QTemporaryDir cannot remove it
        return;
    }
    QCOMPARE(ShownCaption(), QStringLiteral("Tessimor - ") + path);
    QCOMPARE(QFile::encodeName(Text("txtOutputFileName")), folder + output);
    Start();
    QVERIFY(platform_->messages.empty());
    QFile written(QFile::decodeName(folder + output));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("a b\r\n"));
    QCOMPARE(Names(), std::set<QByteArray>({name, output}));
}

void WindowHostileInputTest::inputsThatCannotBeReadAreReportedAndTheWindowKeepsItsText_data() {
    QTest::addColumn<QString>("path");  // in the temporary folder unless absolute
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder") << "folder.txt"
                              << "Is a directory";
    QTest::newRow("a device that never ends") << "/dev/zero"
                                              << "not a regular file";
    QTest::newRow("a file gone between the dialog and the read") << "gone.txt"
                                                                 << "No such file or directory";
    QTest::newRow("a file nobody may read") << "secret.txt"
                                            << "Permission denied";
}

void WindowHostileInputTest::inputsThatCannotBeReadAreReportedAndTheWindowKeepsItsText() {
    QFETCH(QString, path);
    QFETCH(QString, reason);
    if (path.startsWith(QLatin1Char('/'))) {
        // an outside file, used as it is
    } else if (path == QLatin1String("folder.txt")) {
        QVERIFY(QDir(folder_->path()).mkdir(path));
        path = folder_->filePath(path);
    } else {
        path = Write(path.toLatin1(), "a\r\nb\r\n");
    }
    const bool unreadable = path.endsWith(QLatin1String("secret.txt"));
    if (unreadable) {
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0) == 0);
    }
    Load(Write("before.txt", "x\r\ny\r\n"));  // an earlier load, so the window holds a text
    std::set<QByteArray> before = Names();
    before.erase("gone.txt");
    platform_->messages.clear();
    if (path.endsWith(QLatin1String("gone.txt"))) {
        platform_->afterChoice = [](const QString& chosen) { QFile::remove(chosen); };
    }
    if (unreadable && !GiveUpPrivileges()) {
        QSKIP("running as root, and the test cannot act as the user nobody");
    }
    Load(path);
    if (unreadable) {
        TakeBackPrivileges();
    }
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    const FakePlatform::Message& message = platform_->messages[0];
    QCOMPARE(message.title, QStringLiteral("Input Error"));
    QCOMPARE(message.icon, MessageIcon::Exclamation);
    QVERIFY2(message.text.section(QStringLiteral("\r\n"), 0, 0).contains(reason),
             qPrintable(message.text));
    QVERIFY2(message.text.endsWith(QStringLiteral("\r\nError Inputting ") + path +
                                   QStringLiteral("\r\n")),
             qPrintable(message.text));
    QCOMPARE(platform_->endProgramCalls, 0);
    QVERIFY(!window_->Busy());
    // The window keeps the text it held, ready for a run.
    QVERIFY(Find<QPushButton>("cmdStartTessimor")->isEnabled());
    QCOMPARE(window_->InputText(), std::string_view("x\r\ny\r\n"));
    QCOMPARE(Names(), before);
}

void WindowHostileInputTest::aLongLineReachedByALaterPreviewIsReported() {
    // 30 short lines, then one too long for a segment under the classic limits: a preview of
    // 20 single lines stops before it, one of 20 pairs reaches it.
    SetClassicLimits(true);
    SetText("txtQuorvalens", QStringLiteral("1"));
    Load(Write("long.txt", QByteArray("x\r\n").repeated(30) + QByteArray(40000, 'y') + "\r\n"));
    QVERIFY(platform_->messages.empty());
    auto* upDown = Find<UpDown>("updUpDownLines");
    upDown->Step(1);
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    QVERIFY2(platform_->messages[0].text.startsWith(
                 QStringLiteral("The preview cannot be shown:\r\n")) &&
                 platform_->messages[0].text.contains(QStringLiteral("32767")),
             qPrintable(platform_->messages[0].text));
    QCOMPARE(Find<ListBox>("lstInputText")->ListCount(), 0);
    QCOMPARE(Find<ListBox>("lstOutputText")->ListCount(), 0);
    QVERIFY(!window_->Busy());
    QCOMPARE(platform_->pointer, PointerShape::Default);
    QCOMPARE(platform_->endProgramCalls, 0);
    upDown->Step(-1);
    QCOMPARE(Find<ListBox>("lstOutputText")->ListCount(), 20);
    QCOMPARE(platform_->messages.size(), std::size_t{1});
}

void WindowHostileInputTest::outputsThatCannotBeWrittenStayAsTheyWere_data() {
    QTest::addColumn<QString>("output");  // in the temporary folder unless absolute
    QTest::addColumn<bool>("append");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("readOnly");      // out.txt may not be written
    QTest::addColumn<int>("fileSizeLimit");  // bytes, 0 for none
    QTest::newRow("in a missing folder")
        << "missing/out.txt" << false << "No such file or directory" << false << 0;
    QTest::newRow("in a folder that is a file")
        << "out.txt/out.txt" << false << "Not a directory" << false << 0;
    QTest::newRow("a folder") << "sub" << false << "Is a directory" << false << 0;
    // The window writes no device and no pipe: a pipe without a reader would hold it up.
    QTest::newRow("a device") << "/dev/full" << false << "it is a device, not a regular file"
                              << false << 0;
    QTest::newRow("appended to a device")
        << "/dev/full" << true << "it is a device, not a regular file" << false << 0;
    QTest::newRow("a full disk") << "out.txt" << false << "File too large" << false << 4096;
    QTest::newRow("appended on a full disk")
        << "out.txt" << true << "File too large" << false << 4096;
    QTest::newRow("a read-only file") << "out.txt" << false << "Permission denied" << true << 0;
    QTest::newRow("appended to a read-only file")
        << "out.txt" << true << "Permission denied" << true << 0;
}

void WindowHostileInputTest::outputsThatCannotBeWrittenStayAsTheyWere() {
    QFETCH(QString, output);
    QFETCH(bool, append);
    QFETCH(QString, reason);
    QFETCH(bool, readOnly);
    QFETCH(int, fileSizeLimit);
    Load(Write("list.txt", QByteArray("line\r\n").repeated(2000)));
    const QString old = Write("out.txt", "old\r\n");
    QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("sub")));
    if (readOnly) {
        QVERIFY(::chmod(QFile::encodeName(old).constData(), 0444) == 0);
    }
    if (!output.startsWith(QLatin1Char('/'))) {
        output = folder_->filePath(output);
    }
    SetText("txtOutputFileName", output);
    if (append) {
        Find<QAbstractButton>("chkAppendFile")->click();
    }
    const std::set<QByteArray> before = Names();
    if (fileSizeLimit > 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        limited.rlim_cur = static_cast<rlim_t>(fileSizeLimit);
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &limited) == 0);
        Start();
        ::setrlimit(RLIMIT_FSIZE, &saved);
    } else if (readOnly) {
        if (!GiveUpPrivileges()) {
            QSKIP("running as root, and the test cannot act as the user nobody");
        }
        Start();
        TakeBackPrivileges();
    } else {
        Start();
    }
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    const FakePlatform::Message& message = platform_->messages[0];
    QVERIFY2(message.text.contains(QLatin1Char('\'') + output + QStringLiteral("': ") + reason),
             qPrintable(message.text));
    QCOMPARE(message.icon, MessageIcon::Exclamation);
    QCOMPARE(platform_->endProgramCalls, 0);
    QCOMPARE(window_->TotalOut(), 0);
    QFile kept(old);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old\r\n"));
    QCOMPARE(Names(), before);  // nothing made, no temporary file left behind
    // The program goes on: the next run into a good file works.
    SetText("txtOutputFileName", folder_->filePath(QStringLiteral("good.txt")));
    Start();
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    QCOMPARE(QFileInfo(folder_->filePath(QStringLiteral("good.txt"))).size(), 1000 * 11);
}

}  // namespace tessimor

QTEST_MAIN(tessimor::WindowHostileInputTest)
#include "WindowHostileInputTest.moc"
