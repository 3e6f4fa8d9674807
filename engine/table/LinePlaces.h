#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessimor {

// Where every K-th line of a text begins (lines 0, K, 2K ...), K growing so that the places
// stay within 8 MiB: when they fill it, every second place goes and K doubles. A cursor that
// wants line i starts at the place before it and passes over at most K - 1 lines.
class LinePlaces {
  public:
    // Line `line` (0-based; each line once, in order) begins at byte `offset`. Throws
    // std::bad_alloc when the place cannot be kept.
    void Begins(std::int64_t line, std::uint64_t offset) {
        if (static_cast<std::uint64_t>(line) % every_ != 0) {
            return;
        }
        if (places_.size() == kMostPlaces) {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < places_.size(); i += 2) {
                places_[kept++] = places_[i];
            }
            places_.resize(kept);
            every_ *= 2;
            if (static_cast<std::uint64_t>(line) % every_ != 0) {
                return;
            }
        }
        places_.push_back(offset);
    }
    // The K of the places.
    [[nodiscard]] std::uint64_t Every() const { return every_; }
    // The first line at or before `line` whose place is kept, and that place. Only for a line
    // whose beginning was given.
    [[nodiscard]] std::int64_t PlacedLine(std::int64_t line) const {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(line) / every_ * every_);
    }
    [[nodiscard]] std::uint64_t PlaceOf(std::int64_t placedLine) const {
        return places_[static_cast<std::size_t>(static_cast<std::uint64_t>(placedLine) / every_)];
    }

  private:
    static constexpr std::size_t kMostPlaces = (std::size_t{8} << 20) / sizeof(std::uint64_t);
    std::uint64_t every_ = 64;
    std::vector<std::uint64_t> places_;
};

}  // namespace tessimor
