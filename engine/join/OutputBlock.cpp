#include "engine/join/OutputBlock.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "engine/base/MergeLimits.h"
#include "engine/base/MessageText.h"
#include "engine/join/LineCopy.h"
#include "engine/join/PreviewRecorder.h"
#include "engine/table/InputSpool.h"

namespace tessimor {
namespace {

// The longest output line a WholeLines block holds in memory until it is complete; the rest of
// a longer one waits in a temporary file.
constexpr std::size_t kMaxHeldLine = std::size_t{8} << 20;

// The bytes read back at a time from what a WholeLines block kept aside.
constexpr std::size_t kAsideRead = std::size_t{1} << 20;

}  // namespace

OutputBlock::OutputBlock() = default;
OutputBlock::~OutputBlock() = default;

Status OutputBlock::Allocate(std::size_t flushAt, std::size_t room, BlockUse use,
                             std::size_t reported) {
    use_ = use;
    flushAt_ = flushAt;
    room_ = room;
    capacity_ = flushAt + room;
    own_.reset(new (std::nothrow) char[capacity_ + linecopy::kSlack]);
    data_ = own_.get();
    if (data_ == nullptr) {
        return EngineError{EngineError::Kind::OutOfMemory,
                           FormatMessage(Gettext("not enough memory to merge: the output block "
                                                 "needs %1 bytes"),
                                         {std::to_string(reported)}),
                           {}};
    }
    return {};
}

std::size_t OutputBlock::Bytes() const {
    return capacity_ + linecopy::kSlack;
}

Status OutputBlock::HandOnAside() {
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kAsideRead]);
    if (!buffer) {
        return EngineError{
            EngineError::Kind::OutOfMemory,
            FormatMessage(Gettext("not enough memory to build a preview line of %1 bytes"),
                          {std::to_string(aside_->Size() + used_)}),
            {}};
    }
    for (std::uint64_t offset = 0; offset < aside_->Size();) {
        Expected<std::size_t> read = aside_->ReadAt(offset, buffer.get(), kAsideRead);
        if (!read) {
            return read.error();
        }
        if (Status wrote = sink_->Write(std::string_view(buffer.get(), read.value())); !wrote) {
            return wrote;
        }
        offset += read.value();
    }
    aside_.reset();
    return {};
}

Status OutputBlock::HandOn(std::size_t length) {
    if (length == 0) {
        return {};
    }
    if (aside_) {
        // The line kept aside ended: its start goes first.
        if (Status handed = HandOnAside(); !handed) {
            return handed;
        }
    }
    Expected<char*> next = sink_->Hand(data_, length);
    if (!next) {
        return next.error();
    }
    // What follows the bytes written goes on at the start of the block to fill next.
    const std::size_t rest = used_ - length;
    if (next.value() == data_) {
        std::memmove(data_, data_ + length, rest);
    } else {
        std::memcpy(next.value(), data_ + length, rest);
        data_ = next.value();
    }
    used_ = rest;
    lineStart_ -= std::min(lineStart_, length);
    return {};
}

Status OutputBlock::MakeRoom() {
    if (use_ == BlockUse::PreviewRows) {
        // A recorded row is cut at the list's edge anyway: its start is kept, the rest counted.
        cut_ += used_ - kPreviewRowBytes;
        used_ = kPreviewRowBytes;
        return {};
    }
    if (use_ == BlockUse::Stream) {
        Status handed = HandOn(used_);
        if (!handed) {
            used_ = 0;
            lineStart_ = 0;
        }
        return handed;
    }
    // A line goes out whole or not at all: hand on the finished lines, then grow the block for
    // the line in progress when it alone fills it.
    if (lineStart_ != 0) {
        if (Status handed = HandOn(lineStart_); !handed) {
            return handed;
        }
    }
    if (used_ <= flushAt_) {
        return {};
    }
    if (used_ > kMaxHeldLine) {
        // A line in progress this long (a group of a grouping has no set size) waits in a
        // temporary file, so that memory stays bounded and an unfinished one still shows
        // nothing.
        if (!aside_) {
            Expected<InputSpool> made = InputSpool::Make(Gettext("a long output line"));
            if (!made) {
                return made.error();
            }
            aside_ = std::make_unique<InputSpool>(std::move(made).value());
        }
        Expected<std::span<char>> kept = aside_->Filter(std::span<char>(data_, used_));
        if (!kept) {
            return kept.error();
        }
        used_ = 0;
        return {};
    }
    const std::size_t capacity = 2 * capacity_;
    std::unique_ptr<char[]> bigger(new (std::nothrow) char[capacity + linecopy::kSlack]);
    if (!bigger) {
        return EngineError{
            EngineError::Kind::OutOfMemory,
            FormatMessage(Gettext("not enough memory to build a preview line of %1 bytes"),
                          {std::to_string(used_)}),
            {}};
    }
    std::memcpy(bigger.get(), data_, used_);
    own_ = std::move(bigger);
    data_ = own_.get();
    capacity_ = capacity;
    flushAt_ = capacity - room_;
    return {};
}

void OutputBlock::DropLineInProgress() {
    used_ = lineStart_;
    if (lineStart_ == 0) {
        aside_.reset();  // what was kept aside is the start of this line
    }
}

Status OutputBlock::PutPieces(const char* src, std::size_t length, const char* srcEnd,
                              bool translate, char to) {
    while (length != 0) {
        if (used_ > flushAt_) {
            if (Status room = MakeRoom(); !room) {
                return room;
            }
        }
        const std::size_t piece = std::min(length, kMaxSegmentLength);
        linecopy::CopyLine(data_ + used_, src, piece, srcEnd, translate, to);
        used_ += piece;
        src += piece;
        length -= piece;
    }
    return {};
}

Status OutputBlock::PutSpaces(std::uint64_t count) {
    while (count != 0) {
        if (used_ > flushAt_) {
            if (Status room = MakeRoom(); !room) {
                return room;
            }
        }
        if (use_ == BlockUse::PreviewRows && used_ >= kPreviewRowBytes) {
            cut_ += count;  // past the recorded part of the row: only counted
            return {};
        }
        const std::size_t piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(count, kMaxSegmentLength));
        linecopy::PutSpacesAt(data_ + used_, piece);
        used_ += piece;
        count -= piece;
    }
    return {};
}

}  // namespace tessimor
