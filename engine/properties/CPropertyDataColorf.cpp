#include "engine/properties/CPropertyDataColorf.h"

#include "engine/core/TextConversion.h"
#include "engine/properties/PropertyText.h"

#include <array>

namespace korvix {

namespace {

constexpr int Count = 4;

std::array<float, Count> components(const irr::video::SColorf& v) { return {v.r, v.g, v.b, v.a}; }

irr::video::SColorf fromComponents(const std::array<float, Count>& a) { return irr::video::SColorf(a[0], a[1], a[2], a[3]); }

} // namespace

const std::wstring& CPropertyDataColorf::getKeyword() const
{
	static const std::wstring keyword(L"colorf");
	return keyword;
}

const std::wstring& CPropertyDataColorf::getClassName() const
{
	static const std::wstring name(L"CPropertyDataColorf");
	return name;
}

std::string CPropertyDataColorf::toString() const { return formatPropertyFloatList(components(Value).data(), Count); }

void CPropertyDataColorf::fromString(const std::string& text) { fromStringW(fromUtf8(text)); }

void CPropertyDataColorf::fromStringW(const std::wstring& text)
{
	std::array<float, Count> values;
	parsePropertyFloatList(text, values.data(), Count);
	Value = fromComponents(values);
}

bool CPropertyDataColorf::equals(const IPropertyData* other) const
{
	const auto* value = dynamic_cast<const CPropertyDataColorf*>(other);
	if (!value)
		return false;
	const auto a = components(Value);
	const auto b = components(value->Value);
	for (int i = 0; i < Count; ++i) {
		if (a[i] != b[i])
			return false;
	}
	return true;
}

bool CPropertyDataColorf::interpolate(const IPropertyData* target, IPropertyData* output, float t, int) const
{
	const auto* to = dynamic_cast<const CPropertyDataColorf*>(target);
	auto* out = dynamic_cast<CPropertyDataColorf*>(output);
	if (!to || !out)
		return false;
	const auto a = components(Value);
	const auto b = components(to->Value);
	std::array<float, Count> result;
	for (int i = 0; i < Count; ++i)
		result[i] = a[i] + (b[i] - a[i]) * t;
	out->Value = fromComponents(result);
	return true;
}

} // namespace korvix
