// The window against odd inputs and outputs: a dangling link as the output with Append on, and
// a named pipe, a device or a socket as the input, none of which may freeze it.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "tests/support/FakePlatform.h"
#include "tests/support/WindowFixture.h"

namespace tessimor {

class WindowOutputSafetyTest : public WindowFixture {
    Q_OBJECT

  private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void aDanglingLinkWithAppendCreatesItsTarget_data();
    void aDanglingLinkWithAppendCreatesItsTarget();
    void aPipeADeviceOrASocketIsRefusedAsInput_data();
    void aPipeADeviceOrASocketIsRefusedAsInput();
};

void WindowOutputSafetyTest::aDanglingLinkWithAppendCreatesItsTarget_data() {
    QTest::addColumn<QString>("target");  // where the link points, from the temporary folder
    QTest::newRow("in the same folder") << "made.txt";
    QTest::newRow("in another folder") << "other/made.txt";
}

void WindowOutputSafetyTest::aDanglingLinkWithAppendCreatesItsTarget() {
    QFETCH(QString, target);
    // The "other" folder has to exist for the second row's target to be creatable.
    QVERIFY(QDir(folder_->path()).mkpath(QStringLiteral("other")));
    const QString link = folder_->filePath(QStringLiteral("link.txt"));
    // The link's text is relative, so it resolves against the link's own folder, where it points
    // at a file that does not yet exist.
    QVERIFY(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) ==
            0);
    Load(Write(QStringLiteral("list.txt"), "a\r\nb\r\nc\r\nd\r\n"));
    SetText("txtOutputFileName", link);
    SetAppend(true);
    Start();  // the run used to loop here for ever
    QVERIFY(platform_->messages.empty());
    // The four lines pair into two output lines.
    QCOMPARE(Read(folder_->filePath(target)), QByteArray("a b\r\nc d\r\n"));
    // The run writes through the link and does not replace the link with a regular file.
    QVERIFY(QFileInfo(link).isSymLink());
    Start();
    // The second run appends through the same link.
    QCOMPARE(Read(folder_->filePath(target)), QByteArray("a b\r\nc d\r\na b\r\nc d\r\n"));
    // Two runs of two lines each give the total of 4.
    QCOMPARE(Text("txtTotalLinesOut"), QStringLiteral("4"));
}

void WindowOutputSafetyTest::aPipeADeviceOrASocketIsRefusedAsInput_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a named pipe whose writer stays open")
        << "pipe"
        << "it is a named pipe, not a regular file";
    QTest::newRow("a named pipe without a writer") << "lonely pipe"
                                                   << "it is a named pipe, not a regular file";
    QTest::newRow("a device") << "/dev/zero"
                              << "it is a device, not a regular file";
    // A socket file gets the error text that open reports for it, not a "regular file" reason.
    QTest::newRow("a socket") << "socket"
                              << "No such device or address";
}

void WindowOutputSafetyTest::aPipeADeviceOrASocketIsRefusedAsInput() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // For the device row the kind is the path itself.
    QString path = kind;
    int writer = -1;
    int socket = -1;
    if (kind.contains(QLatin1String("pipe"))) {
        path = folder_->filePath(QStringLiteral("pipe.txt"));
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        if (kind == QLatin1String("pipe")) {
            // A writer that holds the pipe open and never writes: reading would wait for ever.
            const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
            // Opening a pipe write-only blocks until a reader exists; the nonblocking reader
            // opened just before lets this return, and once it is closed the writer alone keeps
            // the pipe open.
            writer = ::open(QFile::encodeName(path).constData(), O_WRONLY);
            QVERIFY(reader >= 0 && writer >= 0);
            ::close(reader);
        }
    } else if (kind == QLatin1String("socket")) {
        path = folder_->filePath(QStringLiteral("socket.txt"));
        socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // The name must leave room for the terminating zero byte, which the zero-initialised
        // address already holds.
        QVERIFY(static_cast<std::size_t>(name.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        // Binding creates the socket file at the path the window is then asked to load.
        QVERIFY(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    }
    Load(path);
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    const FakePlatform::Message& message = platform_->messages[0];
    QCOMPARE(message.title, QStringLiteral("Input Error"));
    QVERIFY2(message.text.startsWith(QStringLiteral("Cannot ")) && message.text.contains(reason),
             qPrintable(message.text));
    // A refused input leaves no text loaded and Start disabled.
    QCOMPARE(window_->InputLength(), 0);
    QVERIFY(!Find<QPushButton>("cmdStartTessimor")->isEnabled());
    // The writer and the socket exist only on their own rows, so each is closed only when it was
    // opened.
    if (writer >= 0) {
        ::close(writer);
    }
    if (socket >= 0) {
        ::close(socket);
    }
}

}  // namespace tessimor

QTEST_MAIN(tessimor::WindowOutputSafetyTest)
#include "WindowOutputSafetyTest.moc"
