#include "engine/join/LineFeeder.h"

#include <new>

namespace tessimor {

bool LineFeeder::Allocate(std::size_t capacity) {
    carryCapacity_ = capacity;
    carry_.reset(new (std::nothrow) char[capacity + linecopy::kSlack]);
    return carry_ != nullptr;
}

bool LineFeeder::ResolveFrom(std::string_view text) {
    // The first line-end byte decides; everything before it is text either way.
    const std::size_t cr = text.find('\r');
    const std::size_t lf = text.substr(0, cr).find('\n');
    if (cr == std::string_view::npos && lf == std::string_view::npos) {
        return false;
    }
    Resolve(lf != std::string_view::npos ? LineEnds::Unix : LineEnds::Windows);
    return true;
}

}  // namespace tessimor
