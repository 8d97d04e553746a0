/*
 * Reads lists of level modifiers from XML and applies them to a set of values, either a bare
 * GLevelModifierValues or the one inside a level configuration. The first test takes each numeric
 * type alone and proves that it moves its own field only. The second combines several modifiers
 * and shows how multiplying, adding and switching types build up, and that a reset is what undoes
 * them. The last covers input that is left out and reading into a list that is already filled.
 */
#include "engine/core/TextConversion.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GLevelModifiers.h"
#include "tests/game/level/LevelDataFixtures.h"

#include <gtest/gtest.h>

using namespace korvix;
using namespace quellbay;

namespace {

// The modifiers of one "LevelModifiers" element.
CSmartPointer<GLevelModifiers> readModifiers(const std::string& body)
{
	auto modifiers = CSmartPointer<GLevelModifiers>::adopt(new GLevelModifiers());
	test::CLevelXml xml("<LevelModifiers>" + body + "</LevelModifiers>");
	// The list is loaded from an element inside a document, so the reader must be moved onto that
	// element before load is called.
	xml.advanceTo(L"LevelModifiers");
	modifiers->load(xml.reader());
	return modifiers;
}

} // namespace

TEST(GLevelModifiersTest, EveryTypeActsOnItsOwnValue)
{
	const struct
	{
		const char* Type;
		// A pointer to member lets one loop check the field that belongs to each type and compare
		// it with all the others.
		float GLevelModifierValues::*Field;
		float Value;
		// Multipliers start at 1 and additions at 0, so a single modifier leaves exactly its own
		// value: 1 * 0.9 is 0.9 and 0 + 9 is 9.
		float Expected;
	} cases[] = {
		{"MaterialDeliveryTimeM", &GLevelModifierValues::MaterialDeliveryTimeM, 0.5f, 0.5f},
		{"WorkerDeliveryTimeM", &GLevelModifierValues::WorkerDeliveryTimeM, 0.5f, 0.5f},
		{"MaterialPriceM", &GLevelModifierValues::MaterialPriceM, 0.9f, 0.9f},
		{"WorkerPriceM", &GLevelModifierValues::WorkerPriceM, 0.8f, 0.8f},
		{"WorkersCostA", &GLevelModifierValues::WorkersCostA, 1.5f, 1.5f},
		{"BuildTimeM", &GLevelModifierValues::BuildTimeM, 2.f, 2.f},
		{"PyramidIncomeBonus", &GLevelModifierValues::PyramidIncomeBonus, 5.f, 5.f},
		{"StationIncomeBonus1", &GLevelModifierValues::StationIncomeBonus1, 6.f, 6.f},
		{"StationIncomeBonus2", &GLevelModifierValues::StationIncomeBonus2, 7.f, 7.f},
		{"AquaParkIncomeBonus", &GLevelModifierValues::AquaParkIncomeBonus, 8.f, 8.f},
		{"PRIncomeBonus", &GLevelModifierValues::PRIncomeBonus, 9.f, 9.f},
		{"BuyNotForSaleBuildingPriceBonus", &GLevelModifierValues::BuyNotForSaleBuildingPriceBonus, 10.f, 10.f},
		{"BuyBuildingPriceDiscount", &GLevelModifierValues::BuyBuildingPriceDiscount, 11.f, 11.f},
		{"OwnedBuildingPriceBonus", &GLevelModifierValues::OwnedBuildingPriceBonus, 12.f, 12.f},
		{"GuestsCountM", &GLevelModifierValues::GuestsCountM, 1.25f, 1.25f},
	};
	for (const auto& c : cases) {
		// The factory is tried directly first, and the type name it reports must be the one that
		// was asked for.
		auto modifier = CSmartPointer<GLevelModifier>::adopt(createLevelModifier(fromUtf8(c.Type)));
		ASSERT_TRUE(modifier) << c.Type;
		EXPECT_EQ(toUtf8(modifier->getTypeName()), c.Type);
		auto modifiers = readModifiers(std::string("<Modifier Type=\"") + c.Type + "\" Value=\"" +
			std::to_string(c.Value) + "\"/>");
		GLevelModifierValues values;
		// A second default set serves as the reference for the fields that must not move.
		const GLevelModifierValues untouched;
		modifiers->applyAll(values);
		EXPECT_FLOAT_EQ(values.*c.Field, c.Expected) << c.Type;
		// nothing else moves
		for (const auto& other : cases) {
			if (other.Field != c.Field) {
				EXPECT_EQ(values.*other.Field, untouched.*other.Field) << c.Type << " moved " << other.Type;
			}
		}
		EXPECT_EQ(values.CanReceiveMoneyLetters, untouched.CanReceiveMoneyLetters) << c.Type;
		EXPECT_EQ(values.CanBuildingsBroke, untouched.CanBuildingsBroke) << c.Type;
	}
}

TEST(GLevelModifiersTest, MultipliersCompoundAdditionsSumAndTheLastFlagWins)
{
	auto modifiers = readModifiers(
		"<Modifier Type=\"MaterialPriceM\" Value=\"0.9\"/>"
		"<Modifier Type=\"MaterialPriceM\" Value=\"0.9\"/>"
		"<Modifier Type=\"PRIncomeBonus\" Value=\"10\"/>"
		"<Modifier Type=\"PRIncomeBonus\" Value=\"2.5\"/>"
		"<Modifier Type=\"CanBuildingsBroke\" Value=\"0\"/>"
		"<Modifier Type=\"CanReceiveMoneyLetters\" Value=\"1\"/>"
		"<Modifier Type=\"CanReceiveMoneyLetters\" Value=\"-1\"/>"
		"<Modifier Type=\"CanBuildingsBroke\" Value=\"0.5\"/>");
	// Repeated types are all kept, in contrast to a table that would hold one modifier per type.
	ASSERT_EQ(modifiers->getCount(), 8u);
	auto level = CSmartPointer<GLevelConfiguration>::adopt(new GLevelConfiguration());
	modifiers->applyAll(*level);
	// This is a reference into the level, so the later resets and recalculations are seen through
	// it without fetching it again.
	const GLevelModifierValues& values = level->getModifierValues();
	// Two factors of 0.9 are multiplied, 1 * 0.9 * 0.9, not added up to a discount of 0.2.
	EXPECT_FLOAT_EQ(values.MaterialPriceM, 0.81f);
	EXPECT_FLOAT_EQ(values.PRIncomeBonus, 12.5f);
	// Order decides for flags: the letters get 1 and then -1 and end off, the breakdowns get 0 and
	// then 0.5 and end on.
	EXPECT_FALSE(values.CanReceiveMoneyLetters);
	EXPECT_TRUE(values.CanBuildingsBroke);

	// a flag is on only above zero
	for (const auto& [text, on] : {std::pair<const char*, bool>{"0", false}, {"0.001", true}, {"-0.5", false}}) {
		GLevelModifierValues flags;
		readModifiers(std::string("<Modifier Type=\"CanReceiveMoneyLetters\" Value=\"") + text + "\"/>")->applyAll(flags);
		EXPECT_EQ(flags.CanReceiveMoneyLetters, on) << text;
	}

	// a recalculation starts from the reset values
	level->getModifierValues().reset();
	readModifiers("<Modifier Type=\"CanBuildingsBroke\" Value=\"0\"/>")->applyAll(*level);
	EXPECT_FALSE(values.CanBuildingsBroke);
	level->getModifierValues().reset();
	EXPECT_TRUE(values.CanBuildingsBroke);
	// The two flags reset to opposite states: breakdowns on, money letters off.
	EXPECT_FALSE(values.CanReceiveMoneyLetters);
	EXPECT_FLOAT_EQ(values.MaterialPriceM, 1.f);
}

TEST(GLevelModifiersTest, UnknownTypesAndOtherElementsAreLeftOut)
{
	test::CScopedLogCapture capture;
	auto modifiers = readModifiers(
		"<Modifier Type=\"materialpricem\" Value=\"0.5\"/>"
		"<Modifier Value=\"0.5\"/>"
		"<Other Type=\"BuildTimeM\" Value=\"4\"><Modifier Type=\"BuildTimeM\" Value=\"3\"/></Other>"
		"<Modifier Type=\"BuildTimeM\" Value=\"2\"><Modifier Type=\"WorkerPriceM\" Value=\"5\"/></Modifier>"
		"<Modifier Type=\"WorkersCostA\"/>");
	// What remains is the outer BuildTimeM and the WorkersCostA; the modifier inside Other and the
	// one nested in another modifier do not count.
	ASSERT_EQ(modifiers->getCount(), 2u);
	EXPECT_EQ(modifiers->getModifier(0)->getKind(), GLevelModifier::EK_BUILD_TIME_M);
	EXPECT_FLOAT_EQ(modifiers->getModifier(0)->getValue(), 2.f);
	// A missing Value reads as 0, and the modifier is still kept.
	EXPECT_FLOAT_EQ(modifiers->getModifier(1)->getValue(), 0.f);
	// An index past the end gives null.
	EXPECT_EQ(modifiers->getModifier(2), nullptr);
	EXPECT_TRUE(capture.contains("Level modifiers: unknown Type 'materialpricem' is left out", ELL_WARNING));
	// Names must match exactly: a trailing space is enough to fail, just as lower case was above.
	EXPECT_EQ(createLevelModifier(L"BuildTimeM "), nullptr);

	// reading again replaces the list
	test::CLevelXml xml("<LevelModifiers/>");
	// The same object is loaded a second time, now from an element without children.
	xml.advanceTo(L"LevelModifiers");
	modifiers->load(xml.reader());
	EXPECT_EQ(modifiers->getCount(), 0u);
}
