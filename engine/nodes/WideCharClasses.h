#pragma once

namespace korvix {

// Character classes of wide characters in the "C.UTF-8" character type, the
// same whatever locale the process runs in.
bool isWideDigit(wchar_t character);
bool isWideAlpha(wchar_t character);
bool isWideBlank(wchar_t character);

} // namespace korvix
