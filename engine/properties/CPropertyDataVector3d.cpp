#include "engine/properties/CPropertyDataVector3d.h"

#include "engine/core/TextConversion.h"
#include "engine/properties/PropertyText.h"

#include <array>
#include <cmath>

namespace korvix {

namespace {

constexpr int Count = 3;

std::array<float, Count> components(const irr::core::vector3df& v) { return {v.X, v.Y, v.Z}; }

irr::core::vector3df fromComponents(const std::array<float, Count>& a) { return irr::core::vector3df(a[0], a[1], a[2]); }

} // namespace

const std::wstring& CPropertyDataVector3d::getKeyword() const
{
	static const std::wstring keyword(L"vector3d");
	return keyword;
}

const std::wstring& CPropertyDataVector3d::getClassName() const
{
	static const std::wstring name(L"CPropertyDataVector3d");
	return name;
}

std::string CPropertyDataVector3d::toString() const { return formatPropertyFloatList(components(Value).data(), Count); }

void CPropertyDataVector3d::fromString(const std::string& text) { fromStringW(fromUtf8(text)); }

void CPropertyDataVector3d::fromStringW(const std::wstring& text)
{
	std::array<float, Count> values;
	parsePropertyFloatList(text, values.data(), Count);
	Value = fromComponents(values);
}

bool CPropertyDataVector3d::equals(const IPropertyData* other) const
{
	const auto* value = dynamic_cast<const CPropertyDataVector3d*>(other);
	if (!value)
		return false;
	const auto a = components(Value);
	const auto b = components(value->Value);
	for (int i = 0; i < Count; ++i) {
		if (std::fabs(a[i] - b[i]) > 0.000001f)
			return false;
	}
	return true;
}

bool CPropertyDataVector3d::interpolate(const IPropertyData* target, IPropertyData* output, float t, int) const
{
	const auto* to = dynamic_cast<const CPropertyDataVector3d*>(target);
	auto* out = dynamic_cast<CPropertyDataVector3d*>(output);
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
