#pragma once

#include <QString>

namespace tessimor {

// The values the window starts with and leaves behind: its outer place and size in twips and
// every option. The defaults are those of a first start; the settings store reads and writes
// these fields under keys named like them.
struct WindowSettings {
    double top = 105;
    double left = 105;
    double height = 6000;
    double width = 10000;
    bool maximized = false;
    QString txtQuorvalens = QStringLiteral("2");
    int chkSpacePad = 1;
    int chkMinWidth = 0;
    QString txtMinWidth = QStringLiteral("128");
    int chkAppendFile = 0;
    int chkTranTo = 0;
    int chkTranSpace = 0;
    QString txtTranChar = QStringLiteral("#");
};

}  // namespace tessimor
