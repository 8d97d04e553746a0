/*
 * Builds the display texts of objectives. The dictionary is fetched anew on use, so the functions
 * fall back to plain text while there is no application or no dictionary.
 */
#include "game/level/GObjectiveText.h"

#include "engine/app/CApplication.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/StringHelpers.h"

#include <cstdint>

namespace quellbay {

namespace {

korvix::CTextDictionary* dictionary()
{
	korvix::CApplication* application = korvix::getApplication();
	return application ? application->getTextDictionary() : nullptr;
}

} // namespace

std::wstring formatObjectiveText(const std::string& key, const std::wstring& parameter)
{
	if (korvix::CTextDictionary* texts = dictionary())
		return texts->format(key, parameter);
	// The parameter is lost here: formatDollars(1500) gives %MoneyDollar%. Widening char by char
	// suits ASCII keys only.
	return L"%" + std::wstring(key.begin(), key.end()) + L"%";
}

std::wstring formatDollars(int32_t amount)
{
	return formatObjectiveText("MoneyDollar", korvix::formatThousands(amount, L','));
}

std::wstring formatProgress(int64_t count, int64_t target)
{
	return std::to_wstring(count) + L"/" + std::to_wstring(target);
}

std::wstring resolveObjectiveText(const std::wstring& text)
{
	korvix::CTextDictionary* texts = dictionary();
	// Without a dictionary the text stays as it is, percent signs included.
	return texts ? texts->resolve(text) : text;
}

} // namespace quellbay
