#pragma once

#include <cstdint>
#include <string>

namespace korvix {

// An atlas texture's name as a numbered animation frame: "walk0003.png" is the
// prefix "walk", frame 3 and the suffix ".png".
struct SAtlasFrameName
{
	std::string Prefix;
	// -1 when the name is no frame: no ".", a "." first, or no digits before
	// it; prefix and suffix are still split ("panel.png": "panel", ".png").
	int32_t Frame = -1;
	std::string Suffix;
};

// Splits at the last "."; a frame number too long for an int saturates.
SAtlasFrameName splitAtlasFrameName(const std::string& name);
// prefix + frame as four zero-padded digits, cut to four (12345 gives "1234") + suffix.
std::string makeAtlasFrameName(const std::string& prefix, int64_t frame, const std::string& suffix);

} // namespace korvix
