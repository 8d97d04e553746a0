#pragma once

#include <string>

namespace korvix {

// The one place where text changes encoding. wchar_t holds one code point here
// (32 bits); characters outside the basic plane are kept whole.

// Invalid code points (lone surrogates, above U+10FFFF) become U+FFFD.
std::string toUtf8(const std::wstring& text);
std::string toUtf8(const wchar_t* text);
// Malformed sequences become U+FFFD, one per bad byte.
std::wstring fromUtf8(const std::string& text);
std::wstring fromUtf8(const char* text);

// UTF-16 code units to code points: surrogate pairs are joined, lone
// surrogates become U+FFFD.
std::wstring fromUtf16(const char16_t* units, size_t count);
std::u16string toUtf16(const std::wstring& text);

} // namespace korvix
