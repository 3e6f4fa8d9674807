#include "engine/grouping/PrefixPattern.h"

#include <algorithm>
#include <string>

namespace tessimor {
namespace {

using ByteClass = std::bitset<256>;

void Add(ByteClass& set, unsigned char byte) {
    set.set(byte);
}

bool Has(const ByteClass& set, unsigned char byte) {
    return set[byte];
}

void AddDigits(ByteClass& set) {
    for (unsigned char c = '0'; c <= '9'; ++c) {
        Add(set, c);
    }
}

bool IsPrintableAscii(char c) {
    return c >= 0x20 && c <= 0x7e;
}

bool IsAsciiPunctuation(char c) {
    return IsPrintableAscii(c) && !(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z') &&
           !(c >= 'A' && c <= 'Z');
}

// A character that stands for itself outside brackets: printable ASCII but no character that
// means anything to the matcher there.
bool IsPlainLiteral(char c) {
    static constexpr std::string_view kSpecial = "\\^$.[]|()?*+{}";
    return IsPrintableAscii(c) && kSpecial.find(c) == std::string_view::npos;
}

// The escape at p[i] (a backslash): \d or an escaped punctuation character. Moves i past it.
bool ParseEscape(std::string_view p, std::size_t& i, ByteClass& set, int& literal) {
    if (i + 1 >= p.size()) {
        return false;
    }
    const char e = p[i + 1];
    i += 2;
    literal = -1;
    if (e == 'd') {
        AddDigits(set);
        return true;
    }
    if (e == 't') {
        Add(set, '\t');
        literal = '\t';
        return true;
    }
    if (IsAsciiPunctuation(e)) {
        Add(set, static_cast<unsigned char>(e));
        literal = static_cast<unsigned char>(e);
        return true;
    }
    return false;
}

// The class in brackets at p[i]: literals, ranges of literals and \d, not negated. Moves i past
// its closing bracket.
bool ParseBrackets(std::string_view p, std::size_t& i, ByteClass& set) {
    std::size_t j = i + 1;
    if (j >= p.size() || p[j] == '^' || p[j] == ']') {
        return false;
    }
    while (j < p.size() && p[j] != ']') {
        int low = -1;
        if (p[j] == '\\') {
            if (!ParseEscape(p, j, set, low)) {
                return false;
            }
        } else if (p[j] == '[' || !IsPrintableAscii(p[j])) {
            return false;
        } else {
            low = static_cast<unsigned char>(p[j]);
            ++j;
        }
        if (low >= 0 && j + 1 < p.size() && p[j] == '-' && p[j + 1] != ']') {
            const char high = p[j + 1];
            if (high == '\\' || high == '[' || !IsPrintableAscii(high) ||
                static_cast<unsigned char>(high) < low) {
                return false;
            }
            for (int c = low; c <= static_cast<unsigned char>(high); ++c) {
                Add(set, static_cast<unsigned char>(c));
            }
            j += 2;
        } else if (low >= 0) {
            Add(set, static_cast<unsigned char>(low));
        }
    }
    if (j >= p.size()) {
        return false;
    }
    i = j + 1;
    return true;
}

// One atom at p[i], matching one byte of `set`. Moves i past it.
bool ParseAtom(std::string_view p, std::size_t& i, ByteClass& set) {
    const char c = p[i];
    if (c == '\\') {
        int literal = -1;
        return ParseEscape(p, i, set, literal);
    }
    if (c == '[') {
        return ParseBrackets(p, i, set);
    }
    if (!IsPlainLiteral(c)) {
        return false;
    }
    Add(set, static_cast<unsigned char>(c));
    ++i;
    return true;
}

}  // namespace

PrefixPattern PrefixPattern::Parse(std::string_view p) {
    PrefixPattern result;
    if (p.empty() || p[0] != '^') {
        return {};
    }
    std::size_t i = 1;
    std::size_t count = 0;
    while (i < p.size()) {
        if (p[i] == '$' && i + 1 == p.size() && count != 0) {
            result.whole_ = true;  // the line is the run and nothing more
            break;
        }
        ByteClass set;
        if (!ParseAtom(p, i, set)) {
            return {};
        }
        std::size_t repeat = 1;
        if (i < p.size() && p[i] == '{') {
            std::size_t j = i + 1;
            repeat = 0;
            while (j < p.size() && p[j] >= '0' && p[j] <= '9' && repeat <= kMaxLength) {
                repeat = repeat * 10 + static_cast<std::size_t>(p[j] - '0');
                ++j;
            }
            if (j == i + 1 || j >= p.size() || p[j] != '}' || repeat == 0) {
                return {};
            }
            i = j + 1;
        }
        if (i < p.size() && (p[i] == '?' || p[i] == '*' || p[i] == '+' || p[i] == '{')) {
            return {};
        }
        if (repeat > kMaxLength - count) {
            return {};
        }
        for (std::size_t r = 0; r < repeat; ++r, ++count) {
            result.classes_[count] = set;
        }
    }
    result.length_ = count;
    return result;
}

bool PrefixPattern::Verify(const std::function<bool(std::string_view)>& matches) {
    if (!Usable()) {
        return false;
    }
    FindRanges();
    // The first byte of each class: a line that matches.
    std::string line(length_, '\0');
    for (std::size_t i = 0; i < length_; ++i) {
        int first = 0;
        while (!Has(classes_[i], static_cast<unsigned char>(first))) {
            ++first;
        }
        line[i] = static_cast<char>(first);
    }
    // Each probe as it is and with bytes after it, so that both ways Matches reads a line are
    // compared with the matcher.
    const std::string after = " x\r\n\xff\x80 and more than sixteen bytes";
    const auto same = [&](const std::string& probe) {
        const std::string longer = probe + after;
        return matches(probe) == Matches(probe.data(), probe.size()) &&
               matches(longer) == Matches(longer.data(), longer.size());
    };
    bool agree = matches(line) && same(line) && same(line.substr(0, length_ - 1));
    // The end of a whole line: the matching line with each byte after it, and with a line feed
    // and more.
    for (int b = 0; agree && whole_ && b < 256; ++b) {
        const std::string probe = line + static_cast<char>(b);
        const std::string more = probe + "x";
        agree = matches(probe) == Matches(probe.data(), probe.size()) &&
                matches(more) == Matches(more.data(), more.size());
    }
    for (std::size_t i = 0; agree && i < length_; ++i) {
        std::string probe = line;
        for (int b = 0; agree && b < 256; ++b) {
            probe[i] = static_cast<char>(b);
            agree = same(probe);
        }
    }
    if (!agree) {
        length_ = 0;
        ranges_ = false;
        whole_ = false;
    }
    return agree;
}

void PrefixPattern::FindRanges() {
    ranges_ = false;
    std::uint8_t low[kMaxLength];
    std::uint8_t span[kMaxLength];
    for (std::size_t i = 0; i < length_; ++i) {
        int first = 0;
        while (first < 256 && !Has(classes_[i], static_cast<unsigned char>(first))) {
            ++first;
        }
        int last = first;
        while (last + 1 < 256 && Has(classes_[i], static_cast<unsigned char>(last + 1))) {
            ++last;
        }
        for (int b = last + 1; b < 256; ++b) {
            if (Has(classes_[i], static_cast<unsigned char>(b))) {
                return;  // more than one range
            }
        }
        low[i] = static_cast<std::uint8_t>(first);
        span[i] = static_cast<std::uint8_t>(last - first);
    }
    for (std::size_t i = 0; i < 32; ++i) {
        low_[i] = 0;
        span_[i] = 255;
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(length_, 16); ++i) {
        low_[i] = low[i];
        span_[i] = span[i];
    }
    if (length_ > 16) {
        for (std::size_t i = 0; i < 16; ++i) {
            low_[16 + i] = low[length_ - 16 + i];
            span_[16 + i] = span[length_ - 16 + i];
        }
    }
    ranges_ = true;
}

}  // namespace tessimor
