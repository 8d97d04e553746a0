/*
 * Holds a 32-bit colour as a property value: to and from hexadecimal text, exact comparison and
 * blending. Both text readers end in fromStringW(), the narrow one after a UTF-8 conversion.
 * interpolate() sends each of the four channels through blendChannel() and writes into another
 * value of the same kind.
 */
#include "engine/properties/CPropertyDataColor.h"

#include "engine/core/NumberText.h"
#include "engine/core/TextConversion.h"
#include "engine/properties/PropertyText.h"

#include <algorithm>

namespace korvix {

namespace {

irr::u32 blendChannel(irr::u32 from, irr::u32 to, float t)
{
	// The cast below drops the fraction: 10 to 21 at t 0.5 gives 15.5, stored as 15.
	const float value = static_cast<float>(from) * (1.f - t) + static_cast<float>(to) * t;
	// t outside 0..1 (or not a number) must not spill into the next channel
	if (!(value > 0.f))
		return 0;
	return static_cast<irr::u32>(std::min(value, 255.f));
}

} // namespace

const std::wstring& CPropertyDataColor::getKeyword() const
{
	static const std::wstring keyword(L"color");
	return keyword;
}

const std::wstring& CPropertyDataColor::getClassName() const
{
	static const std::wstring name(L"CPropertyDataColor");
	return name;
}

std::string CPropertyDataColor::toString() const { return formatHex(Value.color, 8); }

void CPropertyDataColor::fromString(const std::string& text) { fromStringW(fromUtf8(text)); }

void CPropertyDataColor::fromStringW(const std::wstring& text)
{
	// Parsed into a local first, so failed text cannot touch the stored colour.
	uint32_t value = 0;
	if (parsePropertyHex(text, value))
		Value.color = value;
}

bool CPropertyDataColor::equals(const IPropertyData* other) const
{
	const auto* value = dynamic_cast<const CPropertyDataColor*>(other);
	return value && value->Value == Value;
}

bool CPropertyDataColor::interpolate(const IPropertyData* target, IPropertyData* output, float t, int) const
{
	const auto* to = dynamic_cast<const CPropertyDataColor*>(target);
	auto* out = dynamic_cast<CPropertyDataColor*>(output);
	// A missing or different-kind target or output fails the cast and nothing is written.
	if (!to || !out)
		return false;
	const irr::video::SColor& a = Value;
	const irr::video::SColor& b = to->Value;
	out->Value = irr::video::SColor(blendChannel(a.getAlpha(), b.getAlpha(), t), blendChannel(a.getRed(), b.getRed(), t),
	                                blendChannel(a.getGreen(), b.getGreen(), t), blendChannel(a.getBlue(), b.getBlue(), t));
	return true;
}

} // namespace korvix
