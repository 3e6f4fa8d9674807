/*
 * Builds a file failure whose message reads "cannot <action> '<path>': <reason>" and which keeps
 * the path.
 */
#include "engine/EngineError.h"

namespace tessimor {

EngineError FileError(EngineError::Kind kind, std::string_view action, std::string path,
                      std::string_view reason) {
    std::string message = "cannot ";
    message.append(action).append(" '").append(path).append("': ").append(reason);
    return EngineError{kind, std::move(message), std::move(path)};
}

}  // namespace tessimor
