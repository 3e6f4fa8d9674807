#include "platform/CommonDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "platform/PlatformServices.h"

namespace tessimor {

CommonDialog::CommonDialog(PlatformServices& platform, QWidget* parent)
    : platform_(platform), parent_(parent) {}

bool CommonDialog::ShowOpen() {
    const bool mustExist = (flags_ & kFileMustExist) != 0;
    // A dialog that may name a file that does not exist yet names a file to write: its button
    // says "Select", not "Open".
    const OpenFileRequest request{
        dialogTitle_, QtFilter(filter_), fileName_, initDir_, mustExist,
        //: The file dialog's accept button: a file to read
        mustExist ? QCoreApplication::translate("CommonDialog", "Open")
                  //: The file dialog's accept button: a file to write, which may not exist yet
                  : QCoreApplication::translate("CommonDialog", "Select")};
    const std::optional<QString> chosen = platform_.GetOpenFileName(parent_, request);
    if (!chosen) {
        return !cancelError_;
    }
    Confirm(*chosen);
    return true;
}

void CommonDialog::Confirm(const QString& path) {
    fileName_ = path;
    // The dialog never keeps the folder: the next one starts where this choice was made.
    QDir::setCurrent(QFileInfo(path).absolutePath());
}

void CommonDialog::ShowHelp() {
    platform_.ShowHelp(parent_, helpFile_, helpContext_, helpCommand_);
}

QString CommonDialog::QtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    if (parts.size() == 1) {
        return parts.first();
    }
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns =
            parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        const QString bracketed = QLatin1Char('(') + patterns + QLatin1Char(')');
        entries << (description.endsWith(bracketed) ? description
                                                    : description + QLatin1Char(' ') + bracketed);
    }
    return entries.join(QStringLiteral(";;"));
}

}  // namespace tessimor
