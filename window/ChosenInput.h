#pragma once

#include <string>

#include <QString>

#include "engine/Engine.h"

namespace tessimor {

// An input file the user chose, read into a text of its own beside the one the window holds
// (which stays until the new one is known to be usable), with the output name proposed for it.
struct ChosenInput {
    // Reads the file at `localPath` (the bytes the engine takes as a path) and, when it holds
    // data, proposes the output name for it and `lineCount` (the line count box's text).
    // Returns the failure of reading the file or of proposing the name. An empty file is no
    // failure: then only `empty` is set.
    [[nodiscard]] static Expected<ChosenInput> Load(const std::string& localPath,
                                                    const QString& lineCount);
    // The output name proposed for the input at `localPath` and the line count box's text
    // `lineCount`; fails when the file name holds no "." or the count is too large.
    [[nodiscard]] static Expected<QString> OutputName(const std::string& localPath,
                                                      const QString& lineCount);

    InputBuffer text;
    QString outputName;
    bool empty = false;
};

}  // namespace tessimor
