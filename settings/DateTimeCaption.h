#pragma once

#include <QDateTime>
#include <QLocale>

namespace tessimor {

// `now` as "mm/dd/yyyy hh:mm" (two-digit month and day, four-digit year, 24-hour hours and
// minutes), with the date and time separators of `locale`: the first character of its short
// date (time) format that is not a letter, a quote or a space; "/" (":") when there is none.
// For en_US "03/14/2026 09:05", for de_DE "03.14.2026 09:05".
QString DateTimeCaption(const QDateTime& now, const QLocale& locale = QLocale());

}  // namespace tessimor
