/*
 * Parses the help text file into a map from context number to topic, which Find and First then
 * read. Each Load first drops every topic it held, so the pointers that Find and First return
 * belong to the last Load.
 */
#include "help/HelpFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace tessimor {

bool HelpFile::Load(const QString& path, QString* error) {
    topics_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QCoreApplication::translate("HelpFile", "Cannot open the help file %1:\n%2.")
                     .arg(QFile::decodeName(QFile::encodeName(path)), file.errorString());
        return false;
    }
    // A heading line is "@topic", spaces, the digits of the context and then the title; any other
    // line is body text.
    static const QRegularExpression heading(QStringLiteral("^@topic\\s+(\\d+)\\s+(.*)$"));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    Topic* current = nullptr;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QRegularExpressionMatch match = heading.match(line);
        if (match.hasMatch()) {
            // A context number that appears twice reuses its topic: the later title replaces the
            // earlier one, and the second body is appended to the first.
            current = &topics_[match.captured(1).toInt()];
            current->title = match.captured(2).trimmed();
        } else if (current != nullptr) {
            current->html += line + QLatin1Char('\n');
        }
    }
    if (topics_.isEmpty()) {
        *error = QCoreApplication::translate("HelpFile", "The help file %1 holds no help topics.")
                     .arg(path);
        return false;
    }
    return true;
}

const HelpFile::Topic* HelpFile::Find(int context) const {
    const auto it = topics_.constFind(context);
    return it == topics_.constEnd() ? nullptr : &it.value();
}

const HelpFile::Topic* HelpFile::First() const {
    return topics_.isEmpty() ? nullptr : &topics_.constBegin().value();
}

}  // namespace tessimor
