/*
 * Turns a "Type" text into a modifier and lets that modifier change one field of the level's
 * shared modifier values. createLevelModifier looks the text up in a name table whose index is the
 * kind, read then supplies the number, and apply uses both. Multiplying and adding kinds build on
 * what earlier modifiers left, while the two flag kinds overwrite it.
 */
#include "game/level/GLevelModifier.h"

#include "engine/io/IXMLReader.h"
#include "game/level/GLevelModifierValues.h"

namespace quellbay {

namespace {

// Indexed by EKind, so the names must stay in the order of the enum. A new kind without a name
// here would leave a null pointer at the end of the table, which createLevelModifier would then
// compare with.
const wchar_t* const KindNames[GLevelModifier::EK_COUNT] = {
	L"MaterialDeliveryTimeM",
	L"WorkerDeliveryTimeM",
	L"MaterialPriceM",
	L"WorkerPriceM",
	L"WorkersCostA",
	L"BuildTimeM",
	L"CanReceiveMoneyLetters",
	L"CanBuildingsBroke",
	L"PyramidIncomeBonus",
	L"StationIncomeBonus1",
	L"StationIncomeBonus2",
	L"AquaParkIncomeBonus",
	L"PRIncomeBonus",
	L"BuyNotForSaleBuildingPriceBonus",
	L"BuyBuildingPriceDiscount",
	L"OwnedBuildingPriceBonus",
	L"GuestsCountM",
};

} // namespace

void GLevelModifier::apply(GLevelModifierValues& values) const
{
	switch (Kind) {
	// Factors combine by multiplication: starting at 1, modifiers of 0.8 and 0.5 leave 0.4.
	case EK_MATERIAL_DELIVERY_TIME_M: values.MaterialDeliveryTimeM *= Value; break;
	case EK_WORKER_DELIVERY_TIME_M: values.WorkerDeliveryTimeM *= Value; break;
	case EK_MATERIAL_PRICE_M: values.MaterialPriceM *= Value; break;
	case EK_WORKER_PRICE_M: values.WorkerPriceM *= Value; break;
	// Amounts add up from 0, so 10 and 5 give 15 in either order.
	case EK_WORKERS_COST_A: values.WorkersCostA += Value; break;
	case EK_BUILD_TIME_M: values.BuildTimeM *= Value; break;
	// A flag isn't combined: the last modifier applied decides, and 0 or a negative Value switches
	// it off.
	case EK_CAN_RECEIVE_MONEY_LETTERS: values.CanReceiveMoneyLetters = Value > 0.f; break;
	case EK_CAN_BUILDINGS_BROKE: values.CanBuildingsBroke = Value > 0.f; break;
	case EK_PYRAMID_INCOME_BONUS: values.PyramidIncomeBonus += Value; break;
	case EK_STATION_INCOME_BONUS_1: values.StationIncomeBonus1 += Value; break;
	case EK_STATION_INCOME_BONUS_2: values.StationIncomeBonus2 += Value; break;
	case EK_AQUA_PARK_INCOME_BONUS: values.AquaParkIncomeBonus += Value; break;
	case EK_PR_INCOME_BONUS: values.PRIncomeBonus += Value; break;
	case EK_BUY_NOT_FOR_SALE_BUILDING_PRICE_BONUS: values.BuyNotForSaleBuildingPriceBonus += Value; break;
	case EK_BUY_BUILDING_PRICE_DISCOUNT: values.BuyBuildingPriceDiscount += Value; break;
	case EK_OWNED_BUILDING_PRICE_BONUS: values.OwnedBuildingPriceBonus += Value; break;
	case EK_GUESTS_COUNT_M: values.GuestsCountM *= Value; break;
	case EK_COUNT: break;
	}
}

// Without a reader the Value from the constructor stays. A missing attribute gives 0, which clears
// a factor or a flag and leaves a sum as it was.
void GLevelModifier::read(korvix::io::IXMLReader* reader)
{
	if (reader)
		Value = reader->getAttributeValueAsFloat(L"Value", 0.f);
}

const wchar_t* GLevelModifier::getTypeName() const { return Kind < EK_COUNT ? KindNames[Kind] : L""; }

// The caller takes over the new object. Its Value is 0 until read is called.
GLevelModifier* createLevelModifier(const std::wstring& type)
{
	for (int kind = 0; kind < GLevelModifier::EK_COUNT; ++kind) {
		if (type == KindNames[kind])
			return new GLevelModifier(static_cast<GLevelModifier::EKind>(kind));
	}
	return nullptr;
}

} // namespace quellbay
