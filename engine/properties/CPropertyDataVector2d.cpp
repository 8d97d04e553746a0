#include "engine/properties/CPropertyDataVector2d.h"

#include "engine/core/TextConversion.h"
#include "engine/properties/PropertyText.h"

#include <array>

namespace korvix {

namespace {

constexpr int Count = 2;

std::array<float, Count> components(const irr::core::vector2df& v) { return {v.X, v.Y}; }

irr::core::vector2df fromComponents(const std::array<float, Count>& a) { return irr::core::vector2df(a[0], a[1]); }

} // namespace

const std::wstring& CPropertyDataVector2d::getKeyword() const
{
	static const std::wstring keyword(L"vector2d");
	return keyword;
}

const std::wstring& CPropertyDataVector2d::getClassName() const
{
	static const std::wstring name(L"CPropertyDataVector2d");
	return name;
}

std::string CPropertyDataVector2d::toString() const { return formatPropertyFloatList(components(Value).data(), Count); }

void CPropertyDataVector2d::fromString(const std::string& text) { fromStringW(fromUtf8(text)); }

void CPropertyDataVector2d::fromStringW(const std::wstring& text)
{
	std::array<float, Count> values;
	parsePropertyFloatList(text, values.data(), Count);
	Value = fromComponents(values);
}

bool CPropertyDataVector2d::equals(const IPropertyData* other) const
{
	const auto* value = dynamic_cast<const CPropertyDataVector2d*>(other);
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

bool CPropertyDataVector2d::interpolate(const IPropertyData* target, IPropertyData* output, float t, int) const
{
	const auto* to = dynamic_cast<const CPropertyDataVector2d*>(target);
	auto* out = dynamic_cast<CPropertyDataVector2d*>(output);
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
