#pragma once

#include <functional>
#include <optional>

#include <QString>

class QEvent;
class QMimeData;
class QObject;

namespace tessimor {

// Drags of files over the window: one local regular file is accepted while the window can open
// a file, and opened once the drop is over; anything else with URLs is refused. Drags without
// URLs (text) are left to the control under them.
class FileDropFilter {
  public:
    // `window`, which owns this object, receives the deferred opening (dropped if the window
    // goes first); `canOpen` tells whether a file can be opened now, `open` opens one. The drop is
    // checked against `canOpen` again just before `open` is called.
    FileDropFilter(QObject* window, std::function<bool()> canOpen,
                   std::function<void(const QString&)> open);

    // The file a drop of `data` would open: exactly one URL, of a local regular file, while
    // `canOpen` says yes. Nothing otherwise (also for no data).
    std::optional<QString> DroppableFile(const QMimeData* data) const;
    // Accepts or refuses a drag event of files, and opens the file of an accepted drop later
    // from the event loop. Returns whether `event` is a drag event of files (then it is
    // handled); for any other event nothing happens.
    bool HandleFileDrag(QEvent* event);

  private:
    QObject* window_;
    std::function<bool()> canOpen_;
    std::function<void(const QString&)> open_;
};

}  // namespace tessimor
