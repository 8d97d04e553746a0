/*
 * Holds a 32-bit integer as a property value. Text goes through the shared integer parser, and
 * blending is done in double before being brought back into range.
 */
#include "engine/properties/CPropertyDataInt.h"

#include "engine/core/TextConversion.h"
#include "engine/properties/PropertyText.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace korvix {

const std::wstring& CPropertyDataInt::getKeyword() const
{
	static const std::wstring keyword(L"int");
	return keyword;
}

const std::wstring& CPropertyDataInt::getClassName() const
{
	static const std::wstring name(L"CPropertyDataInt");
	return name;
}

std::string CPropertyDataInt::toString() const { return std::to_string(Value); }

void CPropertyDataInt::fromString(const std::string& text) { fromStringW(fromUtf8(text)); }

void CPropertyDataInt::fromStringW(const std::wstring& text) { Value = parsePropertyInt(text); }

bool CPropertyDataInt::equals(const IPropertyData* other) const
{
	const auto* value = dynamic_cast<const CPropertyDataInt*>(other);
	return value && value->Value == Value;
}

bool CPropertyDataInt::interpolate(const IPropertyData* target, IPropertyData* output, float t, int) const
{
	const auto* to = dynamic_cast<const CPropertyDataInt*>(target);
	auto* out = dynamic_cast<CPropertyDataInt*>(output);
	if (!to || !out)
		return false;
	// in double: the distance between two ints does not fit in one
	const double step = (static_cast<double>(to->Value) - Value) * t;
	// Truncating the step, not the sum, treats both directions alike: 10 to 5 at 0.5 steps -2.5,
	// cut to -2, giving 8.
	double result = Value + std::trunc(step);
	// A NaN t would pass through clamp, and converting NaN to an integer is undefined, so the
	// start value is used.
	if (std::isnan(result))
		result = Value;
	// t beyond 0..1 can overshoot the int range; the limits keep the cast defined.
	out->Value = static_cast<int32_t>(std::clamp(result, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
	return true;
}

} // namespace korvix
