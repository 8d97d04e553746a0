#pragma once

#include "game/play/GGenerateRequestAction.h"

namespace quellbay {

// Asks the level for a money letter among the matching places: one and a half
// to twice the usual amount, and a wait so long that the letter cannot expire
// while the tutorial talks about it.
class GGenerateLetterRequestAction : public GGenerateRequestAction
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	static constexpr float MoneyMinimum = 1.5f;
	static constexpr float MoneyMaximum = 2.0f;
	static constexpr float WaitMs = 200000000.f;

protected:
	korvix::CEvent* createRequest(
		std::vector<korvix::NameId> buildingTypes, std::vector<korvix::NameId> placeNames) const override;
};

} // namespace quellbay
