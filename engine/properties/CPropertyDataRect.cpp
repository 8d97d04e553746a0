#include "engine/properties/CPropertyDataRect.h"

#include "engine/core/TextConversion.h"
#include "engine/properties/PropertyText.h"

#include <array>

namespace korvix {

namespace {

constexpr int Count = 4;

std::array<float, Count> components(const irr::core::rectf& v) { return {v.UpperLeftCorner.X, v.UpperLeftCorner.Y, v.LowerRightCorner.X, v.LowerRightCorner.Y}; }

irr::core::rectf fromComponents(const std::array<float, Count>& a) { return irr::core::rectf(a[0], a[1], a[2], a[3]); }

} // namespace

const std::wstring& CPropertyDataRect::getKeyword() const
{
	static const std::wstring keyword(L"rect");
	return keyword;
}

const std::wstring& CPropertyDataRect::getClassName() const
{
	static const std::wstring name(L"CPropertyDataRect");
	return name;
}

std::string CPropertyDataRect::toString() const { return formatPropertyFloatList(components(Value).data(), Count); }

void CPropertyDataRect::fromString(const std::string& text) { fromStringW(fromUtf8(text)); }

void CPropertyDataRect::fromStringW(const std::wstring& text)
{
	std::array<float, Count> values;
	parsePropertyFloatList(text, values.data(), Count);
	Value = fromComponents(values);
}

bool CPropertyDataRect::equals(const IPropertyData* other) const
{
	const auto* value = dynamic_cast<const CPropertyDataRect*>(other);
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

bool CPropertyDataRect::interpolate(const IPropertyData* target, IPropertyData* output, float t, int) const
{
	const auto* to = dynamic_cast<const CPropertyDataRect*>(target);
	auto* out = dynamic_cast<CPropertyDataRect*>(output);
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
