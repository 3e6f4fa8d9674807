#pragma once

#include <QString>

namespace tessimor {

// The About box's title: "About " and the product name.
QString AboutTitle();

// The About box's five lines from the version record, joined by CR (code 13):
// "Tessimor Ver 1.9  Build(30)", the platform line, the file description, the copyright and
// "Get updates at " with the web address.
QString AboutText();

}  // namespace tessimor
