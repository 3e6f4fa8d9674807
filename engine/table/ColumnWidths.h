#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessimor {

// The measure of a table's columns, made over all of its rows before the first is written: for
// each column (the k-th piece of every row) the width of its widest piece, and whether every
// non-empty piece in it is a number (NumberScan). Eight bytes a column, whatever the rows.
class ColumnWidths {
  public:
    // Takes a piece of `width` columns (or bytes) in `column`; `number` says it is a number.
    // An empty piece (width 0, `number` false) leaves the column's kind as it was. Throws
    // std::bad_alloc when a new column cannot be kept.
    void Add(std::size_t column, std::uint64_t width, bool number) {
        if (column >= columns_.size()) {
            columns_.resize(column + 1, 0);
        }
        std::uint64_t& kept = columns_[column];
        if (width != 0 && !number) {
            kept |= kText;
        }
        if (width > (kept & ~kText)) {
            kept = (kept & kText) | width;
        }
    }
    // The widest piece of `column`: 0 for a column no row reaches.
    [[nodiscard]] std::uint64_t Width(std::size_t column) const {
        return column < columns_.size() ? columns_[column] & ~kText : 0;
    }
    // Whether `column` holds numbers (and empty pieces) alone: it is padded on the left.
    [[nodiscard]] bool Numeric(std::size_t column) const {
        return column < columns_.size() && (columns_[column] & kText) == 0;
    }
    [[nodiscard]] std::size_t Count() const { return columns_.size(); }
    // Takes every column of `other` (measured over rows of `n` pieces whose first row began at
    // its `turn`-th piece) as the column it is in the whole: the widest of the two, text when
    // either is. Throws std::bad_alloc as Add does.
    void TakeTurned(const ColumnWidths& other, std::size_t turn, std::size_t n) {
        for (std::size_t c = 0; c < other.columns_.size(); ++c) {
            const std::size_t column = (c + turn) % n;
            if (column >= columns_.size()) {
                columns_.resize(column + 1, 0);
            }
            const std::uint64_t theirs = other.columns_[c];
            std::uint64_t& kept = columns_[column];
            const std::uint64_t width = std::max(kept & ~kText, theirs & ~kText);
            kept = ((kept | theirs) & kText) | width;
        }
    }
    // Whether a piece of `bytes` bytes in `column` may change what Add keeps: in a column no
    // piece has reached, in one of numbers (unless empty), or longer than the widest so far
    // (its width is at most its bytes).
    [[nodiscard]] bool Matters(std::size_t column, std::uint64_t bytes) const {
        if (column >= columns_.size()) {
            return true;
        }
        const std::uint64_t kept = columns_[column];
        return bytes > (kept & ~kText) || ((kept & kText) == 0 && bytes != 0);
    }
    // Whether a number added to `column` keeps it one of numbers: it is new, or one of numbers.
    [[nodiscard]] bool MayBeNumeric(std::size_t column) const {
        return column >= columns_.size() || (columns_[column] & kText) == 0;
    }

  private:
    static constexpr std::uint64_t kText = std::uint64_t{1} << 63;
    std::vector<std::uint64_t> columns_;  // the width, with kText for a column of text
};

}  // namespace tessimor
