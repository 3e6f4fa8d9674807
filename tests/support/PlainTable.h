#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/MergeOptions.h"

namespace tessimor {

// A table written out plainly, for the tests and the fuzz targets to hold the engine's against.

// The rows of `lines` in `n` columns filled top to bottom, then left to right: with L = qN + r
// lines the first r columns hold q + 1 lines and the others q; a row with fewer pieces ends.
inline std::vector<std::vector<std::string_view>> PlainDownRows(
    const std::vector<std::string_view>& lines, std::size_t n) {
    n = std::max<std::size_t>(n, 1);
    const std::size_t q = lines.size() / n;
    const std::size_t r = lines.size() % n;
    std::vector<std::size_t> starts;
    for (std::size_t c = 0, at = 0; c < n; at += q + (c < r ? 1 : 0), ++c) {
        starts.push_back(at);
    }
    std::vector<std::vector<std::string_view>> rows;
    for (std::size_t row = 0; row < q + (r != 0 ? 1 : 0); ++row) {
        rows.emplace_back();
        for (std::size_t c = 0; c < (row < q ? n : r); ++c) {
            rows.back().push_back(lines[starts[c] + row]);
        }
    }
    return rows;
}

// `rows` laid out as options say: with alignColumns each piece is padded with spaces to the
// widest piece of its column (at least W under padToWidth), on the left in a column whose every
// non-empty piece is a number, the last piece of a row not at all unless under padToWidth;
// without it each piece is padded to W alone. The separator goes between pieces (with
// spaceBetween), `lineEnd` after each row. `width` gives a piece's columns, `number` whether it
// is a number.
template <class Width, class Number>
std::string PlainLayout(const std::vector<std::vector<std::string_view>>& rows,
                        const MergeOptions& options, std::string_view lineEnd, Width width,
                        Number number) {
    const bool padAll = options.padToWidth && options.minWidth > 0;
    const std::uint64_t least = padAll ? static_cast<std::uint64_t>(options.minWidth) : 0;
    std::vector<std::uint64_t> widths;
    std::vector<bool> numeric;
    for (const auto& row : rows) {
        for (std::size_t k = 0; k < row.size(); ++k) {
            if (widths.size() <= k) {
                widths.push_back(0);
                numeric.push_back(true);
            }
            if (!options.alignColumns) {
                numeric[k] = false;  // each piece padded to W alone
                continue;
            }
            widths[k] = std::max<std::uint64_t>(widths[k], width(row[k]));
            numeric[k] = numeric[k] && (row[k].empty() || number(row[k]));
        }
    }
    const std::string separator = options.spaceBetween ? options.separator : "";
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t k = 0; k < row.size(); ++k) {
            const bool last = k + 1 == row.size();
            const std::uint64_t wide = std::max(least, widths[k]);
            const std::string spaces(wide - std::min<std::uint64_t>(wide, width(row[k])), ' ');
            if (numeric[k]) {
                out += padAll || !last || !row[k].empty() ? spaces : "";
                out += row[k];
            } else {
                out += row[k];
                out += padAll || !last ? spaces : "";
            }
            out += last ? lineEnd : std::string_view(separator);
        }
    }
    return out;
}

}  // namespace tessimor
