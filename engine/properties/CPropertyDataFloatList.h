#pragma once

#include "engine/core/TextConversion.h"
#include "engine/properties/IPropertyData.h"
#include "engine/properties/PropertyText.h"

#include <array>
#include <cmath>

namespace korvix {

// The kinds held as a few floats (colorf, vector2d, vector3d, rect): written as
// the components with six decimals each, joined by ";"; read by the list parse;
// blended per component. TDerived gives components() and fromComponents(), and
// Tolerance, the largest difference that still counts as equal (0: exactly).
template <class TDerived, class TValue, int Count>
class CPropertyDataFloatList : public IPropertyData
{
public:
	using Components = std::array<float, Count>;

	explicit CPropertyDataFloatList(const TValue& value) : Value(value) {}

	IPropertyData* clone() const override { return new TDerived(Value); }
	bool assign(const IPropertyData* source) override
	{
		// another list kind of the same shape is not this kind
		return dynamic_cast<const TDerived*>(source) &&
			assignMember(this, source, &CPropertyDataFloatList::Value);
	}

	std::string toString() const override
	{
		const Components values = TDerived::components(Value);
		return formatPropertyFloatList(values.data(), Count);
	}

	void fromString(const std::string& text) override { fromStringW(fromUtf8(text)); }

	void fromStringW(const std::wstring& text) override
	{
		Components values;
		parsePropertyFloatList(text, values.data(), Count);
		Value = TDerived::fromComponents(values);
	}

	bool equals(const IPropertyData* other) const override
	{
		const auto* value = dynamic_cast<const TDerived*>(other);
		if (!value)
			return false;
		const Components a = TDerived::components(Value);
		const Components b = TDerived::components(value->Value);
		for (int i = 0; i < Count; ++i) {
			const bool equal = TDerived::Tolerance == 0.f ? a[i] == b[i] : std::fabs(a[i] - b[i]) <= TDerived::Tolerance;
			if (!equal)
				return false;
		}
		return true;
	}

	bool interpolate(const IPropertyData* target, IPropertyData* output, float t, int = 0) const override
	{
		const auto* to = dynamic_cast<const TDerived*>(target);
		auto* out = dynamic_cast<TDerived*>(output);
		if (!to || !out)
			return false;
		const Components a = TDerived::components(Value);
		const Components b = TDerived::components(to->Value);
		Components result;
		for (int i = 0; i < Count; ++i)
			result[i] = a[i] + (b[i] - a[i]) * t;
		out->Value = TDerived::fromComponents(result);
		return true;
	}

	const TValue& getValue() const { return Value; }
	void setValue(const TValue& value) { Value = value; }

protected:
	TValue Value;
};

} // namespace korvix
