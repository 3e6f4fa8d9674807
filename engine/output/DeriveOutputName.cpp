#include "engine/output/DeriveOutputName.h"

#include <cmath>
#include <cstdio>

#include "engine/base/MessageText.h"
#include "engine/text/TextToInt16.h"

namespace tessimor {

namespace {

// Where the last "." of the file name in `path` is. Only the file's own name counts: a "." in a
// folder's name would put the output into another folder.
Expected<std::size_t> NameDot(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot < nameStart) {
        std::string message = FormatMessage(
            Gettext("cannot derive an output name from '%1': the file name has no \".\""), {path});
        return EngineError{EngineError::Kind::NoDotInPath, std::move(message), std::string(path)};
    }
    return dot;
}

}  // namespace

Expected<std::string> DeriveMergedOutputName(std::string_view path) {
    const Expected<std::size_t> dot = NameDot(path);
    if (!dot) {
        return dot.error();
    }
    std::string name(path.substr(0, dot.value()));
    name.append("Merged").append(path.substr(dot.value()));
    return name;
}

Expected<std::string> DeriveOutputName(std::string_view path, std::string_view countText) {
    const Expected<std::size_t> found = NameDot(path);
    if (!found) {
        return found.error();
    }
    const std::size_t dot = found.value();
    const std::optional<double> count = TextToNumber(countText);
    if (!count) {
        std::string message = FormatMessage(Gettext("the number \"%1\" is too large"), {countText});
        return EngineError{EngineError::Kind::NumberOutOfRange, std::move(message), {}};
    }
    double whole = std::nearbyint(*count);
    if (whole == 0) {
        whole = 0;  // no "-0"
    }
    // A double below 1e309 has at most 309 digits before the point.
    char digits[400];
    const int length = std::snprintf(digits, sizeof digits, "%.0f", whole);
    std::string name(path.substr(0, dot));
    name.append("Merge").append(digits, static_cast<std::size_t>(length)).append(path.substr(dot));
    return name;
}

}  // namespace tessimor
