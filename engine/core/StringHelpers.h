#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvix {

// Shared empty texts, for functions that answer a reference to a text.
const std::string& emptyString();
const std::wstring& emptyStringW();

std::string concat(const char* text, const std::string& string);
std::string concat(const std::string& string, const char* text);
std::wstring concatW(const wchar_t* text, const std::wstring& string);
std::wstring concatW(const std::wstring& string, const wchar_t* text);

// The strings with ";" between them.
std::string joinList(const std::vector<std::string>& strings);

// "mm:ss" with at least two digits each; minutes are not wrapped at an hour.
std::wstring formatMinutesSeconds(uint32_t milliseconds);
// Decimal text with the separator between groups of three digits.
std::wstring formatThousands(int32_t value, wchar_t separator);

} // namespace korvix
