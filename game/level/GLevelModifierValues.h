#pragma once

namespace quellbay {

// The values the level modifiers act on, recomputed from their reset values
// at every recalculation of a level.
class GLevelModifierValues
{
public:
	GLevelModifierValues() { reset(); }

	void reset();

	float MaterialDeliveryTimeM;
	float WorkerDeliveryTimeM;
	float MaterialPriceM;
	float WorkerPriceM;
	float WorkersCostA;
	float BuildTimeM;
	bool CanReceiveMoneyLetters;
	bool CanBuildingsBroke;
	float PyramidIncomeBonus;
	float StationIncomeBonus1;
	float StationIncomeBonus2;
	float AquaParkIncomeBonus;
	float PRIncomeBonus;
	float BuyNotForSaleBuildingPriceBonus;
	float BuyBuildingPriceDiscount;
	float OwnedBuildingPriceBonus;
	float GuestsCountM;
};

} // namespace quellbay
