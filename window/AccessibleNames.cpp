#include "window/AccessibleNames.h"

#include <array>

#include <QtGlobal>

#include <QCoreApplication>
#include <QLabel>
#include <QWidget>

#include "platform/CounterBox.h"
#include "platform/UpDown.h"

namespace tessimor {
namespace {

struct SpokenControl {
    const char* name;         // the control's object name
    const char* spoken;       // its accessible name
    const char* description;  // its accessible description; empty: its tooltip
};

constexpr std::array<SpokenControl, 11> kSpoken{{
    {"txtQuorvalens", QT_TRANSLATE_NOOP("AccessibleNames", "Lines joined into one output line"),
     ""},
    {"txtMinWidth", QT_TRANSLATE_NOOP("AccessibleNames", "Minimum line width"), ""},
    {"txtTranChar", QT_TRANSLATE_NOOP("AccessibleNames", "Replacement character"), ""},
    {"txtOutputFileName", QT_TRANSLATE_NOOP("AccessibleNames", "Output file name"), ""},
    // The path follows each load (PathLabel::SetPath).
    {"lblInputFileName", QT_TRANSLATE_NOOP("AccessibleNames", "Input file"),
     QT_TRANSLATE_NOOP("AccessibleNames", "No file loaded")},
    {"lstInputText", QT_TRANSLATE_NOOP("AccessibleNames", "Input lines"),
     QT_TRANSLATE_NOOP("AccessibleNames", "The first input lines, as the preview takes them")},
    {"lstOutputText", QT_TRANSLATE_NOOP("AccessibleNames", "Output lines preview"),
     QT_TRANSLATE_NOOP("AccessibleNames", "The first output lines the run will write")},
    {"pbTranSpace", QT_TRANSLATE_NOOP("AccessibleNames", "Translation progress"), ""},
    // The row numbers only repeat where each list row is.
    {"lblInputLineNum", QT_TRANSLATE_NOOP("AccessibleNames", "Row numbers"), ""},
    {"lblOutputLineNum", QT_TRANSLATE_NOOP("AccessibleNames", "Row numbers"), ""},
    {"updUpDownLines", QT_TRANSLATE_NOOP("AccessibleNames", "Line count arrows"), ""},
}};

struct SpokenCounter {
    const char* name;
    const char* spoken;
    const char* label;  // the caption beside it
};

constexpr std::array<SpokenCounter, 3> kCounters{{
    {"txtLinesIn", QT_TRANSLATE_NOOP("AccessibleNames", "Lines In"), "lblLinesIn"},
    {"txtLinesOut", QT_TRANSLATE_NOOP("AccessibleNames", "Lines Out"), "lblLinesOut"},
    {"txtTotalLinesOut", QT_TRANSLATE_NOOP("AccessibleNames", "Total Out"), "lblTotalLinesOut"},
}};

// A name or description of the tables above in the user's language.
QString Spoken(const char* text) {
    return QCoreApplication::translate("AccessibleNames", text);
}

template <class T>
T* Named(QWidget* window, const char* name) {
    T* control = window->findChild<T*>(QString::fromLatin1(name));
    if (control == nullptr) {
        qFatal("the window has no control %s to name", name);
    }
    return control;
}

}  // namespace

void AccessibleNames::Apply(QWidget* window) {
    for (const SpokenControl& control : kSpoken) {
        auto* widget = Named<QWidget>(window, control.name);
        widget->setAccessibleName(Spoken(control.spoken));
        if (control.description[0] != '\0') {
            widget->setAccessibleDescription(Spoken(control.description));
        }
    }
    for (const SpokenCounter& counter : kCounters) {
        auto* box = Named<CounterBox>(window, counter.name);
        box->SetSpokenName(Spoken(counter.spoken));
        // The caption is the counter's label: a screen reader relates the two, and reads the
        // caption as the counter's, not as text of its own.
        Named<QLabel>(window, counter.label)->setBuddy(box);
    }
    auto* arrows = Named<UpDown>(window, "updUpDownLines");
    arrows->findChild<QWidget*>(QStringLiteral("up"))
        ->setAccessibleName(QCoreApplication::translate("AccessibleNames", "One line more"));
    arrows->findChild<QWidget*>(QStringLiteral("down"))
        ->setAccessibleName(QCoreApplication::translate("AccessibleNames", "One line fewer"));
}

}  // namespace tessimor
