#include "game/app/DictionaryTextEscape.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

// a player's name shown through a dictionary text must not open a %key%
TEST(DictionaryTextEscapeTest, EveryPercentSignIsDoubled)
{
	const std::pair<std::wstring, std::wstring> cases[] = {
		{L"", L""}, {L"Ann", L"Ann"}, {L"%", L"%%"}, {L"%Title%", L"%%Title%%"}, {L"100%%", L"100%%%%"},
	};
	for (const auto& [text, escaped] : cases)
		EXPECT_EQ(escapeForDictionaryText(text), escaped);
}

} // namespace
} // namespace quellbay
