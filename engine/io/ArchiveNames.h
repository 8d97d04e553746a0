#pragma once

#include <string>

namespace korvix::io {

// Name order of the archives' sorted entries: bytes compared as signed 8-bit
// values, a prefix before the longer name.
bool isArchiveNameBefore(const std::string& a, const std::string& b);
// ASCII letters lowered; other bytes kept (independent of the locale).
std::string toLowerAscii(const std::string& text);
bool equalsIgnoringAsciiCase(const std::string& a, const std::string& b);

} // namespace korvix::io
