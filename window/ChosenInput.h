#pragma once

#include <memory>
#include <string>

#include <QString>

#include "engine/base/Expected.h"
#include "engine/base/GroupBy.h"
#include "engine/input/LoadedText.h"
#include "engine/sys/SystemCalls.h"

namespace tessimor {

// An input file the user chose, opened as a loaded text of its own beside the one the window
// holds (which stays until the new one is known to be usable), with the output name proposed
// for it. Nothing of the file is read here.
struct ChosenInput {
    // Opens the file at `localPath` (the bytes the engine takes as a path) and, when it holds
    // data, proposes the output name for it, `lineCount` (the line count box's text) and `by`.
    // Returns the failure of opening the file or of proposing the name. An empty file is no
    // failure: then only `empty` is set.
    // The file is read through `calls` (tests pass calls that fail), which must outlive it.
    [[nodiscard]] static Expected<ChosenInput> Load(const std::string& localPath,
                                                    const QString& lineCount, GroupBy by,
                                                    SystemCalls& calls = RealSystemCalls());
    // The output name proposed for the input at `localPath` and the line count box's text
    // `lineCount` ("listMerge2.txt"), or under a grouping other than by lines for the input
    // alone ("listMerged.txt"); fails when the file name holds no "." or the count is too large.
    [[nodiscard]] static Expected<QString> OutputName(const std::string& localPath,
                                                      const QString& lineCount, GroupBy by);

    std::unique_ptr<LoadedText> text;  // set unless `empty`
    QString outputName;
    bool empty = false;
};

}  // namespace tessimor
