// Fixed-buffer UTF-16 string helpers. Text in records and files is UTF-16
// (char16_t); every concatenation into a fixed buffer is bounded.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace wstr {

// Length up to the first zero unit, at most cap.
size_t Length(const char16_t* s, size_t cap = static_cast<size_t>(-1));

// Copies src into dst[cap], zero-terminated. False (and dst left empty) when it does not fit.
bool Copy(char16_t* dst, size_t cap, std::u16string_view src);

// Appends src to the zero-terminated text in dst[cap]. False (dst unchanged) when it does not fit.
bool Append(char16_t* dst, size_t cap, std::u16string_view src);

// View of a zero-terminated buffer.
inline std::u16string_view View(const char16_t* s, size_t cap = static_cast<size_t>(-1)) {
    return std::u16string_view(s, Length(s, cap));
}

std::string ToUtf8(std::u16string_view s);
std::u16string FromUtf8(std::string_view s);

}  // namespace wstr
