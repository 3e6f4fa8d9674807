#include "tests/support/LayoutChecks.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>

#include "platform/CheckBox.h"
#include "platform/UpDown.h"

namespace tessimor {

QStringList CaptionsThatDoNotFit(const QWidget* window) {
    QStringList failed;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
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
            room.setLeft(indicator.right() + 4);
        } else {
            room.adjust(4, 2, -4, -2);  // the button's own frame
        }
        const QRect needed =
            metrics.boundingRect(room, Qt::AlignLeft | Qt::TextWordWrap, button->text());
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
        if (QFontMetrics(frame->font()).horizontalAdvance(frame->title()) >= frame->width() - 8) {
            failed << frame->objectName();
        }
    }
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (QFontMetrics(box->font()).height() > box->height()) {
            failed << box->objectName();
        }
    }
    return failed;
}

QSet<QString> OverlappingControls(const QWidget* client) {
    QSet<QString> pairs;
    QList<const QWidget*> parents{client};
    for (const QGroupBox* frame : client->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
        parents << frame;
    }
    for (const QWidget* parent : parents) {
        QList<QWidget*> controls;
        for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisibleTo(client) && !child->objectName().isEmpty()) {
                controls << child;
            }
        }
        for (qsizetype i = 0; i < controls.size(); ++i) {
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                if (controls[i]->geometry().intersects(controls[j]->geometry())) {
                    QString first = controls[i]->objectName();
                    QString second = controls[j]->objectName();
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
