/*
 * Runs the non-printing character translation over the loaded text while showing progress. The bar
 * is shown and painted before the work starts. The engine's callback sets the position through a
 * DeferredProgressBar and flushes it only when the RepaintThrottle says it is due. The bar is
 * hidden again whatever the outcome.
 */
#include "window/InputTranslation.h"

#include <cstdint>
#include <string>
#include <utility>

#include <QCoreApplication>
#include <QProgressBar>

#include "platform/DeferredProgressBar.h"
#include "platform/RepaintThrottle.h"

namespace tessimor {
namespace {

// Translation progress is reported every 100 characters; read the clock every 64 reports.
constexpr int kReportsPerClockRead = 64;

}  // namespace

Status InputTranslation::Translate(InputBuffer& text, const MergeOptions& options,
                                   QProgressBar* bar) {
    bar->setVisible(true);
    bar->setMaximum(static_cast<int>(text.size()));
    // repaint paints the bar now, before the translation runs within this same call.
    bar->repaint();
    DeferredProgressBar shown(bar);
    RepaintThrottle throttle(50, kReportsPerClockRead);
    auto progress = [&](std::int64_t position) {
        shown.Set(position);
        if (throttle.Due()) {
            shown.Flush();
        }
    };
    Status translated;
    // Bytes translates the buffer in place and keeps its length, while UTF-8 builds a new buffer.
    if (options.encoding == Encoding::Bytes) {
        TranslateNonPrinting(text.bytes(), options.translateChar, progress);
    } else if (Expected<InputBuffer> result =
                   TranslateNonPrintingUtf8(text.view(), options.translateCharUtf8, progress);
               !result) {
        translated = result.error();
    } else if (static_cast<std::int64_t>(result.value().size()) > kMaxInputLength) {
        translated =
            EngineError{EngineError::Kind::InputTooLarge,
                        QCoreApplication::translate("InputTranslation",
                                                    "the translated text would have %1 bytes, "
                                                    "more than the 2147483647 the window can hold")
                            .arg(result.value().size())
                            .toStdString(),
                        {}};
    } else {
        text = std::move(result).value();
    }
    // The last position is flushed whether or not the translation succeeded.
    shown.Flush();
    bar->setVisible(false);
    return translated;
}

}  // namespace tessimor
