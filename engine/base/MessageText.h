#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tessimor {

// The messages of the engine and of the batch command in the user's language, through gettext
// (message catalogue "tessimor-merge"). The English texts are the message ids: without a
// catalogue for the user's language (or under LANG=C) every message is the English one.
namespace message_text {

// The name of the message catalogue: tessimor-merge.mo in LC_MESSAGES of a language's folder.
inline constexpr const char* kDomain = "tessimor-merge";

// Tells gettext where the catalogues are: share/locale beside the program's bin folder
// (/usr/share/locale for /usr/bin/tessimor-merge; the build tree's share/locale for a program
// run from the build tree), or the installed folder when the program's own path is unknown.
// The caller has set the locale (setlocale) first. Never fails: without catalogues every
// message stays in English.
void BindCatalogue();

}  // namespace message_text

// `text` (an English message, marked for extraction) in the user's language; `text` itself
// when there is no translation. An empty text stays empty. The result lives as long as the
// program.
[[nodiscard]] const char* Gettext(const char* text);

// Marks `text` for extraction without translating it: for a table of texts translated later
// with Gettext.
constexpr const char* GettextNoop(const char* text) {
    return text;
}

// `pattern` with each "%1" to "%9" replaced by the argument of that number, in one pass (an
// argument that holds "%2" is not replaced again); "%%" is one "%". A number without an
// argument stays as it is.
[[nodiscard]] std::string FormatMessage(std::string_view pattern,
                                        std::initializer_list<std::string_view> arguments);

}  // namespace tessimor
