/*
 * Doubles each percent sign and copies the rest: "50%" becomes "50%%".
 */
#include "game/app/DictionaryTextEscape.h"

namespace quellbay {

std::wstring escapeForDictionaryText(const std::wstring& text)
{
	std::wstring escaped;
	escaped.reserve(text.size());
	for (wchar_t c : text) {
		escaped += c;
		if (c == L'%')
			escaped += L'%';
	}
	return escaped;
}

} // namespace quellbay
