#include "tests/support/WindowFixture.h"

#include <QDir>

namespace tessimor {

void WindowFixture::OpenWindow() {
    startFolder_ = QDir::currentPath();
    folder_ =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tessimor-XXXXXX"));
    platform_ = std::make_unique<FakePlatform>();
    window_ = std::make_unique<frmTessimor>(*platform_);
    window_->Startup();
    window_->show();
}

void WindowFixture::CloseWindow() {
    window_.reset();
    platform_.reset();
    QDir::setCurrent(startFolder_);
    folder_.reset();
}

}  // namespace tessimor
