#include "engine/nodes/WideCharClasses.h"

#include "engine/core/CLogger.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace korvix {

namespace {

// Made once and kept for the life of the process: a locale object is not
// tied to the process's locale setting.
locale_t characterTypeLocale()
{
	static const locale_t locale = [] {
		locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
		if (!made) {
			getLogger()->log("The \"C.UTF-8\" character type is missing; characters are classed as in \"C\"",
				ELL_WARNING);
			made = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
		}
		return made;
	}();
	return locale;
}

} // namespace

bool isWideDigit(wchar_t character)
{
	locale_t locale = characterTypeLocale();
	return locale ? iswdigit_l(static_cast<wint_t>(character), locale) != 0 : (character >= L'0' && character <= L'9');
}

bool isWideAlpha(wchar_t character)
{
	locale_t locale = characterTypeLocale();
	return locale ? iswalpha_l(static_cast<wint_t>(character), locale) != 0 : std::iswalpha(static_cast<wint_t>(character)) != 0;
}

bool isWideBlank(wchar_t character)
{
	locale_t locale = characterTypeLocale();
	return locale ? iswblank_l(static_cast<wint_t>(character), locale) != 0 : (character == L' ' || character == L'\t');
}

} // namespace korvix
