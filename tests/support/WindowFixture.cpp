/*
 * Implements the window test fixture: OpenWindow builds a temporary folder, a fake platform and a
 * started, shown frmTessimor over that platform, and CloseWindow tears them down in reverse order.
 * The helpers between them act on that window through controls found by object name, and on files
 * in the temporary folder.
 */
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "platform/ListBox.h"

namespace tessimor {

void WindowFixture::OpenWindow() {
    // Saved so CloseWindow can restore the current folder before the temporary folder is removed.
    startFolder_ = QDir::currentPath();
    folder_ =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tessimor-XXXXXX"));
    platform_ = std::make_unique<FakePlatform>();
    window_ = std::make_unique<frmTessimor>(*platform_);
    window_->Startup();
    window_->show();
}

QString WindowFixture::Write(const QString& name, const QByteArray& bytes) {
    const QString path = folder_->filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

QByteArray WindowFixture::Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WindowFixture::WaitForRun() {
    // Generous: a run under a sanitizer on a busy machine is slow, and a run that never ends
    // is a failure either way.
    QTRY_VERIFY_WITH_TIMEOUT(!window_->Running(), 120000);
}

void WindowFixture::SetClassicLimits(bool on) {
    auto* item = FindControl<QAction>(window_.get(), "mnuOptionsClassicLimits");
    // Triggers only on a change, since triggering a checkable action toggles it.
    if (item->isChecked() != on) {
        item->trigger();
    }
}

void WindowFixture::Load(const QString& path) {
    platform_->Choose(path);
    Find<QPushButton>("cmdInputFile")->click();
}

QStringList WindowFixture::Rows(const char* list) {
    const ListBox* box = Find<ListBox>(list);
    QStringList rows;
    for (int i = 0; i < box->ListCount(); ++i) {
        rows << QString::fromLatin1(box->Row(i));
    }
    return rows;
}

void WindowFixture::CloseWindow() {
    // The window, built on *platform_, is destroyed before the platform, and the current folder is
    // reset before the temporary folder is deleted.
    window_.reset();
    platform_.reset();
    QDir::setCurrent(startFolder_);
    folder_.reset();
}

}  // namespace tessimor
