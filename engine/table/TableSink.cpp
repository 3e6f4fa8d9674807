#include "engine/table/TableSink.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/base/MessageText.h"
#include "engine/join/TableFrames.h"

namespace tessimor {
namespace {

// The output is handed on in blocks of about this size.
constexpr std::size_t kBlock = std::size_t{1} << 20;

// Whether every byte of `bytes` is ASCII: then its display columns are its bytes.
bool IsAscii(std::string_view bytes) {
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if ((word & 0x8080808080808080u) != 0) {
            return false;
        }
    }
    for (; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

TableSink::TableSink(ColumnWidths& widths, Encoding encoding, ReadWith readWith)
    : measure_(&widths), encoding_(encoding), readWith_(std::move(readWith)) {}

TableSink::TableSink(const ColumnWidths& widths, const MergeOptions& options, OutputSink& out,
                     ReadWith readWith)
    : widths_(&widths), out_(&out), encoding_(options.encoding), readWith_(std::move(readWith)) {
    if (options.spaceBetween) {
        separator_ = options.separator;
    }
    if (options.padToWidth && options.minWidth > 0) {
        leastWidth_ = static_cast<std::uint64_t>(options.minWidth);
        padAll_ = true;
    }
    held_.reserve(kBlock + 4096);
}

Status TableSink::Write(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    if (!known_) {
        frameEnd_ = FrameEnd(readWith_());
        known_ = true;
        holding_ = widths_ != nullptr && widths_->Numeric(0);
    }
    try {
        while (!bytes.empty()) {
            if (afterEnd_) {
                afterEnd_ = false;
                const bool last = bytes[0] == kRowEnds;
                bytes.remove_prefix(1);
                if (Status ended = EndPiece(last); !ended) {
                    return ended;
                }
                continue;
            }
            const void* hit = std::memchr(bytes.data(), frameEnd_, bytes.size());
            const std::size_t length =
                hit == nullptr
                    ? bytes.size()
                    : static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data());
            TakePiece(bytes.substr(0, length));
            if (out_ != nullptr && !holding_) {
                if (Status put = Put(bytes.substr(0, length)); !put) {
                    return put;
                }
            }
            if (hit == nullptr) {
                break;
            }
            bytes.remove_prefix(length + 1);
            afterEnd_ = true;
        }
    } catch (const std::bad_alloc&) {
        return EngineError{EngineError::Kind::OutOfMemory,
                           FormatMessage(Gettext("not enough memory to measure column %1"),
                                         {std::to_string(column_ + 1)}),
                           {}};
    }
    return {};
}

void TableSink::TakePiece(std::string_view bytes) {
    bytes_ += bytes.size();
    if (encoding_ == Encoding::Utf8) {
        // ASCII is counted by its bytes, with no decoding, while no sequence is held.
        if (!decoding_ && IsAscii(bytes)) {
            asciiColumns_ += bytes.size();
        } else {
            decoding_ = true;
            columns_.Add(bytes);
        }
    }
    if (measure_ != nullptr && number_.Possible()) {
        number_.Add(bytes);
    }
    if (holding_) {
        heldNumber_.append(bytes);
    }
}

Status TableSink::EndPiece(bool last) {
    const std::uint64_t seen = asciiColumns_ + (decoding_ ? columns_.Finish() : 0);
    asciiColumns_ = 0;
    decoding_ = false;
    const std::uint64_t width = encoding_ == Encoding::Utf8 ? seen : bytes_;
    bytes_ = 0;
    const bool number = number_.Finish();
    if (measure_ != nullptr) {
        measure_->Add(column_, width, number);
    } else {
        const std::uint64_t wide = std::max(leastWidth_, widths_->Width(column_));
        const std::uint64_t padding = wide > width ? wide - width : 0;
        if (holding_) {
            // A number is padded on its left, so that numbers line up at their right end; an
            // empty last piece gets no spaces.
            const bool pad = padAll_ || !last || !heldNumber_.empty();
            if (Status put = PutSpaces(pad ? padding : 0); !put) {
                return put;
            }
            if (Status put = Put(heldNumber_); !put) {
                return put;
            }
            heldNumber_.clear();
        } else if (padAll_ || !last) {
            if (Status put = PutSpaces(padding); !put) {
                return put;
            }
        }
        if (Status put =
                Put(last ? OutputLineEnd(frameEnd_ == '\n' ? LineEnds::Unix : LineEnds::Windows)
                         : std::string_view(separator_));
            !put) {
            return put;
        }
    }
    column_ = last ? 0 : column_ + 1;
    holding_ = widths_ != nullptr && widths_->Numeric(column_);
    return {};
}

Status TableSink::Put(std::string_view bytes) {
    held_.append(bytes);
    return held_.size() >= kBlock ? Spill() : Status{};
}

Status TableSink::PutSpaces(std::uint64_t count) {
    while (count != 0) {
        const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, kBlock));
        held_.append(piece, ' ');
        count -= piece;
        if (held_.size() >= kBlock) {
            if (Status spilled = Spill(); !spilled) {
                return spilled;
            }
        }
    }
    return {};
}

Status TableSink::Spill() {
    if (held_.empty() || out_ == nullptr) {
        return {};
    }
    Status written = out_->Write(held_);
    held_.clear();
    return written;
}

Status TableSink::Commit() {
    return Spill();
}

}  // namespace tessimor
