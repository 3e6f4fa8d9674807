#pragma once

class QWidget;

namespace tessimor {

// What a screen reader says for the window's controls. A button or check box is named by its
// caption; every other control a user can reach is given a name here (and, where its tooltip
// does not already say it, a description), the counters a name that carries their figure.
class AccessibleNames {
  public:
    // Names the controls of `window`, found by their object names. A control the window lacks
    // ends the program (a mistake in the table).
    static void Apply(QWidget* window);
};

}  // namespace tessimor
