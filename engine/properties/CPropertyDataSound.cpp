/*
 * Gives the sound kind its names and passes blending to CPropertyDataContent, which switches
 * sounds at t 1 and mixes no audio.
 */
#include "engine/properties/CPropertyDataSound.h"

namespace korvix {

const std::wstring& CPropertyDataSound::getKeyword() const
{
	static const std::wstring keyword(L"sound");
	return keyword;
}

const std::wstring& CPropertyDataSound::getClassName() const
{
	static const std::wstring name(L"CPropertyDataSound");
	return name;
}

bool CPropertyDataSound::interpolate(const IPropertyData* target, IPropertyData* output, float t, int) const
{
	return interpolateAtEnd(target, output, t);
}

} // namespace korvix
