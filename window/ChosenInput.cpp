/*
 * Turns a path the user chose into a loaded text and a proposed output name. Load returns the
 * first failure, of opening or of naming. An empty file returns with `empty` set and no text or
 * name. OutputName picks the derivation by the grouping and converts the local bytes to a QString.
 */
#include "window/ChosenInput.h"

#include <utility>

#include "engine/input/LoadedInput.h"
#include "engine/output/DeriveOutputName.h"
#include "window/LocalText.h"

namespace tessimor {

Expected<ChosenInput> ChosenInput::Load(const std::string& localPath, const QString& lineCount,
                                        GroupBy by, SystemCalls& calls) {
    ChosenInput chosen;
    LoadedInput::Outcome outcome = LoadedInput::Outcome::Empty;
    Expected<LoadedInput> loaded = LoadedInput::Open(localPath, outcome, calls);
    if (!loaded) {
        return loaded.error();
    }
    if (outcome == LoadedInput::Outcome::Empty) {
        chosen.empty = true;
        return chosen;
    }
    // The text is held before the name is derived, so a naming failure drops it together with
    // `chosen`.
    chosen.text = std::make_unique<LoadedText>(std::move(loaded).value());
    Expected<QString> outputName = OutputName(localPath, lineCount, by);
    if (!outputName) {
        return outputName.error();
    }
    chosen.outputName = std::move(outputName).value();
    return chosen;
}

Expected<QString> ChosenInput::OutputName(const std::string& localPath, const QString& lineCount,
                                          GroupBy by) {
    // Only grouping by lines uses the count, passed as its Latin-1 bytes; any other grouping names
    // the output from the path alone.
    const Expected<std::string> name =
        by == GroupBy::Lines ? DeriveOutputName(localPath, lineCount.toLatin1().toStdString())
                             : DeriveMergedOutputName(localPath);
    if (!name) {
        return name.error();
    }
    return local_text::FromLocal(name.value());
}

}  // namespace tessimor
