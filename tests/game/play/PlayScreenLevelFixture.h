#pragma once

#include "game/play/GGamePlayScene.h"
#include "tests/game/support/CPlayScreenBed.h"
#include "tests/support/CTemporaryFolder.h"

#include <string>

namespace korvix {
class ControlNode;
}

namespace quellbay::test {

// What the test level starts with and asks for.
struct SLevelStart
{
	float Money = 10000;
	int Materials = 30;
	int Workers = 1;
	// set over what the scores table gave (the bed loads none)
	int LevelTime = 100;
	int Score = 1000;
	int ExpertScore = 2000;
	// extra <Objective .../> lines; by default one money goal met at once and
	// one workers goal not met
	std::string Objectives = "<Objective Type=\"Money\" Value=\"5000\"/><Objective Type=\"Workers\" Value=\"4\"/>";
	float InitRating = 0;
	// the player's "LevelIndex" when the level is bound
	int LevelIndex = 0;
	// the places (GBuildingNode rows) of "Buildings"; empty: the default set
	std::string Places;
};

// A play screen over a level written by the test ("levels/acts/"): owned
// "Camping1" (Place1, upgradable), owned "Camping3" (Place2, top of its
// chain), an owned empty place (Place3), a "Hostel1" of someone else (Place4),
// an owned "PRAgency" (Place5, Type 5 with a feature), owned campings at the
// far left (Left) and the far right (Right) of the field, and owned buildings
// of Types 3, 4, 6 and 7 ("CityMall" Mall, "TruckStation" Truck, "REAgency"
// Estate, "QuietPark" Aqua, the last without features).
class CPlayScreenLevel
{
public:
	explicit CPlayScreenLevel(const SLevelStart& start = SLevelStart());

	GGamePlayScene* screen() const { return Screen; }
	GGameLevelScene* level() const { return Screen ? Screen->getLevel() : nullptr; }
	GBuildingNode* place(const char* name) const;
	// The place focused as the player's click selects it; null: none.
	void select(const char* name);
	// A control of that name, as the panel's buttons report themselves.
	korvix::ControlNode* control(const char* name, bool enabled = true);
	// Event 59 for a control of that name; the screen's answer.
	bool press(const char* name, bool enabled = true);
	bool hover(korvix::BaseNode* control);
	bool unhover(korvix::BaseNode* control);
	// The text of a child of the panel ("GameMenu/...").
	korvix::TextNode* text(const std::string& path) const;
	korvix::BaseNode* node(const std::string& path) const;

	korvix::test::CTemporaryFolder Pack;
	CPlayScreenBed Bed;

private:
	GGamePlayScene* Screen = nullptr;
	std::vector<korvix::CSmartPointer<korvix::ControlNode>> Controls;
};

} // namespace quellbay::test
