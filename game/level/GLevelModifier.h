#pragma once

#include "engine/core/CRefCounted.h"

#include <string>

namespace korvix::io {
class IXMLReader;
}

namespace quellbay {

class GLevelModifierValues;

// One named operation on the modifier values: multiplies one value, adds to
// one, or sets one of the two flags to (Value > 0).
class GLevelModifier : public korvix::CRefCounted
{
public:
	// One kind per value, in the order of the value block.
	enum EKind
	{
		EK_MATERIAL_DELIVERY_TIME_M,
		EK_WORKER_DELIVERY_TIME_M,
		EK_MATERIAL_PRICE_M,
		EK_WORKER_PRICE_M,
		EK_WORKERS_COST_A,
		EK_BUILD_TIME_M,
		EK_CAN_RECEIVE_MONEY_LETTERS,
		EK_CAN_BUILDINGS_BROKE,
		EK_PYRAMID_INCOME_BONUS,
		EK_STATION_INCOME_BONUS_1,
		EK_STATION_INCOME_BONUS_2,
		EK_AQUA_PARK_INCOME_BONUS,
		EK_PR_INCOME_BONUS,
		EK_BUY_NOT_FOR_SALE_BUILDING_PRICE_BONUS,
		EK_BUY_BUILDING_PRICE_DISCOUNT,
		EK_OWNED_BUILDING_PRICE_BONUS,
		EK_GUESTS_COUNT_M,
		EK_COUNT
	};

	GLevelModifier(EKind kind, float value = 0.f) : Kind(kind), Value(value) {}

	virtual void apply(GLevelModifierValues& values) const;
	// The "Value" attribute of the "Modifier" element the reader stands on.
	virtual void read(korvix::io::IXMLReader* reader);

	EKind getKind() const { return Kind; }
	// The "Type" text of the kind.
	const wchar_t* getTypeName() const;
	float getValue() const { return Value; }

private:
	EKind Kind;
	float Value;
};

// A new modifier of that "Type" (exact case), null for any other text.
GLevelModifier* createLevelModifier(const std::wstring& type);

} // namespace quellbay
