#pragma once

#include <QString>

#include "settings/WindowSettings.h"

namespace tessimor {

// The window as start-up and shut-down use it. None of these operations fails.
class LifeCycleWindow {
  public:
    virtual ~LifeCycleWindow() = default;

    // The outer place and size in twips. Setting the height or the width applies the resize
    // rules; setting the top or the left does not.
    virtual void SetWindowTop(double twips) = 0;
    virtual void SetWindowLeft(double twips) = 0;
    virtual void SetWindowHeight(double twips) = 0;
    virtual void SetWindowWidth(double twips) = 0;
    // True while the window is minimized.
    virtual bool WindowMinimized() const = 0;
    // True while the window is maximized; setting it before the window is first shown makes
    // it open maximized.
    virtual bool WindowMaximized() const = 0;
    virtual void SetWindowMaximized(bool maximized) = 0;
    // Moves the window onto the nearest screen when its title bar would lie on none of them,
    // keeping its size; a window that can be grabbed on any screen stays where it is.
    virtual void KeepOnScreen() = 0;

    // Puts the options of `settings` into their controls, in the order of options::kAll,
    // raising the controls' handlers; the geometry of `settings` is not used.
    virtual void ApplyOptions(const WindowSettings& settings) = 0;
    // The place, size and options as they stand.
    virtual WindowSettings CurrentSettings() const = 0;

    // The open dialog's start folder.
    virtual void SetDialogStartFolder(const QString& folder) = 0;
    // The state of a fresh start, in this order: "OutputFileName" as the output name; the
    // width box, the total and the translation controls shown as their check boxes say; the
    // total 0; nothing loaded, both lists empty; the start button disabled; the busy flag
    // clear; the progress bar hidden.
    virtual void ResetWorkingState() = 0;
    // The caption "Tessimor - <folder>".
    virtual void SetFolderCaption(const QString& folder) = 0;
    // Keeps the window within its limits and fits the lists to it.
    virtual void ApplyResizeRules() = 0;
    // The help file the help commands open.
    virtual void SetHelpFile(const QString& path) = 0;
    // The caption of the DateTime item of the menu bar.
    virtual void SetDateTimeCaption(const QString& caption) = 0;
};

}  // namespace tessimor
