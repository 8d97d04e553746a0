#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace contenttools {

// The UTF-8 byte-order mark every XML file we write starts with.
extern const char* const Utf8ByteOrderMark;

// An attribute value or text in the engine's XML dialect: the five markup
// characters and the line breaks as the reader's entities.
std::string escapeXml(const std::string& utf8);

// Code points of UTF-8 text; a broken sequence gives U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& text);
std::string encodeUtf8(uint32_t code);

// Writes bytes to a file, making its folder; false when that fails.
bool writeFile(const std::string& path, const std::string& bytes);
bool readFile(const std::string& path, std::string& bytes);

// "%.6g" without the locale: numbers in the files we write.
std::string formatNumber(double value);

} // namespace contenttools
