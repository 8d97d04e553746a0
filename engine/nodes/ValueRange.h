#pragma once

namespace korvix {

class CPropertyContainer;

// A float range Min..Max with a Value kept inside it by the setters: the
// state the progress bars and the sliders share, with its scene-file fields
// "MinValue", "MaxValue" and "Value".
struct ValueRange
{
	// False, and nothing changed, unless below Max; Value is raised to it.
	bool setMin(float value)
	{
		if (!(value < Max))
			return false;
		Min = value;
		if (Value < value)
			Value = value;
		return true;
	}
	// False, and nothing changed, unless above Min; Value is lowered to it.
	bool setMax(float value)
	{
		if (!(value > Min))
			return false;
		Max = value;
		if (Value > value)
			Value = value;
		return true;
	}
	// Clamped to the range (Max wins when a loaded range is reversed).
	void setValue(float value)
	{
		if (value < Min)
			value = Min;
		if (value > Max)
			value = Max;
		Value = value;
	}

	// The fields that differ from the defaults.
	void save(CPropertyContainer& container) const;
	// What the file holds, unclamped.
	void load(const CPropertyContainer& container);

	float Min = 0.f;
	float Max = 100.f;
	float Value = 50.f;
};

} // namespace korvix
