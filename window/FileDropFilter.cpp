#include "window/FileDropFilter.h"

#include <utility>

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace tessimor {

FileDropFilter::FileDropFilter(QObject* window, std::function<bool()> canOpen,
                               std::function<void(const QString&)> open)
    : window_(window), canOpen_(std::move(canOpen)), open_(std::move(open)) {}

std::optional<QString> FileDropFilter::DroppableFile(const QMimeData* data) const {
    if (data == nullptr || !canOpen_()) {
        return std::nullopt;
    }
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) {
        return std::nullopt;
    }
    const QFileInfo file(urls.front().toLocalFile());
    if (!file.isFile()) {
        return std::nullopt;
    }
    return file.absoluteFilePath();
}

bool FileDropFilter::HandleFileDrag(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return false;
    }
    auto* drag = static_cast<QDropEvent*>(event);
    if (!drag->mimeData()->hasUrls()) {
        return false;  // a drag of text goes to the text box under it
    }
    const std::optional<QString> path = DroppableFile(drag->mimeData());
    // The file is only read: a copy is all the drop ever takes.
    if (!path || (drag->possibleActions() & Qt::CopyAction) == 0) {
        drag->ignore();
        return true;
    }
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    if (type == QEvent::Drop) {
        // Opened once the drop is over, so the program the file came from is not kept waiting
        // while the file loads or a message is shown.
        QMetaObject::invokeMethod(
            window_,
            [this, file = *path] {
                if (canOpen_()) {
                    open_(file);
                }
            },
            Qt::QueuedConnection);
    }
    return true;
}

}  // namespace tessimor
