#pragma once

#include <string>

namespace quellbay {

// A text from outside (a player's name) made safe for a text node that
// resolves dictionary keys: every "%" doubled, so it is shown, not looked up.
std::wstring escapeForDictionaryText(const std::wstring& text);

} // namespace quellbay
