#include "settings/DateTimeCaption.h"

namespace tessimor {
namespace {

// The first character of `format` (such as "M/d/yy") that is not a letter, a quote or a space,
// or `fallback`.
QChar SeparatorOf(const QString& format, QChar fallback) {
    for (const QChar c : format) {
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace()) {
            return c;
        }
    }
    return fallback;
}

}  // namespace

QString DateTimeCaption(const QDateTime& now, const QLocale& locale) {
    const QChar dateSeparator = SeparatorOf(locale.dateFormat(QLocale::ShortFormat), u'/');
    const QChar timeSeparator = SeparatorOf(locale.timeFormat(QLocale::ShortFormat), u':');
    const QDate date = now.date();
    const QTime time = now.time();
    return QStringLiteral("%1%2%3%2%4 %5%6%7")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(dateSeparator)
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(timeSeparator)
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

}  // namespace tessimor
