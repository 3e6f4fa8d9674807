/*
 * Checks a built window's layout and returns the names or descriptions of what fails, so that an
 * empty result means the check passed. It covers captions too large for their controls, menu items
 * that lack an access key or share one with another item in the same menu, and named controls that
 * overlap within the same parent. All checks only read widget geometry, font metrics and texts.
 */
#include "tests/support/LayoutChecks.h"

#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionButton>

#include "platform/CheckBox.h"
#include "platform/UpDown.h"

namespace tessimor {

// Measures each caption with word wrap inside the room its control gives it; buttons, labels,
// group boxes and line edits each use their own rule.
QStringList CaptionsThatDoNotFit(const QWidget* window) {
    QStringList failed;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // The arrows inside an UpDown and captionless buttons have nothing to measure.
        if (qobject_cast<UpDown*>(button->parentWidget()) != nullptr || button->text().isEmpty()) {
            continue;  // the arrows, and the menu bar's overflow button, have no caption
        }
        const QFontMetrics metrics(button->font());
        QRect room = button->rect();
        if (qobject_cast<CheckBox*>(button) != nullptr) {
            QStyleOptionButton option;
            option.initFrom(button);
            const QRect indicator =
                button->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, button);
            // A check box's caption starts 4 pixels to the right of its indicator.
            room.setLeft(indicator.right() + 4);
        } else {
            room.adjust(4, 2, -4, -2);  // the button's own frame
        }
        const QRect needed =
            metrics.boundingRect(room, Qt::AlignLeft | Qt::TextWordWrap, button->text());
        // Buttons may be 2 pixels short in height; labels get no such slack.
        if (needed.width() > room.width() || needed.height() > room.height() + 2) {
            failed << button->objectName();
        }
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        const QRect room = label->contentsRect();
        const QRect needed =
            metrics.boundingRect(room, Qt::AlignLeft | Qt::TextWordWrap, label->text());
        if (needed.width() > room.width() || needed.height() > room.height()) {
            failed << label->objectName();
        }
    }
    for (QGroupBox* frame : window->findChildren<QGroupBox*>()) {
        // A group box title must leave at least 8 pixels of the frame's width; because the test is
        // >=, a title using exactly width minus 8 fails.
        if (QFontMetrics(frame->font()).horizontalAdvance(frame->title()) >= frame->width() - 8) {
            failed << frame->objectName();
        }
    }
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        // A line edit must be at least one line of its font high.
        if (QFontMetrics(box->font()).height() > box->height()) {
            failed << box->objectName();
        }
    }
    return failed;
}

namespace {

// The access key of a menu text, upper case; a null character for none ("&&" is an "&").
QChar AccessKey(const QString& text) {
    // Stopping before the last character ignores a trailing "&". For example, "Save &&As" has no
    // key, and "&File" gives 'F'.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1] == QLatin1Char('&')) {
                ++i;
                continue;
            }
            // Upper-casing makes "&f" and "&F" count as the same key.
            return text[i + 1].toUpper();
        }
    }
    return {};
}

void AddAccessKeyFaults(const QString& menu, const QList<QAction*>& items, QStringList& faults) {
    QHash<QChar, QString> taken;
    for (const QAction* item : items) {
        if (item->isSeparator()) {
            continue;
        }
        const QChar key = AccessKey(item->text());
        if (key.isNull()) {
            // Only items with an object name must have a key; unnamed items are skipped.
            if (!item->objectName().isEmpty()) {
                faults << QStringLiteral("%1: \"%2\" has no access key").arg(menu, item->text());
            }
            continue;
        }
        // A third item sharing a key is reported against the last text recorded for it, since
        // insert replaces the earlier entry.
        if (taken.contains(key)) {
            faults << QStringLiteral("%1: \"%2\" and \"%3\" share the access key %4")
                          .arg(menu, taken[key], item->text(), key);
        }
        taken.insert(key, item->text());
    }
}

}  // namespace

QStringList AccessKeyFaults(const QWidget* window) {
    QStringList faults;
    // The menu bar's top-level items form one group; every QMenu below the window is checked
    // separately under its object name.
    if (const auto* main = qobject_cast<const QMainWindow*>(window)) {
        AddAccessKeyFaults(QStringLiteral("menu bar"), main->menuBar()->actions(), faults);
    }
    for (const QMenu* menu : window->findChildren<QMenu*>()) {
        AddAccessKeyFaults(menu->objectName(), menu->actions(), faults);
    }
    return faults;
}

// Compares siblings only: the direct children of client, and those of each group box directly
// under it. Geometry is relative to the parent, so controls in different parents are never
// compared.
QSet<QString> OverlappingControls(const QWidget* client) {
    QSet<QString> pairs;
    QList<const QWidget*> parents{client};
    for (const QGroupBox* frame : client->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
        parents << frame;
    }
    for (const QWidget* parent : parents) {
        QList<QWidget*> controls;
        for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Hidden and unnamed children are left out.
            if (child->isVisibleTo(client) && !child->objectName().isEmpty()) {
                controls << child;
            }
        }
        for (qsizetype i = 0; i < controls.size(); ++i) {
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                if (controls[i]->geometry().intersects(controls[j]->geometry())) {
                    QString first = controls[i]->objectName();
                    QString second = controls[j]->objectName();
                    // Ordering the two names makes a pair give one "first|second" key whichever
                    // way it is found, and the set drops repeats.
                    if (second < first) {
                        std::swap(first, second);
                    }
                    pairs.insert(first + QLatin1Char('|') + second);
                }
            }
        }
    }
    return pairs;
}

}  // namespace tessimor
