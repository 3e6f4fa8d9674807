// Any bytes as a box's text: TextToInt16 gives a 16-bit value or a reported failure, the same
// answer every time, and agrees with TextToNumber rounded halves to even.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/Expected.h"
#include "engine/text/TextToInt16.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tessimor::Expected<std::int16_t> first = tessimor::TextToInt16(text);
    const tessimor::Expected<std::int16_t> second = tessimor::TextToInt16(text);
    if (first.ok() != second.ok() || (first.ok() && first.value() != second.value())) {
        std::abort();
    }
    const std::optional<double> number = tessimor::TextToNumber(text);
    if (first.ok()) {
        if (!number || std::nearbyint(*number) != first.value()) {
            std::abort();
        }
    } else if (number && std::nearbyint(*number) >= -32768 && std::nearbyint(*number) <= 32767) {
        std::abort();  // a failure must mean the value is really out of range
    }
    return 0;
}
