/*
 * Opens an input so it can be read twice. A non-empty regular file that LoadedInput reports as
 * Loaded is read both times from that loaded file. Anything else (standard input, other files, or
 * a file not loaded) gets a stream for the first pass and an InputSpool whose stream serves the
 * second. Second checks that the loaded file did not change in place before it hands out that
 * stream.
 */
#include "engine/table/TwiceReadInput.h"

#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/MessageText.h"

namespace tessimor {

Expected<TwiceReadInput> TwiceReadInput::Open(const std::string& input) {
    TwiceReadInput twice;
    twice.name_ = input;
    struct stat st {};
    // Only a named regular file with a size above zero tries loading; "-", empty files,
    // non-regular files and a failed stat go the stream-and-spool way.
    if (input != "-" && ::stat(input.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        LoadedInput::Outcome outcome{};
        Expected<LoadedInput> file = LoadedInput::Open(input, outcome);
        if (!file) {
            return file.error();
        }
        // Any outcome other than Loaded falls through to opening a plain stream.
        if (outcome == LoadedInput::Outcome::Loaded) {
            twice.file_.emplace(std::move(file).value());
            twice.first_.emplace(twice.file_->Stream());
            return twice;
        }
    }
    if (input == "-") {
        twice.first_.emplace(InputStream::FromDescriptor(STDIN_FILENO, Gettext("standard input")));
    } else {
        Expected<InputStream> opened = InputStream::Open(input);
        if (!opened) {
            return opened.error();
        }
        twice.first_.emplace(std::move(opened).value());
    }
    Expected<InputSpool> spool =
        InputSpool::Make(input == "-" ? Gettext("standard input") : "'" + input + "'");
    if (!spool) {
        return spool.error();
    }
    twice.spool_.emplace(std::move(spool).value());
    return twice;
}

Expected<InputStream*> TwiceReadInput::Second() {
    if (Status same = Unchanged(); !same) {
        return same.error();
    }
    // Each call replaces second_ in place, so a pointer from an earlier call then refers to the
    // new stream.
    second_.emplace(file_ ? file_->Stream() : spool_->Stream());
    return &*second_;
}

EngineError ChangedWhileReadTwiceError(const std::string& name) {
    return EngineError{
        EngineError::Kind::InputFailed,
        FormatMessage(Gettext("%1 changed while it was read to line up its columns"), {name}),
        name};
}

EngineError ChangedWhileFilledDownError(const std::string& name) {
    return EngineError{
        EngineError::Kind::InputFailed,
        FormatMessage(Gettext("%1 changed while it was read to fill its columns down"), {name}),
        name};
}

// A spooled input passes unchecked: only a loaded file is asked whether it changed in place.
Status TwiceReadInput::Unchanged() const {
    if (file_ && file_->ChangedInPlace()) {
        return ChangedWhileReadTwiceError(name_);
    }
    return {};
}

}  // namespace tessimor
