/*
 * Points gettext at a catalogue folder and looks messages up in the fixed domain. FormatMessage
 * then fills numbered placeholders into a pattern, translated or not. Translations appear only
 * after BindCatalogue has run; FormatMessage does not depend on gettext.
 */
#include "engine/base/MessageText.h"

#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#ifndef TESSIMOR_LOCALE_DIR
// Used when the build defines no catalogue folder of its own.
#define TESSIMOR_LOCALE_DIR "/usr/share/locale"
#endif

namespace tessimor {
namespace message_text {
namespace {

// The folder of the running program, from /proc/self/exe; empty when it cannot be read.
std::string ProgramFolder() {
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink neither ends the text with a NUL nor reports truncation. A result that fills the
    // whole buffer may be cut short, so it counts as unknown.
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        return {};
    }
    const std::string path(buffer.data(), static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    // For example, "/usr/bin/tessimor-merge" gives "/usr/bin", which BindCatalogue then turns into
    // "/usr/bin/../share/locale".
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

void BindCatalogue() {
    std::string folder = ProgramFolder();
    if (!folder.empty()) {
        folder += "/../share/locale";
    }
    // A missing or unreadable program path, or a folder that does not exist, falls back to the
    // built-in folder.
    if (folder.empty() || !IsFolder(folder)) {
        folder = TESSIMOR_LOCALE_DIR;
    }
    ::bindtextdomain(kDomain, folder.c_str());
}

}  // namespace message_text

const char* Gettext(const char* text) {
    // gettext("") is the catalogue's header, not an empty text.
    return text[0] == '\0' ? text : ::dgettext(message_text::kDomain, text);
}

std::string FormatMessage(std::string_view pattern,
                          std::initializer_list<std::string_view> arguments) {
    std::string message;
    message.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A '%' at the very end has no following character and is copied as it is.
        if (c == '%' && i + 1 < pattern.size()) {
            const char next = pattern[i + 1];
            if (next == '%') {
                message += '%';
                ++i;
                continue;
            }
            // Only one digit is read, so "%10" becomes the first argument followed by "0", and
            // "%0" is copied as text.
            if (next >= '1' && next <= '9') {
                const auto index = static_cast<std::size_t>(next - '1');
                // A number beyond the arguments given, for example "%3" with two arguments, falls
                // through and is copied literally.
                if (index < arguments.size()) {
                    message.append(*(arguments.begin() + index));
                    ++i;
                    continue;
                }
            }
        }
        message += c;
    }
    return message;
}

}  // namespace tessimor
