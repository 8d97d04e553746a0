/*
 * Holds a bool that has no values in between, so interpolation keeps its own value and switches to
 * the target's at the end.
 */
#include "engine/properties/CPropertyDataBool.h"

namespace korvix {

const std::wstring& CPropertyDataBool::getKeyword() const
{
	static const std::wstring keyword(L"bool");
	return keyword;
}

const std::wstring& CPropertyDataBool::getClassName() const
{
	static const std::wstring name(L"CPropertyDataBool");
	return name;
}

bool CPropertyDataBool::equals(const IPropertyData* other) const
{
	// The cast gives null for a null pointer or another kind, so both compare as unequal.
	const auto* value = dynamic_cast<const CPropertyDataBool*>(other);
	return value && value->Value == Value;
}

bool CPropertyDataBool::interpolate(const IPropertyData* target, IPropertyData* output, float t, int) const
{
	const auto* to = dynamic_cast<const CPropertyDataBool*>(target);
	auto* out = dynamic_cast<CPropertyDataBool*>(output);
	if (!to || !out)
		return false;
	// From false to true, t = 0.99 still gives false.
	const bool result = t == 1.f ? to->Value : Value;
	if (out->Value == result)
		return false;
	out->Value = result;
	return true;
}

} // namespace korvix
