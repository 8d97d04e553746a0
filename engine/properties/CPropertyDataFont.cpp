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
	const auto* to = dynamic_cast<const CPropertyDataFont*>(target);
	auto* out = dynamic_cast<CPropertyDataFont*>(output);
	if (!to || !out)
		return false;
	CContent* chosen = t >= 1.f ? to->getContent() : getContent();
	if (out->getContent() == chosen)
		return false;
	out->setContent(chosen);
	return true;
}

} // namespace korvix
