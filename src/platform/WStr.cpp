/*
 * Bounded copying and joining of zero-terminated UTF-16 in fixed buffers, and conversion between
 * UTF-16 and UTF-8. The buffer functions refuse text that does not fit instead of cutting it, and
 * count the terminator as part of the capacity. The converters put U+FFFD in place of units or
 * bytes they cannot pair up, so they have no failure result.
 */
#include "platform/WStr.h"

namespace wstr {

// The cap is tested before the unit is read, so s[cap] is not touched; a result equal to cap means
// no terminator was found.
size_t Length(const char16_t* s, size_t cap) {
    size_t n = 0;
    while (n < cap && s[n] != 0) ++n;
    return n;
}

bool Copy(char16_t* dst, size_t cap, std::u16string_view src) {
    if (cap == 0) return false;
    // With cap 4, three units fit and the fourth place takes the terminator.
    if (src.size() + 1 > cap) {
        dst[0] = 0;
        return false;
    }
    src.copy(dst, src.size());
    dst[src.size()] = 0;
    return true;
}

bool Append(char16_t* dst, size_t cap, std::u16string_view src) {
    size_t len = Length(dst, cap);
    // A len equal to cap means dst has no terminator to append at. With cap 8 and 5 units present,
    // 2 more fit (5 + 2 + 1 = 8) but 3 do not.
    if (len >= cap || len + src.size() + 1 > cap) return false;
    src.copy(dst + len, src.size());
    dst[len + src.size()] = 0;
    return true;
}

std::string ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] < 0xE000) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra ++i steps over
            // the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            // A surrogate without its partner has no UTF-8 form.
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // 0x1F600 comes out as F0 9F 98 80.
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        char32_t c;
        int extra;
        if (b < 0x80) {
            c = b;
            extra = 0;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        // Keeps the loop below from reading continuation bytes past the end of s.
        if (i + extra >= s.size()) {
            out += u'\uFFFD';
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out += u'\uFFFD';
            // Steps over the lead byte alone, so the byte that broke the sequence is read again as
            // a start: E4 41 42 gives U+FFFD, A, B.
            ++i;
            continue;
        }
        i += extra + 1;
        if (c >= 0x10000) {
            c -= 0x10000;
            // 0x1F600 less 0x10000 is 0xF600, which splits into D83D and DE00.
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

}  // namespace wstr
