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
	const auto* to = dynamic_cast<const CPropertyDataSound*>(target);
	auto* out = dynamic_cast<CPropertyDataSound*>(output);
	if (!to || !out)
		return false;
	CContent* chosen = t >= 1.f ? to->getContent() : getContent();
	if (out->getContent() == chosen)
		return false;
	out->setContent(chosen);
	return true;
}

} // namespace korvix
