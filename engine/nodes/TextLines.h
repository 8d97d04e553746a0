#pragma once

#include <cstddef>
#include <string>
#include <vector>
#include <vector2d.h>

namespace korvix {

class BaseFont;

// One line of a laid-out text.
struct STextLine
{
	std::wstring Text;
	// ended by CR, LF or CR LF (not by a wrap or the end of the text)
	bool EndsInBreak = false;
	// where the line's first character stands in the broken text
	size_t Start = 0;
};

struct STextBreakSettings
{
	// null: explicit breaks only
	const BaseFont* Font = nullptr;
	bool WordWrap = false;
	// node units
	float Width = 0.f;
	// font pixels to node units
	float Scale = 1.f;
	// the node's extra spacing after each character, in font pixels
	float KerningX = 0.f;
	// spaces, tabs, CRs and LFs off both ends of every line
	bool Trim = false;
};

// Splits the text at its breaks (every break opens a line, also at the end)
// and, with word wrap and a font, at the last space before the line grows
// wider than the width; a word wider than the width stays whole on its line.
std::vector<STextLine> breakTextLines(const std::wstring& text, const STextBreakSettings& settings);

} // namespace korvix
