#pragma once

#include <string>

namespace quellbay {

// A start-up logo: its picture, how long it stays and whether a click ends it.
struct GLogoEntry
{
	std::string Image;
	int Time = 0;
	bool Skippable = false;
};

} // namespace quellbay
