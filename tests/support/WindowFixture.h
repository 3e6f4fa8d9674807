#pragma once

#include <memory>

#include <QAbstractButton>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "tests/support/FakePlatform.h"
#include "tests/support/FindControl.h"
#include "window/frmTessimor.h"

namespace tessimor {

// The base of the window's test classes: a real window started with the default settings on
// the fake platform, a temporary folder for the test's files, and lookups of controls by their
// object names. OpenWindow() goes in a test class's init(), CloseWindow() in its cleanup().
class WindowFixture : public QObject {
    Q_OBJECT

  protected:
    // Makes the temporary folder, the fake platform and the started, shown window.
    void OpenWindow();
    // Ends the window and returns to the folder the test started in.
    void CloseWindow();

    // The control named `name`; a missing control ends the test program.
    template <class T>
    T* Find(const char* name) {
        return FindControl<T>(window_.get(), name);
    }
    QString Text(const char* name) { return Find<QLineEdit>(name)->text(); }
    void SetText(const char* name, const QString& text) { Find<QLineEdit>(name)->setText(text); }
    // Clicks the start button and waits until the run it starts has ended.
    void Start() {
        Find<QPushButton>("cmdStartTessimor")->click();
        WaitForRun();
    }
    // Returns once no run is under way (the end of a run shown, its message included).
    void WaitForRun();
    // Checks or unchecks Options > Classic Limits (off on a first start).
    void SetClassicLimits(bool on);
    // Clicks Append when it is not already as `append` says.
    void SetAppend(bool append) {
        auto* box = Find<QAbstractButton>("chkAppendFile");
        if (box->isChecked() != append) {
            box->click();
        }
    }

    // Writes `bytes` to `name` in the temporary folder (making its folders) and returns its
    // path; a file that cannot be written ends the test program.
    QString Write(const QString& name, const QByteArray& bytes);
    // The bytes of the file at `path`, or "<missing>" when it cannot be read.
    static QByteArray Read(const QString& path);
    // Loads `path` through the Input File button, the dialog confirming it.
    void Load(const QString& path);
    // The rows of the list box `list`, as Latin-1 text.
    QStringList Rows(const char* list);

    QString startFolder_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<FakePlatform> platform_;
    std::unique_ptr<frmTessimor> window_;
};

}  // namespace tessimor
