#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvix {

// The one place where text changes encoding. wchar_t holds one code point here
// (32 bits); characters outside the basic plane are kept whole.

// Invalid code points (lone surrogates, above U+10FFFF) become U+FFFD.
std::string toUtf8(const std::wstring& text);
std::string toUtf8(const wchar_t* text);
// Malformed sequences become U+FFFD, one per bad byte.
std::wstring fromUtf8(const std::string& text);
std::wstring fromUtf8(const char* text);
std::wstring fromUtf8(const char* text, size_t size);

// UTF-16 code units to code points: surrogate pairs are joined, lone
// surrogates become U+FFFD.
std::wstring fromUtf16(const char16_t* units, size_t count);
std::u16string toUtf16(const std::wstring& text);

// Byte forms of file text. The size is in bytes; a trailing partial unit is
// ignored. Invalid code points become U+FFFD.
std::wstring fromUtf16LE(const void* bytes, size_t size);
std::wstring fromUtf16BE(const void* bytes, size_t size);
std::wstring fromUtf32LE(const void* bytes, size_t size);
std::wstring fromUtf32BE(const void* bytes, size_t size);
// Each byte is the code point of the same value.
std::wstring fromLatin1(const void* bytes, size_t size);

// The byte forms above, decoded into a buffer the caller sized: out has room
// for size characters (UTF-8, ISO 8859-1), size / 2 (UTF-16) or size / 4
// (UTF-32). Answers the number of characters written. The bytes may lie in
// out's own storage, no less than 3 * size bytes (UTF-8, ISO 8859-1), size
// bytes (UTF-16) or 0 bytes (UTF-32) after out: each character is written only
// over bytes already read, so a file can be read and decoded in one buffer.
size_t decodeUtf8(const unsigned char* bytes, size_t size, wchar_t* out);
size_t decodeUtf16LE(const unsigned char* bytes, size_t size, wchar_t* out);
size_t decodeUtf16BE(const unsigned char* bytes, size_t size, wchar_t* out);
size_t decodeUtf32LE(const unsigned char* bytes, size_t size, wchar_t* out);
size_t decodeUtf32BE(const unsigned char* bytes, size_t size, wchar_t* out);
size_t decodeLatin1(const unsigned char* bytes, size_t size, wchar_t* out);
// UTF-16 little-endian bytes, surrogate pairs for characters outside the
// basic plane; appended to out.
void appendUtf16LE(std::string& out, std::wstring_view text);

} // namespace korvix
