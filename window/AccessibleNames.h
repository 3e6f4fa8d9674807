#pragma once

namespace tessimor {

struct WindowControls;

// What a screen reader says for the window's controls. A button or check box is named by its
// caption; every other control a user can reach is given a name here (and, where its tooltip
// does not already say it, a description), the counters a name that carries their figure.
class AccessibleNames {
  public:
    // Names the controls of `controls`.
    static void Apply(const WindowControls& controls);
};

}  // namespace tessimor
