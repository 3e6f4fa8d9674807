#include "engine/base/EngineError.h"

#include <array>
#include <utility>

#include "engine/base/MessageText.h"

namespace tessimor {
namespace {

// The message of each file action as one sentence, so that a language can put the path and
// the action where its grammar wants them: %1 is the path, %2 the reason.
constexpr std::array<std::pair<std::string_view, const char*>, 13> kFileMessages{{
    {"open", GettextNoop("cannot open '%1': %2")},
    {"read", GettextNoop("cannot read '%1': %2")},
    {"write", GettextNoop("cannot write '%1': %2")},
    {"close", GettextNoop("cannot close '%1': %2")},
    {"create", GettextNoop("cannot create '%1': %2")},
    {"lock", GettextNoop("cannot lock '%1': %2")},
    {"sync", GettextNoop("cannot sync '%1': %2")},
    {"replace", GettextNoop("cannot replace '%1': %2")},
    {"sync the folder of", GettextNoop("cannot sync the folder of '%1': %2")},
    {"copy the attributes of", GettextNoop("cannot copy the attributes of '%1': %2")},
    {"copy the access list of", GettextNoop("cannot copy the access list of '%1': %2")},
    {"set the owner of", GettextNoop("cannot set the owner of '%1': %2")},
    {"set the permissions of", GettextNoop("cannot set the permissions of '%1': %2")},
}};

}  // namespace

EngineError FileError(EngineError::Kind kind, std::string_view action, std::string path,
                      std::string_view reason) {
    for (const auto& [known, pattern] : kFileMessages) {
        if (known == action) {
            std::string message = FormatMessage(Gettext(pattern), {path, reason});
            return EngineError{kind, std::move(message), std::move(path)};
        }
    }
    // An action without a sentence of its own (none today) is still a complete message.
    std::string message = "cannot ";
    message.append(action).append(" '").append(path).append("': ").append(reason);
    return EngineError{kind, std::move(message), std::move(path)};
}

}  // namespace tessimor
