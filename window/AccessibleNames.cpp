/*
 * Gives the window's controls the names and descriptions a screen reader speaks, from two constant
 * tables and one static call. The first table pairs a function that picks a widget out of
 * WindowControls with a name and an optional description. The second pairs member pointers to a
 * counter box and to its caption label. Apply walks both tables and translates each text as it
 * runs, so it must come after the controls are made. It then names the line count's two arrows.
 */
#include "window/AccessibleNames.h"

#include <array>

#include <QtGlobal>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QWidget>

#include "platform/CounterBox.h"
#include "platform/ListBox.h"
#include "platform/PathLabel.h"
#include "platform/RowGutter.h"
#include "platform/UpDown.h"
#include "window/WindowControls.h"

namespace tessimor {
namespace {

// The picker is a captureless lambda turned into a plain function pointer, so the table can stay
// constexpr while every row returns its control as a QWidget.
struct SpokenControl {
    QWidget* (*control)(const WindowControls&);
    const char* spoken;       // its accessible name
    const char* description;  // its accessible description; empty: its tooltip
};

// QT_TRANSLATE_NOOP only marks the texts for extraction; Spoken translates them. Both row number
// gutters share the name "Row numbers".
constexpr std::array<SpokenControl, 11> kSpoken{{
    {[](const WindowControls& c) -> QWidget* { return c.txtQuorvalens; },
     QT_TRANSLATE_NOOP("AccessibleNames", "Lines joined into one output line"), ""},
    {[](const WindowControls& c) -> QWidget* { return c.txtMinWidth; },
     QT_TRANSLATE_NOOP("AccessibleNames", "Minimum line width"), ""},
    {[](const WindowControls& c) -> QWidget* { return c.txtTranChar; },
     QT_TRANSLATE_NOOP("AccessibleNames", "Replacement character"), ""},
    {[](const WindowControls& c) -> QWidget* { return c.txtOutputFileName; },
     QT_TRANSLATE_NOOP("AccessibleNames", "Output file name"), ""},
    // The path follows each load (PathLabel::SetPath).
    {[](const WindowControls& c) -> QWidget* { return c.lblInputFileName; },
     QT_TRANSLATE_NOOP("AccessibleNames", "Input file"),
     QT_TRANSLATE_NOOP("AccessibleNames", "No file loaded")},
    {[](const WindowControls& c) -> QWidget* { return c.lstInputText; },
     QT_TRANSLATE_NOOP("AccessibleNames", "Input lines"),
     QT_TRANSLATE_NOOP("AccessibleNames", "The first input lines, as the preview takes them")},
    {[](const WindowControls& c) -> QWidget* { return c.lstOutputText; },
     QT_TRANSLATE_NOOP("AccessibleNames", "Output lines preview"),
     QT_TRANSLATE_NOOP("AccessibleNames", "The first output lines the run will write")},
    {[](const WindowControls& c) -> QWidget* { return c.pbTranSpace; },
     QT_TRANSLATE_NOOP("AccessibleNames", "Translation progress"), ""},
    // The row numbers only repeat where each list row is.
    {[](const WindowControls& c) -> QWidget* { return c.lblInputLineNum; },
     QT_TRANSLATE_NOOP("AccessibleNames", "Row numbers"), ""},
    {[](const WindowControls& c) -> QWidget* { return c.lblOutputLineNum; },
     QT_TRANSLATE_NOOP("AccessibleNames", "Row numbers"), ""},
    {[](const WindowControls& c) -> QWidget* { return c.updUpDownLines; },
     QT_TRANSLATE_NOOP("AccessibleNames", "Line count arrows"), ""},
}};

// Member pointers keep the exact types CounterBox and QLabel, which SetSpokenName and setBuddy
// need.
struct SpokenCounter {
    CounterBox* WindowControls::*box;
    const char* spoken;
    QLabel* WindowControls::*label;  // the caption beside it
};

constexpr std::array<SpokenCounter, 3> kCounters{{
    {&WindowControls::txtLinesIn, QT_TRANSLATE_NOOP("AccessibleNames", "Lines In"),
     &WindowControls::lblLinesIn},
    {&WindowControls::txtLinesOut, QT_TRANSLATE_NOOP("AccessibleNames", "Lines Out"),
     &WindowControls::lblLinesOut},
    {&WindowControls::txtTotalLinesOut, QT_TRANSLATE_NOOP("AccessibleNames", "Total Out"),
     &WindowControls::lblTotalLinesOut},
}};

// A name or description of the tables above in the user's language.
QString Spoken(const char* text) {
    // The context must equal the one the tables give QT_TRANSLATE_NOOP; with any other, no
    // translation is found and the English text is returned.
    return QCoreApplication::translate("AccessibleNames", text);
}

}  // namespace

void AccessibleNames::Apply(const WindowControls& controls) {
    for (const SpokenControl& control : kSpoken) {
        QWidget* widget = control.control(controls);
        widget->setAccessibleName(Spoken(control.spoken));
        // Only a non-empty description is set; an empty one leaves the widget's accessible
        // description as it was.
        if (control.description[0] != '\0') {
            widget->setAccessibleDescription(Spoken(control.description));
        }
    }
    for (const SpokenCounter& counter : kCounters) {
        // The member pointer is applied to `controls` to reach that window's own counter box.
        CounterBox* box = controls.*counter.box;
        box->SetSpokenName(Spoken(counter.spoken));
        // The caption is the counter's label: a screen reader relates the two, and reads the
        // caption as the counter's, not as text of its own.
        (controls.*counter.label)->setBuddy(box);
    }
    // The arrows are looked up by the object names "up" and "down" among the UpDown's children,
    // and their names are translated inline rather than from a table.
    UpDown* arrows = controls.updUpDownLines;
    arrows->findChild<QWidget*>(QStringLiteral("up"))
        ->setAccessibleName(QCoreApplication::translate("AccessibleNames", "One line more"));
    arrows->findChild<QWidget*>(QStringLiteral("down"))
        ->setAccessibleName(QCoreApplication::translate("AccessibleNames", "One line fewer"));
}

}  // namespace tessimor
