#include "window/AccessibleNames.h"

#include <array>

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
    {"txtQuorvalens", "Lines joined into one output line", ""},
    {"txtMinWidth", "Minimum line width", ""},
    {"txtTranChar", "Replacement character", ""},
    {"txtOutputFileName", "Output file name", ""},
    {"lblInputFileName", "Input file", ""},
    {"lstInputText", "Input lines", "The first input lines, as the preview takes them"},
    {"lstOutputText", "Output lines preview", "The first output lines the run will write"},
    {"pbTranSpace", "Translation progress", ""},
    // The row numbers only repeat where each list row is.
    {"lblInputLineNum", "Row numbers", ""},
    {"lblOutputLineNum", "Row numbers", ""},
    {"updUpDownLines", "Line count arrows", ""},
}};

struct SpokenCounter {
    const char* name;
    const char* spoken;
    const char* label;  // the caption beside it
};

constexpr std::array<SpokenCounter, 3> kCounters{{
    {"txtLinesIn", "Lines In", "lblLinesIn"},
    {"txtLinesOut", "Lines Out", "lblLinesOut"},
    {"txtTotalLinesOut", "Total Out", "lblTotalLinesOut"},
}};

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
        widget->setAccessibleName(QString::fromLatin1(control.spoken));
        if (control.description[0] != '\0') {
            widget->setAccessibleDescription(QString::fromLatin1(control.description));
        }
    }
    for (const SpokenCounter& counter : kCounters) {
        auto* box = Named<CounterBox>(window, counter.name);
        box->SetSpokenName(QString::fromLatin1(counter.spoken));
        // The caption is the counter's label: a screen reader relates the two, and reads the
        // caption as the counter's, not as text of its own.
        Named<QLabel>(window, counter.label)->setBuddy(box);
    }
    auto* arrows = Named<UpDown>(window, "updUpDownLines");
    arrows->findChild<QWidget*>(QStringLiteral("up"))
        ->setAccessibleName(QStringLiteral("One line more"));
    arrows->findChild<QWidget*>(QStringLiteral("down"))
        ->setAccessibleName(QStringLiteral("One line fewer"));
}

}  // namespace tessimor
