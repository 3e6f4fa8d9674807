/*
 * Picks a font family by checking a preference list against the installed families, falling back
 * to a system font, and always applies the requested point size. FixedPitch and SansSerif feed
 * their own lists into FirstInstalled and then set a style hint, plus fixed pitch or bold.
 */
#include "platform/StandInFonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace tessimor {
namespace {

// The first of `families` that is installed, or `fallback` at the given size.
QFont FirstInstalled(const QStringList& families, QFontDatabase::SystemFont fallback,
                     double points) {
    const QStringList installed = QFontDatabase::families();
    QFont font = QFontDatabase::systemFont(fallback);
    for (const QString& family : families) {
        // Families are matched without regard to case, and the order of the list is the order of
        // preference.
        if (installed.contains(family, Qt::CaseInsensitive)) {
            font = QFont(family);
            break;
        }
    }
    // The size is set after the choice, so a fallback system font is resized too.
    font.setPointSizeF(points);
    return font;
}

}  // namespace

QFont StandInFonts::FixedPitch(double points) {
    QFont font = FirstInstalled({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
                                QFontDatabase::FixedFont, points);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

QFont StandInFonts::SansSerif(double points, bool bold) {
    QFont font =
        FirstInstalled({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans Narrow"),
                        QStringLiteral("Liberation Sans")},
                       QFontDatabase::GeneralFont, points);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    return font;
}

}  // namespace tessimor
