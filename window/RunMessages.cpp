/*
 * Turns the outcomes of a merge run into message boxes, shown through the platform services over
 * the window. Failed picks the wording by the error's kind. A busy output shows the engine's
 * message alone. A refused number box adds "Nothing was merged." Any other kind goes through
 * Problem, which appends LimitsHint. Engine messages pass through Sentence or FromLocal before
 * they are shown.
 */
#include "window/RunMessages.h"

#include "TessimorVersion.h"
#include "engine/base/EngineError.h"
#include "engine/base/MergeLimits.h"
#include "platform/PlatformServices.h"
#include "window/LocalText.h"

namespace tessimor {

using local_text::FromLocal;
using local_text::Sentence;

RunMessages::RunMessages(PlatformServices& platform, QWidget* window)
    : platform_(platform), window_(window) {}

bool RunMessages::AskLoadAgain(const QString& path) const {
    // The product name is the box's title.
    return platform_.AskYesNo(
        window_,
        tr("The input file %1 has changed since it was loaded. Load it again and merge it?")
            .arg(path),
        QString::fromLatin1(version::kProductName), true);
}

void RunMessages::Stopped(bool outputIntact, const EngineError& error) const {
    // The concatenation with the error's message lies inside the third operand only, so the error
    // is quoted just when the output could not be put back.
    platform_.MsgBox(window_,
                     outputIntact
                         ? tr("The merge was stopped. The output file was left as it was "
                              "before the merge, and the total is unchanged.")
                         : tr("The merge was stopped, but the output file could not be put "
                              "back as it was: ") +
                               Sentence(error.message) + QLatin1Char('.'),
                     MessageIcon::Exclamation);
}

void RunMessages::Failed(const EngineError& error, bool outputIntact) const {
    // A busy output is checked first, and its message is shown without Sentence or a closing
    // period.
    if (error.kind == EngineError::Kind::OutputBusy) {
        platform_.MsgBox(window_, FromLocal(error.message), MessageIcon::Exclamation);
        return;
    }
    if (error.kind == EngineError::Kind::NumberOutOfRange) {
        // A box the run refuses: nothing was opened or written.
        platform_.MsgBox(window_,
                         Sentence(error.message) + QStringLiteral(". ") + tr("Nothing was merged."),
                         MessageIcon::Exclamation);
        return;
    }
    // A SegmentTooLong failure with the output intact reads "The merge failed; the output file was
    // left as it was:", then the message with a period and the Classic Limits hint.
    Problem(outputIntact ? tr("The merge failed; the output file was left as it was")
                         : tr("The merge failed"),
            error);
}

void RunMessages::StoppedAtCap(std::int64_t linesIn) const {
    // kMaxOutputLines fills %1 and linesIn fills %2.
    platform_.MsgBox(window_,
                     tr("The output stopped at %1 lines: %2 input lines were taken, and the "
                        "rest of the input was not written. Turn off Options > Classic Limits "
                        "to merge every line.")
                         .arg(kMaxOutputLines)
                         .arg(linesIn),
                     MessageIcon::Exclamation);
}

void RunMessages::Problem(const QString& what, const EngineError& error) const {
    platform_.MsgBox(window_,
                     what + QStringLiteral(":\r\n") + Sentence(error.message) + QLatin1Char('.') +
                         LimitsHint(error),
                     MessageIcon::Exclamation);
}

QString RunMessages::LimitsHint(const EngineError& error) {
    // The leading space lets Problem append the hint straight after the message's period.
    return error.kind == EngineError::Kind::SegmentTooLong
               ? tr(" Turn off Options > Classic Limits to load lines of any length.")
               : QString();
}

}  // namespace tessimor
