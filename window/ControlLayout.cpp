#include "window/ControlLayout.h"

#include <algorithm>

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "platform/CheckBox.h"
#include "platform/CounterBox.h"
#include "platform/ListBox.h"
#include "platform/PathLabel.h"
#include "platform/RowGutter.h"
#include "platform/SingleClickButton.h"
#include "platform/StandInFonts.h"
#include "platform/UpDown.h"
#include "window/ControlLookup.h"
#include "window/ControlTable.h"

namespace tessimor {
namespace {

// A caption or tooltip of the control table in the user's language; one that is no text
// ("#", "128") has no translation and stays as it is.
QString Translated(const char* text) {
    return text[0] == '\0' ? QString() : QCoreApplication::translate("ControlTable", text);
}

}  // namespace

ControlLayout::ControlLayout(double zoom, TwipsScale scale) : zoom_(zoom), scale_(scale) {}

QFont ControlLayout::ClientFont() const {
    return StandInFonts::SansSerif(kSmallPoints * zoom_);
}

void ControlLayout::MakeControls(QWidget* client) const {
    for (const ControlRow& row : kControlTable) {
        QWidget* parent = (row.flags & kInTranslateFrame) != 0
                              ? ControlLookup::Find<QGroupBox>(client, "frmTranslate")
                              : client;
        (void)MakeControl(row, parent);
    }
}

void ControlLayout::PlaceControls(const QWidget* client) const {
    for (const ControlRow& row : kControlTable) {
        PlaceControl(row, ControlLookup::Find<QWidget>(client, row.name));
    }
}

QWidget* ControlLayout::MakeControl(const ControlRow& row, QWidget* parent) const {
    const QString caption = Translated(row.caption);
    const bool right = (row.flags & kRightAligned) != 0;
    QWidget* control = nullptr;
    switch (row.kind) {
        case ControlKind::TextBox: {
            auto* box = new QLineEdit(caption, parent);
            if (right) {
                box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            control = box;
            break;
        }
        case ControlKind::CounterBox:
            control = new CounterBox(caption, parent);
            break;
        case ControlKind::CheckBox:
            control = new CheckBox(caption, parent);
            break;
        case ControlKind::Button:
            control = (row.flags & kSingleClick) != 0 ? new SingleClickButton(caption, parent)
                                                      : new QPushButton(caption, parent);
            break;
        case ControlKind::ListBox: {
            auto* list = new ListBox(parent);
            if (!caption.isEmpty()) {
                list->AddItem(row.caption);
            }
            control = list;
            break;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(caption, parent);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
            control = label;
            break;
        }
        case ControlKind::RowGutter:
            control = new RowGutter(caption, parent);
            break;
        case ControlKind::PathLabel:
            control = new PathLabel(caption, parent);
            break;
        case ControlKind::Frame:
            control = new QGroupBox(caption, parent);
            break;
        case ControlKind::ProgressBar: {
            auto* bar = new QProgressBar(parent);
            bar->setRange(0, 100);
            bar->setValue(0);
            bar->setTextVisible(false);
            control = bar;
            break;
        }
        case ControlKind::UpDown:
            control = new UpDown(parent);
            break;
    }
    control->setObjectName(QString::fromLatin1(row.name));
    const QString tooltip = Translated(row.tooltip);
    if (auto* counter = qobject_cast<CounterBox*>(control)) {
        counter->SetDescribedToolTip(tooltip);
    } else {
        control->setToolTip(tooltip);
    }
    PlaceControl(row, control);
    if ((row.flags & kHidden) != 0) {
        control->hide();
    }
    return control;
}

void ControlLayout::PlaceControl(const ControlRow& row, QWidget* control) const {
    // Every control is given its font: a frame with a style sheet, or a class the desktop
    // theme gives a font of its own, would not take the client area's.
    if (row.font == ControlFont::StartButton) {
        control->setFont(StandInFonts::SansSerif(kStartButtonPoints * zoom_, true));
    } else if (row.font == ControlFont::FixedPitch) {
        control->setFont(StandInFonts::FixedPitch(kSmallPoints * zoom_));
    } else {
        control->setFont(StandInFonts::SansSerif(kSmallPoints * zoom_));
    }
    const QRect place = scale_.ToPixels(row.left, row.top, row.width, row.height);
    if (auto* counter = qobject_cast<CounterBox*>(control)) {
        counter->SetHomeGeometry(place);
    } else if (auto* gutter = qobject_cast<RowGutter*>(control)) {
        gutter->SetHomeGeometry(place);
    } else {
        control->setGeometry(place);
    }
    if ((row.flags & kFitCaptionHeight) != 0) {
        // The stand-in font is larger than the described one: the caption decides the height.
        control->resize(place.width(), std::max(place.height(), control->sizeHint().height()));
    }
}

}  // namespace tessimor
