#pragma once

#include <cstdint>

#include <QCoreApplication>
#include <QString>

#include "engine/base/EngineError.h"

class QWidget;

namespace tessimor {

class PlatformServices;

// The window's message boxes around a merge run: the question before a run on a file changed
// since it was loaded, and the report of a run that was stopped, failed or reached the cap of
// the classic limits; also the general form of a problem ("<what>:" and the engine's reason)
// and the hint that lifts the limits after a line too long. Every box is modal, with the
// exclamation icon unless said otherwise, under the program's title.
class RunMessages {
    Q_DECLARE_TR_FUNCTIONS(RunMessages)

  public:
    // The boxes are shown through `platform` over `window`; both must outlive this object.
    RunMessages(PlatformServices& platform, QWidget* window);

    // Asks "The input file <path> has changed since it was loaded. Load it again and merge
    // it?" (Yes is the default: Return loads the file again and merges it). True only for Yes.
    [[nodiscard]] bool AskLoadAgain(const QString& path) const;
    // A run was stopped: its output was left as it was before the run and the total is
    // unchanged, or, when `outputIntact` is false, the output could not be put back, for the
    // reason in `error`.
    void Stopped(bool outputIntact, const EngineError& error) const;
    // A run failed with `error`, or the run's options were refused before it began (a number
    // box out of range: nothing was merged; the output held by another run: its message alone).
    // Says the output was left as it was only when `outputIntact`.
    void Failed(const EngineError& error, bool outputIntact) const;
    // A run under the classic limits stopped at their cap of output lines, after taking
    // `linesIn` input lines; the rest of the input was not written.
    void StoppedAtCap(std::int64_t linesIn) const;
    // "<what>:" on a line of its own, then the engine's message of `error` as a sentence and
    // LimitsHint.
    void Problem(const QString& what, const EngineError& error) const;

    // After the message of a line too long, what lifts the limit (a sentence led by a space);
    // empty after any other message.
    [[nodiscard]] static QString LimitsHint(const EngineError& error);

  private:
    PlatformServices& platform_;
    QWidget* window_;
};

}  // namespace tessimor
