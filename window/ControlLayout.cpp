#include "window/ControlLayout.h"

#include <algorithm>
#include <vector>

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "platform/CheckBox.h"
#include "platform/CounterBox.h"
#include "platform/ListBox.h"
#include "platform/NumberBoxFit.h"
#include "platform/PathLabel.h"
#include "platform/RowGutter.h"
#include "platform/SingleClickButton.h"
#include "platform/StandInFonts.h"
#include "platform/UpDown.h"
#include "window/ControlLookup.h"
#include "window/ControlTable.h"
#include "window/WindowControls.h"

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

WindowControls ControlLayout::MakeControls(QWidget* client) const {
    for (const ControlRow& row : kControlTable) {
        QWidget* parent = (row.flags & kInTranslateFrame) != 0
                              ? ControlLookup::Find<QGroupBox>(client, "frmTranslate")
                              : client;
        (void)MakeControl(row, parent);
    }
    return Bind(client);
}

WindowControls ControlLayout::Bind(const QWidget* client) {
    WindowControls c;
    auto find = [client]<class T>(T*& member, const char* name) {
        member = ControlLookup::Find<T>(client, name);
    };
    find(c.txtTranChar, "txtTranChar");
    find(c.chkTranSpace, "chkTranSpace");
    find(c.cmdExit, "cmdExit");
    find(c.cmdHelp, "cmdHelp");
    find(c.cmdStartTessimor, "cmdStartTessimor");
    find(c.chkSpacePad, "chkSpacePad");
    find(c.chkMinWidth, "chkMinWidth");
    find(c.txtMinWidth, "txtMinWidth");
    find(c.chkTranTo, "chkTranTo");
    find(c.lstOutputText, "lstOutputText");
    find(c.lstInputText, "lstInputText");
    find(c.txtTotalLinesOut, "txtTotalLinesOut");
    find(c.cmdOutputFile, "cmdOutputFile");
    find(c.txtLinesIn, "txtLinesIn");
    find(c.txtLinesOut, "txtLinesOut");
    find(c.chkAppendFile, "chkAppendFile");
    find(c.txtOutputFileName, "txtOutputFileName");
    find(c.txtQuorvalens, "txtQuorvalens");
    find(c.cmdInputFile, "cmdInputFile");
    find(c.updUpDownLines, "updUpDownLines");
    find(c.frmTranslate, "frmTranslate");
    find(c.lblTranChar, "lblTranChar");
    find(c.frmMinWidth, "frmMinWidth");
    find(c.pbTranSpace, "pbTranSpace");
    find(c.frmQuorvalen, "frmQuorvalen");
    find(c.lblTotalLinesOut, "lblTotalLinesOut");
    find(c.lblLinesOut, "lblLinesOut");
    find(c.lblLinesIn, "lblLinesIn");
    find(c.lblOutputLineNum, "lblOutputLineNum");
    find(c.lblInputLineNum, "lblInputLineNum");
    find(c.lblInputFileName, "lblInputFileName");
    find(c.lblGrouping, "lblGrouping");
    return c;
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
        case ControlKind::ElidedLabel: {
            auto* label = new PathLabel(caption, parent);
            label->SetElideMode(Qt::ElideRight);
            control = label;
            break;
        }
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

void ControlLayout::RelateControls(const WindowControls& c) {
    c.updUpDownLines->SetBuddy(c.txtQuorvalens);
    c.updUpDownLines->SetRange(1, 99);

    // The numbers typed into the number boxes show whole once the focus moves on.
    for (QLineEdit* box : {c.txtQuorvalens, c.txtMinWidth}) {
        NumberBoxFit::Attach(box);
    }

    // The row numbers follow the rows of the list beside them.
    c.lblInputLineNum->SetList(c.lstInputText);
    c.lblOutputLineNum->SetList(c.lstOutputText);

    // The frames are drawn behind the option controls within them, with the caption set into
    // their top line.
    for (QGroupBox* frame : {c.frmTranslate, c.frmMinWidth, c.frmQuorvalen}) {
        frame->setStyleSheet(
            QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: 1ex; }"
                           "QGroupBox::title { subcontrol-origin: margin; left: 6px;"
                           " padding: 0px 2px; }"));
        frame->lower();
    }
    // "Tran to" reaches under the "Space" box and the character box: they lie above it, so
    // a click on what is seen goes to what is seen.
    for (const ControlRow& row : kControlTable) {
        if ((row.flags & kAboveTranToBox) != 0) {
            ControlLookup::Find<QWidget>(c.chkTranTo->parentWidget(), row.name)->raise();
        }
    }
}

void ControlLayout::SetTabCycle(QWidget* client, const WindowControls& c) {
    // Reading order: left to right, top to bottom. The line count's arrows step it from its
    // box with the Up and Down keys; they take no focus of their own.
    const std::vector<QWidget*> tabStops = {
        c.txtQuorvalens, c.chkSpacePad,       c.chkMinWidth,   c.txtMinWidth,
        c.chkTranTo,     c.chkTranSpace,      c.txtTranChar,   c.cmdStartTessimor,
        c.cmdHelp,       c.cmdExit,           c.cmdInputFile,  c.lstInputText,
        c.cmdOutputFile, c.txtOutputFileName, c.chkAppendFile, c.lstOutputText};
    for (QWidget* child : client->findChildren<QWidget*>()) {
        if (child->focusPolicy() != Qt::NoFocus) {
            child->setFocusPolicy(Qt::ClickFocus);  // the counters: selected with the mouse
        }
    }
    for (QWidget* stop : tabStops) {
        stop->setFocusPolicy(Qt::StrongFocus);
    }
    // Return presses the button that has the focus, as Space does.
    for (QPushButton* button : client->findChildren<QPushButton*>()) {
        button->setAutoDefault(true);
    }
    for (std::size_t i = 0; i + 1 < tabStops.size(); ++i) {
        QWidget::setTabOrder(tabStops[i], tabStops[i + 1]);
    }
}

}  // namespace tessimor
