// The window's start command against outputs it must not write: a file another run holds, a
// pipe or a device; and what the counters show after a run that failed.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "tests/support/FakePlatform.h"
#include "tests/support/RunLock.h"
#include "tests/support/WindowFixture.h"

namespace tessimor {

class WindowOutputIntegrityTest : public WindowFixture {
    Q_OBJECT

  private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void anOutputAnotherRunWritesIsReported_data();
    void anOutputAnotherRunWritesIsReported();
    void aPipeOrADeviceIsRefusedBeforeTheRun_data();
    void aPipeOrADeviceIsRefusedBeforeTheRun();
    void aFailedRunClearsItsCounters_data();
    void aFailedRunClearsItsCounters();

  private:
    // Creates or truncates `name` in the test folder and returns its path, so calls can nest
    // inside Load; a failed open or a short write stops the whole test program with qFatal rather
    // than failing one row.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = folder_->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }
    QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    // The path is handed to the fake platform before the click, so the input button's file request
    // gets it.
    void Load(const QString& path) {
        platform_->Choose(path);
        Find<QPushButton>("cmdInputFile")->click();
    }
    // Lists every entry of the test folder, hidden ones included, so that a refused run that
    // leaves any extra or temporary file behind changes the list.
    QStringList Names() {
        return QDir(folder_->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

void WindowOutputIntegrityTest::anOutputAnotherRunWritesIsReported_data() {
    QTest::addColumn<bool>("append");
    QTest::newRow("new mode") << false;
    QTest::newRow("append") << true;
}

void WindowOutputIntegrityTest::anOutputAnotherRunWritesIsReported() {
    QFETCH(bool, append);
    // Two CRLF lines, "a" and "b", which a run joins into the single output line "a b\r\n", as the
    // last comparison expects.
    Load(Write(QStringLiteral("list.txt"), "a\r\nb\r\n"));
    const QString out = Write(QStringLiteral("out.txt"), "old\r\n");
    SetText("txtOutputFileName", out);
    SetAppend(append);
    // A second descriptor on the output takes the run lock, so the window's Start finds the file
    // held.
    const int other = ::open(QFile::encodeName(out).constData(), O_WRONLY | O_CLOEXEC);
    QVERIFY(TakeRunLock(other) == 0);  // as another run holds it
    // Taken after the lock and before Start, so only what the refused run creates can differ.
    const QStringList before = Names();
    Start();
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    QCOMPARE(platform_->messages[0].text, out + QStringLiteral(" is being written by another run"));
    QCOMPARE(platform_->messages[0].icon, MessageIcon::Exclamation);
    QCOMPARE(Read(out), QByteArray("old\r\n"));
    QCOMPARE(Names(), before);
    QCOMPARE(window_->TotalOut(), 0);
    QVERIFY(Find<QPushButton>("cmdStartTessimor")->isEnabled());
    ::close(other);
    // With the descriptor closed, the same settings now run; the message count stays 1, so this
    // run adds no message.
    Start();
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    // Append keeps "old\r\n" ahead of the new line, while new mode replaces the file's contents.
    QCOMPARE(Read(out), append ? QByteArray("old\r\na b\r\n") : QByteArray("a b\r\n"));
}

void WindowOutputIntegrityTest::aPipeOrADeviceIsRefusedBeforeTheRun_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("append");
    QTest::addColumn<QString>("reason");
    const QString pipe = QStringLiteral("it is a named pipe, not a regular file");
    const QString device = QStringLiteral("it is a device, not a regular file");
    QTest::newRow("a pipe without a reader") << "pipe" << false << pipe;
    QTest::newRow("appended to a pipe without a reader") << "pipe" << true << pipe;
    QTest::newRow("a device") << "/dev/null" << false << device;
}

void WindowOutputIntegrityTest::aPipeOrADeviceIsRefusedBeforeTheRun() {
    QFETCH(QString, output);
    QFETCH(bool, append);
    QFETCH(QString, reason);
    // The pipe is made on every row, even the /dev/null row, where it goes unused.
    QVERIFY(::mkfifo(QFile::encodeName(folder_->filePath(QStringLiteral("pipe"))).constData(),
                     0644) == 0);
    Load(Write(QStringLiteral("list.txt"), "a\r\nb\r\n"));
    // Relative names such as "pipe" are resolved in the test folder, while an absolute path like
    // "/dev/null" is kept as given.
    if (!output.startsWith(QLatin1Char('/'))) {
        output = folder_->filePath(output);
    }
    SetText("txtOutputFileName", output);
    SetAppend(append);
    Start();  // returns: a pipe without a reader does not hold the window up
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    const QString text = platform_->messages[0].text;
    QVERIFY2(
        text.startsWith(QStringLiteral("The merge failed; the output file was left as it was")),
        qPrintable(text));
    // Checks the quoted path followed by ": " and the reason, e.g. "'/dev/null': it is a device,
    // not a regular file".
    QVERIFY2(text.contains(QLatin1Char('\'') + output + QStringLiteral("': ") + reason),
             qPrintable(text));
    QVERIFY(Find<QPushButton>("cmdStartTessimor")->isEnabled());
}

void WindowOutputIntegrityTest::aFailedRunClearsItsCounters_data() {
    QTest::addColumn<bool>("append");
    QTest::newRow("new mode") << false;
    QTest::newRow("append") << true;
}

// The figures of a run that failed describe no output: the counts go, and the total shows what
// it showed before, as the total did not change.
void WindowOutputIntegrityTest::aFailedRunClearsItsCounters() {
    QFETCH(bool, append);
    // 20000 lines joined two at a time give the 10000 output lines checked just below.
    Load(Write(QStringLiteral("list.txt"), QByteArray("line\r\n").repeated(20000)));
    SetText("txtOutputFileName", folder_->filePath(QStringLiteral("good.txt")));
    SetAppend(true);
    Start();
    QCOMPARE(Text("txtLinesOut"), QStringLiteral("10000"));
    QCOMPARE(Text("txtTotalLinesOut"), QStringLiteral("10000"));
    QCOMPARE(window_->TotalOut(), 10000);

    const QString bad = folder_->filePath(QStringLiteral("bad.txt"));
    SetText("txtOutputFileName", bad);
    SetAppend(append);
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    // The soft file size limit is lowered to 50000 bytes; the second run would write 10000 lines
    // of "line line\r\n", 11 bytes each or 110000 bytes, so a write fails partway through.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    limited.rlim_cur = 50000;
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &limited) == 0);
    // The saved limit is restored right after Start and before any check, because a failing
    // QCOMPARE returns at once and would otherwise leave the limit lowered for later tests.
    Start();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    QVERIFY2(platform_->messages[0].text.contains(QStringLiteral("File too large")),
             qPrintable(platform_->messages[0].text));
    QCOMPARE(Text("txtLinesIn"), QString());
    QCOMPARE(Text("txtLinesOut"), QString());
    QCOMPARE(Text("txtTotalLinesOut"), QStringLiteral("10000"));
    QCOMPARE(window_->TotalOut(), 10000);
    // In both modes the failed run leaves no bad.txt behind.
    QVERIFY(!QFile::exists(bad));
}

}  // namespace tessimor

QTEST_MAIN(tessimor::WindowOutputIntegrityTest)
#include "WindowOutputIntegrityTest.moc"
