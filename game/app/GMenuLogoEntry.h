#pragma once

#include <vector2d.h>

#include <string>

namespace quellbay {

// A logo of the main menu: its picture, where it stands and what it opens.
struct GMenuLogoEntry
{
	std::string Image;
	irr::core::vector2df Position;
	std::string Url;
};

} // namespace quellbay
