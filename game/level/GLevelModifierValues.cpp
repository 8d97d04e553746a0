/*
 * Puts each modifier value back to its neutral start, so that modifiers can be applied afresh.
 */
#include "game/level/GLevelModifierValues.h"

namespace quellbay {

// The constructor relies on this alone, so a new field must be set here or it stays uninitialized.
void GLevelModifierValues::reset()
{
	MaterialDeliveryTimeM = 1.f;
	WorkerDeliveryTimeM = 1.f;
	MaterialPriceM = 1.f;
	WorkerPriceM = 1.f;
	// Sums start at 0, factors at 1.
	WorkersCostA = 0.f;
	BuildTimeM = 1.f;
	CanReceiveMoneyLetters = false;
	CanBuildingsBroke = true;
	PyramidIncomeBonus = 0.f;
	StationIncomeBonus1 = 0.f;
	StationIncomeBonus2 = 0.f;
	AquaParkIncomeBonus = 0.f;
	PRIncomeBonus = 0.f;
	BuyNotForSaleBuildingPriceBonus = 0.f;
	BuyBuildingPriceDiscount = 0.f;
	OwnedBuildingPriceBonus = 0.f;
	GuestsCountM = 1.f;
}

} // namespace quellbay
