#pragma once

#include <optional>

#include <QString>

namespace tessimor {

class LifeCycleWindow;
class SettingsStore;

// The program's start-up and shut-down: the stored settings into the window and back.
class LifeCycle {
  public:
    // Start-up, before the window is first shown, in this order:
    //  1. the documents folder (DocumentsFolder, or FallbackDocumentsFolder when that fails);
    //  2. "Top", "Left", "Height", "Width" into the window; a place that would leave the
    //     title bar off every screen moved onto the nearest one; then "Maximized";
    //  3. the options of options::kAll into their controls, in that order (StoredSettings
    //     says what a bad value becomes);
    //  5. "Path" (default: the documents folder): the current drive, then the current folder;
    //  6. the dialog's start folder = the current folder;
    //  7-15. the working state reset (LifeCycleWindow::ResetWorkingState);
    //  16. the caption "Tessimor - <current folder>";
    //  17. the resize rules;
    //  18. the help file: the program's folder, "/", "Tessimor.hlp";
    //  19. the DateTime caption from the clock.
    // From step 5 on, a failing operation (a drive or folder that cannot be entered, a current
    // or program folder that cannot be read) makes the root folder current, and start-up goes
    // on with the next operation; the caption and the start folder then show the root.
    static void Startup(LifeCycleWindow& window, SettingsStore& store);

    // Shut-down, in this order: "Top", "Left", "Height", "Width", "Maximized" unless the
    // window is minimized (the stored geometry of the run before is then kept); "Path" = the
    // current folder (not written when the current folder cannot be read); the options of
    // options::kAll, in that order. Then the store is written out. Returns nothing when it was,
    // or the message that says which store could not be written and why. The caller ends the
    // program either way.
    [[nodiscard]] static std::optional<QString> Shutdown(LifeCycleWindow& window,
                                                         SettingsStore& store);
};

}  // namespace tessimor
