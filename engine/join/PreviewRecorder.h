#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessimor {

// One input row of a preview: a line as it stands in the buffer, followed by `padding` spaces.
struct PreviewRow {
    std::string_view text;
    std::size_t padding = 0;

    std::string str() const { return std::string(text).append(padding, ' '); }
};

// The most bytes of an output row a preview keeps: far more than a list shows across.
inline constexpr std::size_t kPreviewRowBytes = 4096;

// The rows of a preview, in their order.
struct Preview {
    std::vector<PreviewRow> inputRows;  // each input line found, padded
    // Each complete group, joined: its first kPreviewRowBytes bytes when it is longer.
    std::vector<std::string> outputRows;
    std::vector<std::uint64_t> outputLengths;  // the whole length of each output row
};

// Records a preview's rows as the join makes them, or nothing when it records no preview.
class PreviewRecorder {
  public:
    void Into(Preview* preview) { preview_ = preview; }
    [[nodiscard]] bool On() const { return preview_ != nullptr; }

    // An input line as cut, and the spaces that pad it.
    void InputRow(std::string_view row, std::size_t padding) {
        preview_->inputRows.push_back(PreviewRow{row, padding});
    }
    // A complete output row of which the `kept` bytes at `row` are in the block and `cut` more
    // were counted only; at most kPreviewRowBytes of them are kept.
    void OutputRow(const char* row, std::size_t kept, std::uint64_t cut);

  private:
    Preview* preview_ = nullptr;
};

}  // namespace tessimor
