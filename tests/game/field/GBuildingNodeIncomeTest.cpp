/*
 * Checks how places on the field serve guests and earn money: which rectangles overlap, who claims
 * the guests, which bonuses add up, and what the smile and the glow show. The fixture parks the
 * level's places far away as empty ones, then put() gives chosen places a position, a
 * configuration written as property markup and a fresh income bonus. Because put() recalculates
 * the bonus of the place it was given, a test that adds neighbours afterwards calls
 * recalculateIncomeBonus() again before reading percentages or sources. Level-wide bonuses are
 * written straight into the level's modifier values and reset when the test ends.
 */
#include "tests/game/field/FieldFixtures.h"

#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/State.h"

#include <gtest/gtest.h>

namespace quellbay::test {
namespace {

using namespace korvix;

// Type 0 is a hotel and 7 an aqua park; types 1 and 2 are used here for kiosks, huts, statues and
// the like. Level 0 stands for an empty place, which earns nothing. The text in more is appended
// as it is, so it has to consist of whole elements.
std::string props(const std::string& name, int level, int type, const std::string& more = "")
{
	return "<string Name=\"Name\" Value=\"" + name + "\"/><int Name=\"Level\" Value=\"" + std::to_string(level) +
		"\"/><int Name=\"Type\" Value=\"" + std::to_string(type) + "\"/>" + more;
}

// The two numbers are joined by a semicolon, so area(200, 100) gives the value 200;100. A building
// without this property has no place in range.
std::string area(int width, int height)
{
	return "<vector2d Name=\"ServeArea\" Value=\"" + std::to_string(width) + ";" + std::to_string(height) + "\"/>";
}

// Every place of the first level moved out of the way, then those a test needs put back.
class ServeAreas : public testing::Test
{
protected:
	void SetUp() override
	{
		for (const auto& place : bed.Level->getBuildings()) {
			place->setConfiguration(makeBuilding(props("Nothing", 0, 1)).get(), false);
			// The problem is cleared after the configuration because a switch of configuration can
			// set a problem of its own.
			place->setProblem(0);
			// The largest area used here is 400 x 400 and the places under test stand at positive
			// coordinates, so a place parked at -5000 overlaps none of them.
			place->setPosition(irr::core::vector3df(-5000, -5000, 0));
		}
	}
	// Brings a parked place back into play. Position, ownership, luck and configuration are
	// settled first and the bonus is recalculated last, so the result fits the place's final
	// state. Neighbours put later are not part of that result.
	GBuildingNode* put(const char* name, float x, float y, const std::string& configuration, bool owned = true)
	{
		GBuildingNode* place = bed.place(name);
		place->setPosition(irr::core::vector3df(x, y, 0));
		place->setOwned(owned);
		// Luck moves the bonus by 10 either way, so it is made neutral to keep it out of the sums
		// in the tests.
		place->setLuckinessType(0);
		place->setConfiguration(makeBuilding(configuration).get(), false);
		place->recalculateIncomeBonus();
		return place;
	}

	CFieldBed bed;
};

// The area of 200 x 100 reaches 100 to either side and 50 up and down from (370, 228), which gives
// (270, 178)-(470, 278). The bounds have their middle at (367.5, 230), so the two centres lie a
// little apart.
TEST_F(ServeAreas, TheServeRectangleIsCentredOnThePlace)
{
	GBuildingNode* cafe = put("Place1", 300, 200, props("Kiosk", 1, 1, area(200, 100)));
	EXPECT_EQ(cafe->getServeRect(cafe->getConfiguration()), irr::core::recti(270, 178, 470, 278));
	EXPECT_EQ(cafe->getSelfRect(), irr::core::recti(300, 200, 435, 260));
	// a place's own serving rectangle stands in for its bounds
	GBuildingNode* lot = bed.place("Place4");
	lot->setPosition(irr::core::vector3df(100, 50, 0));
	// The rectangle starts 20 to the right of and 20 below the position (100, 50) and measures 95
	// x 40.
	EXPECT_EQ(lot->getSelfRect(), irr::core::recti(120, 70, 215, 110));
}

// Edges that merely touch do not count as overlap, so the border is tested to the unit on all four
// sides.
TEST_F(ServeAreas, OnlyRectanglesThatOverlapAreInRange)
{
	// the kiosk serves (270, 178)-(470, 278); Place3's rectangle is 135 x 60
	GBuildingNode* kiosk = put("Place1", 300, 200, props("Kiosk", 1, 1, area(200, 100)));
	struct SCase
	{
		float X, Y;
		bool InRange;
	};
	// The rows come in pairs, one for each side. On the right, x = 470 puts the hut's left edge on
	// the area's right edge and misses, while 469 overlaps by one. On the left, 135 + 135 = 270
	// touches and 136 gives 271. Below, 278 misses and 277 hits. Above, 118 + 60 = 178 touches and
	// 119 gives 179.
	for (const SCase& row : {SCase{470, 200, false}, SCase{469, 200, true}, SCase{135, 200, false},
			 SCase{136, 200, true}, SCase{300, 278, false}, SCase{300, 277, true}, SCase{300, 118, false},
			 SCase{300, 119, true}}) {
		SCOPED_TRACE(std::to_string(row.X) + ", " + std::to_string(row.Y));
		put("Place3", row.X, row.Y, props("Hut", 1, 1));
		const std::vector<GBuildingNode*> inRange = kiosk->getBuildingsInServeArea(kiosk->getConfiguration());
		// The kiosk stands within its own rectangle, yet the count is 0 when the hut is out of
		// range, so a place does not list itself.
		EXPECT_EQ(inRange.size(), row.InRange ? 1u : 0u);
	}
	kiosk->setConfiguration(makeBuilding(props("Kiosk", 1, 1)).get(), false);
	EXPECT_TRUE(kiosk->getBuildingsInServeArea(kiosk->getConfiguration()).empty()) << "no area, no range";
}

// Guests are claimed per Name of the server. Two places called Kiosk cover the same hut; the first
// gets its 10 guests and the second none. A server with another Name has a claim of its own, so
// the same guests can count for a Kiosk and a Bar at once.
TEST_F(ServeAreas, TheFirstServerOfAKindKeepsItsGuests)
{
	const std::string hut = props("Hut", 1, 1, "<int Name=\"GuestsCount\" Value=\"10\"/>");
	GBuildingNode* guests = put("Place3", 300, 200, hut);
	const std::string kiosk = props("Kiosk", 1, 1, area(400, 300) + "<float Name=\"ServeIncome\" Value=\"2\"/>");
	GBuildingNode* first = put("Place1", 250, 200, kiosk);
	GBuildingNode* second = put("Place2", 350, 200, kiosk);
	EXPECT_EQ(guests->getServedBy(NameId("Kiosk")), first);
	EXPECT_EQ(first->getServedGuests(first->getConfiguration()), 10);
	EXPECT_EQ(second->getServedGuests(second->getConfiguration()), 0);
	EXPECT_EQ(second->getServedGuests(second->getConfiguration(), false), 0);
	// a kiosk of another Name serves them too
	GBuildingNode* bar = put("Place5", 300, 150, props("Bar", 1, 1, area(400, 300) + "<float Name=\"ServeIncome\" Value=\"1\"/>"));
	EXPECT_EQ(guests->getServedBy(NameId("Bar")), bar);
	// guests of a place at work or with a problem are nobody's
	guests->setProblem(GBuildingNode::EP_BROKEN);
	EXPECT_EQ(first->getServedGuests(first->getConfiguration()), 0);
	// The problem is cleared before the state is set, so the next zero comes from the work alone.
	guests->setProblem(0);
	guests->setState(GBuildingNode::ES_WORK, nullptr);
	EXPECT_EQ(first->getServedGuests(first->getConfiguration()), 0);
	// Back to idle, which returns the guests to the first kiosk for the income check at the end.
	guests->setState(0, nullptr);
	// below one per guest a kiosk serves nobody
	const std::string cheap = props("Stall", 1, 1, area(400, 300) + "<float Name=\"ServeIncome\" Value=\"0.5\"/>");
	GBuildingNode* stall = put("Place6", 300, 250, cheap);
	EXPECT_EQ(guests->getServedBy(NameId("Stall")), nullptr);
	EXPECT_EQ(stall->getServedGuests(stall->getConfiguration()), 0);
	// income: guests x ServeIncome + Income raised by the bonus
	EXPECT_FLOAT_EQ(first->getIncome(), 20.f);
}

// Bonus sources are told apart by Name, as servers are. Two statues and a garden cover the hotel.
// It takes 10 from the first statue and 5 from the garden while the second statue adds nothing, so
// the bonus is 15 percent and an Income of 100 becomes 115.
TEST_F(ServeAreas, EachKindOfBonusSourceCountsOnce)
{
	const std::string statue = props("Statue", 1, 2,
		area(400, 300) + "<float Name=\"ServeAreaIncomeBonus\" Value=\"10\"/>"
						 "<float Name=\"BrokenServeAreaIncomeBonus\" Value=\"-5\"/>");
	GBuildingNode* hotel = put("Place3", 300, 200, props("Hotel", 1, 0, "<float Name=\"Income\" Value=\"100\"/>"));
	GBuildingNode* first = put("Place1", 250, 200, statue);
	GBuildingNode* second = put("Place2", 350, 200, statue);
	GBuildingNode* garden = put("Place5", 300, 150,
		props("Garden", 1, 2, area(400, 300) + "<float Name=\"ServeAreaIncomeBonus\" Value=\"5\"/>"));
	// The hotel was put before its neighbours, so the recalculation in put() ran without them.
	hotel->recalculateIncomeBonus();
	EXPECT_FLOAT_EQ(hotel->getIncomeBonusPercent(), 15.f);
	EXPECT_EQ(hotel->getBonusSources(), (std::vector<GBuildingNode*>{first, garden}));
	EXPECT_FLOAT_EQ(hotel->getIncome(), 115.f);
	EXPECT_EQ(hotel->formatIncomeText(), L"115");
	// A broken source gives its BrokenServeAreaIncomeBonus and still holds the turn of its kind:
	// -5 + 5 = 0.
	first->setProblem(GBuildingNode::EP_BROKEN);
	hotel->recalculateIncomeBonus();
	EXPECT_FLOAT_EQ(hotel->getIncomeBonusPercent(), 0.f) << "the broken one gives its own bonus, the second is of its kind";
	first->setProblem(0);
	// A source at work is passed over and its turn goes to the second statue: 10 + 5 = 15.
	first->setState(GBuildingNode::ES_WORK, nullptr);
	hotel->recalculateIncomeBonus();
	EXPECT_FLOAT_EQ(hotel->getIncomeBonusPercent(), 15.f) << "one at work gives nothing; the second of its kind counts";
	EXPECT_EQ(hotel->getBonusSources(), (std::vector<GBuildingNode*>{second, garden}));
	// a source's own area covers itself
	second->recalculateIncomeBonus();
	// The first statue is still at work, so the second takes its own 10 and the garden's 5.
	EXPECT_FLOAT_EQ(second->getIncomeBonusPercent(), 15.f);
	EXPECT_EQ(second->getBonusSources().front(), second);
}

// Level-wide percentages are added up, and the place and the configuration's Name decide which of
// them apply. StationIncomeBonus1 comes on top of the 5 the level already gives, so setting it to
// 1 makes 6. Luck is worth 10 either way: 20 + 6 + 3 + 4 is 33, which becomes 23 or 43.
TEST_F(ServeAreas, LevelBonusesByPlaceKindAndLuck)
{
	GBuildingNode* place = put("Place5", 300, 200, props("Camping1", 1, 0, "<float Name=\"Income\" Value=\"100\"/>"));
	GLevelConfiguration* level = bed.Level->getLevelConfiguration();
	GLevelModifierValues& values = level->getModifierValues();
	// level 1: Place5 takes the pyramid bonus, Camping1 the first station bonus of 5
	place->recalculateIncomeBonus();
	EXPECT_FLOAT_EQ(place->getIncomeBonusPercent(), 5.f);
	values.PyramidIncomeBonus = 20.f;
	values.StationIncomeBonus1 = 1.f;
	values.AquaParkIncomeBonus = 3.f;
	values.PRIncomeBonus = 4.f;
	place->setLuckinessType(-1);
	EXPECT_FLOAT_EQ(place->getIncomeBonusPercent(), 20.f + 6.f + 3.f + 4.f - 10.f);
	place->setLuckinessType(1);
	EXPECT_FLOAT_EQ(place->getIncomeBonusPercent(), 20.f + 6.f + 3.f + 4.f + 10.f);
	// an aqua park takes no aqua park bonus; another place no pyramid bonus
	place->setConfiguration(makeBuilding(props("Camping1", 1, 7)).get(), false);
	// With neutral luck 20 + 6 + 4 = 30 is left; the 3 for aqua parks is missing because type 7 is
	// one itself.
	place->setLuckinessType(0);
	EXPECT_FLOAT_EQ(place->getIncomeBonusPercent(), 20.f + 6.f + 4.f);
	GBuildingNode* other = put("Place1", 600, 200, props("Hut", 1, 0));
	other->recalculateIncomeBonus();
	// Neither the place nor the Name matches a special bonus here, so 3 + 4 = 7 remains.
	EXPECT_FLOAT_EQ(other->getIncomeBonusPercent(), 3.f + 4.f);
	values.reset();
}

// The text cuts the bonus towards zero: 12.7 reads +12% and -5.2 reads -5%. Visibility goes by the
// uncut value, so 0.5 still shows as +0%, while exactly 0 hides the smile. Negative values are
// red, and between 12.7 and 15 the face turns from blue to green.
TEST_F(ServeAreas, TheSmileShowsTheBonusInItsColour)
{
	GBuildingNode* place = put("Place4", 300, 200, props("Hut", 1, 0));
	TextNode* smile = place->getSmileIcon();
	ASSERT_TRUE(smile);
	auto* face = nodeCast<SpriteNode>(smile->getChild(0));
	ASSERT_TRUE(face);
	GLevelModifierValues& values = bed.Level->getLevelConfiguration()->getModifierValues();
	struct SCase
	{
		float Bonus;
		const wchar_t* Text;
		const char* Face;
	};
	for (const SCase& row : {SCase{12.7f, L"+12%", "Blue.png"}, SCase{15.f, L"+15%", "Green.png"},
			 SCase{-3.f, L"-3%", "Red.png"}, SCase{-5.2f, L"-5%", "Red.png"}, SCase{0.5f, L"+0%", "Blue.png"}}) {
		SCOPED_TRACE(row.Bonus);
		// Luck is neutral and no source or special name applies, so the PR bonus is the whole
		// percentage.
		values.PRIncomeBonus = row.Bonus;
		place->recalculateIncomeBonus();
		EXPECT_TRUE(smile->isVisible());
		EXPECT_EQ(smile->getText(), row.Text);
		ASSERT_TRUE(face->getAtlasTexture());
		EXPECT_EQ(face->getAtlasTexture()->getContentId().getName(), std::string("levels/common/Smiles/") + row.Face);
	}
	values.PRIncomeBonus = 0.f;
	place->recalculateIncomeBonus();
	EXPECT_FALSE(smile->isVisible());
	values.PRIncomeBonus = 10.f;
	// The bonus is 10 at this point, so it is the type and not a zero bonus that hides the smile.
	place->setConfiguration(makeBuilding(props("Kiosk", 1, 1)).get(), false);
	place->recalculateIncomeBonus();
	EXPECT_FALSE(smile->isVisible()) << "only hotels smile";
	values.reset();
}

// While construction runs, the place earns the Income of its previous configuration. The new
// configuration is set first and the state after it, so there is an earlier building to fall back
// on.
TEST_F(ServeAreas, AnUpgradeEarnsWhatTheBuildingBeforeEarned)
{
	GBuildingNode* hotel = put("Place3", 300, 200, props("Hut", 1, 0, "<float Name=\"Income\" Value=\"1234.5\"/>"));
	hotel->setConfiguration(makeBuilding(props("Hut2", 2, 0, "<float Name=\"Income\" Value=\"5000\"/>")).get(), false);
	hotel->setState(GBuildingNode::ES_CONSTRUCTION, nullptr);
	EXPECT_FLOAT_EQ(hotel->getIncome(), 1234.5f);
	// Asked about a given configuration, the text shows that configuration's own figure even while
	// the upgrade runs.
	EXPECT_EQ(hotel->formatIncomeText(hotel->getConfiguration()), L"5,000");
	hotel->setState(0, nullptr);
	EXPECT_EQ(hotel->formatIncomeText(), L"5,000");
	// Level 0 earns nothing, whatever Income it names: 9 becomes 0.
	EXPECT_FLOAT_EQ(hotel->getIncome(makeBuilding(props("Lot", 0, 0, "<float Name=\"Income\" Value=\"9\"/>")).get()), 0.f);
}

// showServeArea() takes the configuration to try out, not the lot's own, draws its area over the
// lot and tints the neighbours inside it. Null ends the preview.
TEST_F(ServeAreas, APreviewShowsTheAreaOnAGridAndMakesTheServedGlow)
{
	GBuildingNode* lot = put("Place4", 650, 410, props("BuildingPlace", 0, 0), false);
	// The hut stands on the same spot as the lot, so it is certain to lie within the 400 x 400
	// area.
	GBuildingNode* hut = put("Place5", 650, 410, props("Hut", 1, 1, "<int Name=\"GuestsCount\" Value=\"4\"/>"));
	hut->setBounds(irr::core::vector3df(85, 60, 0));
	const auto preview = makeBuilding(props("Kiosk", 1, 1, area(400, 400) + "<float Name=\"ServeIncome\" Value=\"1\"/>"));
	lot->showServeArea(preview.get());
	BaseNode* overlay = lot->getServeAreaNode();
	ASSERT_TRUE(overlay);
	EXPECT_TRUE(overlay->isVisible());
	// a box of 85 x 60 gives 80 x 120: one row more than rounding gives
	EXPECT_EQ(overlay->getBounds(), irr::core::vector3df(80, 120, 0));
	// The overlay sits at the middle of the 85 x 60 box, (42.5, 30), and its pivot is half of its
	// own 80 x 120, so it is centred on the lot.
	EXPECT_EQ(overlay->getPosition(), irr::core::vector3df(42.5f, 30, -500));
	EXPECT_EQ(overlay->getPivotPoint(), irr::core::vector2df(40, 60));
	ASSERT_TRUE(overlay->getCurrentState());
	// A configuration that earns from guests gives the green grid and one that gives an income
	// bonus the blue one. The tints of the neighbours follow the same split.
	EXPECT_EQ(overlay->getCurrentState()->getName(), NameId("Green"));
	auto* picture = nodeCast<SpriteNode>(hut->getTemplateRoot()->findChild(NameId("Building"), 1));
	ASSERT_TRUE(picture);
	EXPECT_EQ(picture->getBlendType(), 1);
	EXPECT_EQ(picture->getTintColor(), irr::video::SColor(0xFF003000));
	const auto bonus = makeBuilding(props("Fountain", 1, 2, area(400, 400) + "<float Name=\"ServeAreaIncomeBonus\" Value=\"5\"/>"));
	lot->showServeArea(bonus.get());
	EXPECT_EQ(overlay->getCurrentState()->getName(), NameId("Blue"));
	EXPECT_EQ(picture->getTintColor(), irr::video::SColor(0xFF000030));
	lot->showServeArea(nullptr);
	EXPECT_FALSE(overlay->isVisible());
	// an area wholly outside the play field shows nothing
	lot->setPosition(irr::core::vector3df(3000, 3000, 0));
	lot->showServeArea(preview.get());
	EXPECT_FALSE(overlay->isVisible());
}

// For a built hotel the glow runs the other way: the places that serve it or raise its income
// light up, the server green and the bonus source blue. The hotel has no serve area of its own, so
// its overlay stays hidden.
TEST_F(ServeAreas, ABuiltHotelMakesItsServersAndBonusSourcesGlow)
{
	GBuildingNode* hotel = put("Place3", 300, 200, props("Hotel", 1, 0, "<int Name=\"GuestsCount\" Value=\"4\"/>"));
	GBuildingNode* kiosk = put("Place1", 250, 200,
		props("Kiosk", 1, 1, area(400, 300) + "<float Name=\"ServeIncome\" Value=\"1\"/>"));
	GBuildingNode* statue = put("Place2", 350, 200,
		props("Statue", 1, 2, area(400, 300) + "<float Name=\"ServeAreaIncomeBonus\" Value=\"10\"/>"));
	// The statue was put after the hotel, so the hotel's bonus sources are gathered again first.
	hotel->recalculateIncomeBonus();
	hotel->showServeArea(hotel->getConfiguration());
	EXPECT_FALSE(hotel->getServeAreaNode()->isVisible());
	auto pictureOf = [](GBuildingNode* place) {
		return nodeCast<SpriteNode>(place->getTemplateRoot()->findChild(NameId("Building"), 1));
	};
	EXPECT_EQ(pictureOf(kiosk)->getTintColor(), irr::video::SColor(0xFF003000));
	EXPECT_EQ(pictureOf(statue)->getTintColor(), irr::video::SColor(0xFF000030));
}

} // namespace
} // namespace quellbay::test
