/*
 * Gives the font kind its names and passes blending to CPropertyDataContent, which switches fonts
 * at t 1 instead of mixing them.
 */
#include "engine/properties/CPropertyDataFont.h"

namespace korvix {

const std::wstring& CPropertyDataFont::getKeyword() const
{
	static const std::wstring keyword(L"font");
	return keyword;
}

const std::wstring& CPropertyDataFont::getClassName() const
{
	static const std::wstring name(L"CPropertyDataFont");
	return name;
}

bool CPropertyDataFont::interpolate(const IPropertyData* target, IPropertyData* output, float t, int) const
{
	return interpolateAtEnd(target, output, t);
}

} // namespace korvix
