/*
 * Converts engine bytes to Qt text and back through QFile's file-name codec.
 */
#include "window/LocalText.h"

#include <QByteArray>
#include <QFile>

namespace tessimor::local_text {

QString FromLocal(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

std::string ToLocal(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

QString Sentence(const std::string& message) {
    QString text = FromLocal(message);
    // An empty message stays empty; otherwise only its first UTF-16 unit is uppercased.
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    return text;
}

}  // namespace tessimor::local_text
