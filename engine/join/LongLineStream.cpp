/*
 * Streams a line too long to carry into the output block piece by piece, counting its bytes and,
 * when asked, its display columns. A CR at the end of a piece is held back until later input
 * settles it: the next piece writes it, DropHeldCr drops it as part of the line end, and PutHeldCr
 * writes it as text.
 */
#include "engine/join/LongLineStream.h"

#include <string_view>

namespace tessimor {

Status LongLineStream::Part(OutputBlock& block, const char* src, std::size_t length,
                            const char* srcEnd, bool translate, char to, bool holdCr) {
    if (length == 0) {
        return {};
    }
    // An empty piece returns above, so a held CR stays held until real bytes follow it.
    if (heldCr_) {  // what follows the CR makes it text
        if (Status put = PutHeldCr(block); !put) {
            return put;
        }
    }
    if (holdCr && src[length - 1] == '\r') {
        --length;  // may begin the line end: held until the next byte is seen
        heldCr_ = true;
    }
    if (columns_) {
        counter_.Add(std::string_view(src, length));
    }
    bytes_ += length;
    return block.PutPieces(src, length, srcEnd, translate, to);
}

Status LongLineStream::PutHeldCr(OutputBlock& block) {
    if (!heldCr_) {
        return {};
    }
    heldCr_ = false;
    static constexpr char kCr[1] = {'\r'};
    if (columns_) {
        counter_.Add(std::string_view(kCr, 1));
    }
    ++bytes_;
    return block.PutPieces(kCr, 1, kCr + 1, false, ' ');
}

LongLineStream::Size LongLineStream::End() {
    Size size;
    size.bytes = bytes_;
    // A CR still held at End is dropped here, neither written nor counted.
    size.columns = columns_ ? counter_.Finish() : bytes_;
    active_ = false;
    heldCr_ = false;
    bytes_ = 0;
    return size;
}

}  // namespace tessimor
