#pragma once

#include "settings/OptionValues.h"

namespace tessimor {

// The values the window starts with and leaves behind: its outer place and size in twips and
// every option. The defaults are those of a first start; the settings store reads and writes
// the geometry under the keys of keys::kGeometry and the options under those of options::kAll.
struct WindowSettings {
    double top = 105;
    double left = 105;
    double height = 6000;
    double width = 10000;
    bool maximized = false;
    OptionValues options;
};

}  // namespace tessimor
