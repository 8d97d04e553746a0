/*
 * Feeds tutorial XML from strings to GTutorialReader and checks the hints it builds, the defaults
 * it leaves, how it scans numbers and what it warns about. Every test goes through readHints,
 * which wraps the text in an XML reader, fills a new GTutorialHints and hands back the reader's
 * verdict through an optional flag. The tests then look at hints by index and cast actions to
 * their concrete types to reach the parsed settings.
 */
#include "game/play/GTutorialReader.h"

#include "game/play/GControlPressAction.h"
#include "game/play/GListItemPressAction.h"
#include "game/play/GTimedAction.h"
#include "game/play/GTutorialHints.h"
#include "tests/game/level/LevelDataFixtures.h"
#include "tests/support/CCapturingLogSink.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;
using korvix::test::CLevelXml;
using korvix::test::CScopedLogCapture;

// The hints are returned even when the read fails, so a test can look at what was kept of a broken
// text.
CSmartPointer<GTutorialHints> readHints(const std::string& text, bool* whole = nullptr)
{
	CLevelXml xml(text);
	auto hints = CSmartPointer<GTutorialHints>::adopt(new GTutorialHints());
	// The name given here is the source that the logged warnings must carry.
	const bool read = GTutorialReader("test/Tutorial.xml").read(xml.reader(), *hints);
	if (whole)
		*whole = read;
	return hints;
}

TEST(GTutorialReaderTest, ReadsEveryElementAndLeavesTheRestAtItsDefaults)
{
	// Starts as the opposite of the expected result, so a flag that is never written fails the
	// check.
	bool whole = false;
	auto hints = readHints("<Tutorial>"
						   "<Hint Tip=\"true\" MessageBox=\"true\" Linnet=\"true\">"
						   "<Position Value=\"100, 200, 5\"/><TextBgType Value=\"2.9\"/>"
						   "<TextPosition Value=\"-10;20\"/><Text Value=\"%Key%\"/>"
						   "<ImageFilename Value=\"pic.png\"/><Unknown Value=\"1\"><Text Value=\"not mine\"/></Unknown>"
						   "<Arrows><Arrow Position=\"5 6 7\" Rotation=\"-45.5\"/><Arrow/><Other/></Arrows>"
						   "<Actions><Action Type=\"Timed\" Time=\"700\"/><Action Type=\"Nothing\"/><Action/>"
						   "<Action Type=\"ControlPress\" Controls=\" UpgradeButton ; ;HotelsButton\"></Action></Actions>"
						   "</Hint>"
						   "<Hint Tip=\"True\" MessageBox=\"1\"/>"
						   "<Hint><Actions/><Arrows/></Hint>"
						   "</Tutorial>",
		&whole);
	EXPECT_TRUE(whole);
	ASSERT_EQ(hints->size(), 3u);
	const GTutorialHint& full = *hints->at(0);
	EXPECT_TRUE(full.Tip);
	EXPECT_TRUE(full.MessageBox);
	EXPECT_TRUE(full.Linnet);
	EXPECT_EQ(full.Position, irr::core::vector3df(100, 200, 5));
	// The fraction is cut off and not rounded: "2.9" gives 2.
	EXPECT_EQ(full.TextBgType, 2);
	// Two numbers set all three coordinates: z becomes 0, not the 1 that a hint without this
	// element keeps.
	EXPECT_EQ(full.TextPosition, irr::core::vector3df(-10, 20, 0));
	// The key is stored untranslated, and the Text nested in the unknown element has not replaced
	// it.
	EXPECT_EQ(full.Text, L"%Key%");
	EXPECT_EQ(full.ImageFilename, "pic.png");
	ASSERT_EQ(full.Arrows.size(), 2u);
	EXPECT_EQ(full.Arrows[0].getPosition(), irr::core::vector3df(5, 6, 7));
	// The single number of "Rotation" becomes the turn about z; the empty second arrow still
	// counts and stays at zero.
	EXPECT_EQ(full.Arrows[0].getRotation(), irr::core::vector3df(0, 0, -45.5f));
	EXPECT_EQ(full.Arrows[1].getPosition(), irr::core::vector3df(0, 0, 0));
	EXPECT_EQ(full.Arrows[1].getRotation(), irr::core::vector3df(0, 0, 0));
	// the unknown types are passed over, the rest kept in file order
	ASSERT_EQ(full.Actions.size(), 2u);
	auto* timed = dynamic_cast<GTimedAction*>(full.Actions[0].get());
	ASSERT_NE(timed, nullptr);
	EXPECT_EQ(timed->getRemainingMs(), 700);
	auto* press = dynamic_cast<GControlPressAction*>(full.Actions[1].get());
	ASSERT_NE(press, nullptr);
	// Blanks around a name are trimmed and the blank entry between the two semicolons is dropped,
	// which leaves two names.
	EXPECT_EQ(press->getControls(), (std::vector<NameId>{NameId("UpgradeButton"), NameId("HotelsButton")}));

	// only "true" is true; the defaults of a bare hint
	for (size_t i : {size_t(1), size_t(2)}) {
		// Hint 1 carries "True" and "1", hint 2 only empty containers; both must equal an
		// untouched hint.
		const GTutorialHint& bare = *hints->at(i);
		EXPECT_FALSE(bare.Tip) << i;
		EXPECT_FALSE(bare.MessageBox) << i;
		EXPECT_FALSE(bare.Linnet) << i;
		EXPECT_EQ(bare.Position, irr::core::vector3df(570, 516, 0)) << i;
		EXPECT_EQ(bare.TextPosition, irr::core::vector3df(-35, -11, 1)) << i;
		EXPECT_EQ(bare.TextBgType, 0) << i;
		EXPECT_TRUE(bare.Text.empty() && bare.Arrows.empty() && bare.Actions.empty()) << i;
	}
}

TEST(GTutorialReaderTest, AFileCutShortIsNotWhole)
{
	bool whole = true;
	auto hints = readHints("<Tutorial><Hint><Text Value=\"a\"/></Hint><Hint><Actions><Action Type=\"Timed\"/>", &whole);
	EXPECT_FALSE(whole);
	ASSERT_EQ(hints->size(), 2u);
	// The second hint and its action are kept although their closing tags never came.
	EXPECT_EQ(hints->at(1)->Actions.size(), 1u);
}

// One text that is used three times over: as the hint's position, as an arrow's position and as a
// list of indices.
struct SNumbers
{
	const char* Name;
	const char* Text;
	irr::core::vector3df Position;
	std::vector<int32_t> Indices;
};

class GTutorialNumbersTest : public ::testing::TestWithParam<SNumbers>
{
};

TEST_P(GTutorialNumbersTest, PositionsAndIndicesAreScannedNumbers)
{
	const SNumbers& row = GetParam();
	// A std::string, because the XML is joined with operator+, which does not work between a
	// literal and a char pointer.
	const std::string value = row.Text;
	auto hints = readHints("<Tutorial><Hint><Position Value=\"" + value + "\"/><Arrows><Arrow Position=\"" + value +
						   "\"/></Arrows><Actions><Action Type=\"ListItemPress\" List=\"L\" Indices=\"" + value +
						   "\"/></Actions></Hint></Tutorial>");
	ASSERT_EQ(hints->size(), 1u);
	const GTutorialHint& hint = *hints->at(0);
	// A position takes the first three numbers and fills up with 0, while the indices keep them
	// all: "x1y2|3 4" gives (1, 2, 3) but four indices.
	EXPECT_EQ(hint.Position, row.Position);
	ASSERT_EQ(hint.Arrows.size(), 1u);
	EXPECT_EQ(hint.Arrows[0].getPosition(), row.Position);
	ASSERT_EQ(hint.Actions.size(), 1u);
	auto* list = dynamic_cast<GListItemPressAction*>(hint.Actions[0].get());
	ASSERT_NE(list, nullptr);
	EXPECT_EQ(list->getIndices(), row.Indices);
}

// Indices drop the fraction towards zero, so -4.75 is -4.75 as a coordinate and -4 as an index.
// Characters that belong to no number only separate, and a minus counts only directly before its
// digits: "- 7" is 7.
INSTANTIATE_TEST_SUITE_P(Texts, GTutorialNumbersTest,
	::testing::Values(SNumbers{"Fractions", "12.5, 40", {12.5f, 40, 0}, {12, 40}},
		SNumbers{"Negatives", "-3;-4.75;5", {-3, -4.75f, 5}, {-3, -4, 5}},
		SNumbers{"OtherSeparators", "x1y2|3 4", {1, 2, 3}, {1, 2, 3, 4}},
		SNumbers{"LoneMinus", "- 7", {7, 0, 0}, {7}},
		SNumbers{"Missing", "", {0, 0, 0}, {}},
		SNumbers{"OneOnly", "9", {9, 0, 0}, {9}}),
	[](const ::testing::TestParamInfo<SNumbers>& info) { return std::string(info.param.Name); });

TEST(GTutorialReaderTest, HintsThatCannotWorkAsWrittenAreLoggedWithFileAndNumber)
{
	// Has to exist before the text is read, since the warnings are logged during readHints.
	CScopedLogCapture log;
	auto hints = readHints("<Tutorial>"
						   "<Hint><Text Value=\"fine\"/><Actions><Action Type=\"ControlPress\" Controls=\"A\"/></Actions></Hint>"
						   "<Hint><Text Value=\"t\"/><Actions><Action Type=\"BuildingPress\"/></Actions></Hint>"
						   "<Hint><Actions><Action Type=\"ListItemPress\" List=\"L\"/></Actions></Hint>"
						   "<Hint><Text Value=\"t\"/><Actions><Action Type=\"GeneratePauseRequest\"/></Actions></Hint>"
						   "<Hint><Actions><Action Type=\"GeneratePauseRequest\"/></Actions></Hint>"
						   "<Hint MessageBox=\"true\"><Text Value=\"ok\"/><Actions><Action Type=\"GeneratePauseRequest\"/></Actions></Hint>"
						   "</Tutorial>");
	ASSERT_EQ(hints->size(), 6u);
	std::vector<std::string> lines;
	for (const auto& line : log.sink().Lines) {
		EXPECT_EQ(line.Source, "test/Tutorial.xml");
		EXPECT_EQ(line.Level, ELL_WARNING);
		lines.push_back(line.Text);
	}
	// Numbers in the messages count from 1, so "hint 2" is at(1). The first hint can work as
	// written, and the sixth pauses like the fourth and fifth but is a message box; neither may be
	// logged.
	const std::vector<std::string> expected = {
		"Tutorial: hint 2: an action filters by an empty \"BuildingTypes\" and refuses every click of its kind",
		"Tutorial: hint 3: an action filters by an empty \"Indices\" and refuses every click of its kind",
		"Tutorial: hint 4: cannot end by itself; it waits until its kind is skipped",
		"Tutorial: hint 5: cannot end by itself and has no text to skip it by; a level it paused stays paused"};
	// Comparing the whole list also checks the order and that no further warning was logged.
	EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace quellbay
