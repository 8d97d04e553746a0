#include "engine/content/CContentManager.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/io/CMemoryFile.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/sound/CSoundManager.h"
#include "engine/scene/SceneManager.h"
#include "game/frontend/GComicsScene.h"
#include "game/frontend/GLoadingLevelScene.h"
#include "game/level/GComicsConfiguration.h"
#include "game/level/GComicsEntry.h"
#include "tests/game/frontend/FrontEndFixtures.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CTemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace quellbay {
namespace {

using namespace korvix;
using test::CFrontEndBed;
using test::childAt;
using test::stateOf;

constexpr const char* RealComic = "scenes/ComicsScene1.kscn";

// A state that lasts ms milliseconds. Tests that look into the middle of a change depend on the
// default of 100, so another default moves what they see.
std::string fade(const char* name, int ms = 100)
{
	return "<State Name=\"" + std::string(name) +
		"\"><Animator Type=\"KeyFrame\" Name=\"Fade\"><Properties><color Name=\"TintColor\" Value=\"ffffffff\"/>"
		"</Properties><KeyFrame t=\"0\" Value0=\"ffffffff\"/><KeyFrame t=\"" +
		std::to_string(ms) + "\" Value0=\"80ffffff\"/></Animator></State>";
}

// A state without a fade of its own: its start animator names the same state again for the nodes
// below, so the fades of the children set its length.
std::string waitForChildren(const char* name)
{
	return "<State Name=\"" + std::string(name) + "\"><StartAnimator Type=\"SetStates\"><State Name=\"" + name +
		"\"/></StartAnimator></State>";
}

// Writes one node element with its name, states and children, leaving out the States element when
// there are none. The texts go in unescaped, so they must not hold quotes or angle brackets.
std::string named(const std::string& type, const std::string& name, const std::string& inner = "",
	const std::string& states = "")
{
	return "<SceneNode Type=\"" + type + "\"><Properties><string Name=\"Name\" Value=\"" + name +
		"\"/></Properties>" + (states.empty() ? "" : "<States>" + states + "</States>") + inner + "</SceneNode>";
}

// One panel: its texts of the kinds given (",", in order) under "Bg"; "-"
// for a panel without "Bg" (a frame only); with "!" first, the auction marker too.
std::string panel(int number, std::string kinds)
{
	std::string inner;
	// The marker sign is cut off before the kinds are read, so it combines with the rest:
	// "!TextBg" is a marker and one text.
	if (!kinds.empty() && kinds[0] == '!') {
		inner += named("BaseNode", "NavToMini3Marker");
		kinds.erase(0, 1);
	}
	if (kinds == "-") {
		// a frame but no picture
		inner += named("BaseNode", "Frame");
	} else {
		std::string texts;
		std::stringstream list(kinds);
		std::string kind;
		while (std::getline(list, kind, ','))
			texts += named("BaseNode", kind, "", fade("OnAppear") + fade("OnDisappear"));
		inner += named("BaseNode", "Bg", texts, fade("OnAppear") + fade("OnDisappear") + fade("Unhide"));
	}
	return named("BaseNode", "Panel" + std::to_string(number), inner,
		waitForChildren("OnAppear") + waitForChildren("OnDisappear") + waitForChildren("Unhide"));
}

// A comic of the test's own: one panel per entry.
std::string comicText(const std::vector<std::string>& panels, bool withParts = true)
{
	std::string parts;
	for (size_t i = 0; i < panels.size(); ++i)
		parts += panel(static_cast<int>(i) + 1, panels[i]);
	// An empty list of panels still writes an empty "Parts" node; withParts false leaves the node
	// out altogether. The scene has to cope with both.
	const std::string inner = named("BaseNode", "DarkBg", "", fade("OnAppear") + fade("OnDisappear")) +
		named("ButtonNode", "BackButton", "", fade("OnAppear")) + (withParts ? named("BaseNode", "Parts", parts) : "");
	return "<?xml version=\"1.0\"?>" + named("GComicsScene", "Comic", named("ControlNode", "Scene", inner));
}

CSmartPointer<GComicsScene> loadComic(CFrontEndBed& bed, const std::string& text)
{
	// The file reads from this copy, which is declared before it and therefore outlives it.
	std::string bytes = text;
	auto file = CSmartPointer<io::CMemoryFile>::adopt(
		new io::CMemoryFile(bytes.data(), static_cast<long>(bytes.size()), "scenes/FixtureComic.kscn", false));
	auto loaded = CSmartPointer<CContent>::adopt(bed.game()->getContentManager()->getContent(ECT_SCENE_NODE, file.get()));
	// The returned pointer takes its own reference before loaded gives up the first one. Content
	// of another class, or none, gives null.
	return CSmartPointer<GComicsScene>(nodeCast<GComicsScene>(dynamic_cast<BaseNode*>(loaded.get())));
}

// The comic opened over a stand-in of the map, its transition and first panel run.
CSmartPointer<GComicsScene> openComic(CFrontEndBed& bed, const std::vector<std::string>& panels)
{
	CSmartPointer<GComicsScene> comic = loadComic(bed, comicText(panels));
	bed.showStandIn<test::CMapStandIn>();
	EXPECT_TRUE(comic && bed.game()->getMainSceneManager()->getActiveScene()->openScene(comic.get(), false));
	bed.advance(600);
	return comic;
}

// 600 ms cover the fade of the text, the fade of the panel and the coming of the next one at 100
// ms each.
void click(CFrontEndBed& bed, GComicsScene* comic)
{
	EXPECT_TRUE(bed.press(comic, "Scene"));
	bed.advance(600);
}

// The texts of the current panel that show, by kind, joined by ",".
std::string visibleTexts(const GComicsScene* comic)
{
	std::string shown;
	for (const BaseNode* text : comic->getTexts()) {
		if (text->isVisible())
			shown += (shown.empty() ? "" : ",") + text->getName().toString();
	}
	return shown;
}

TEST(GComicsSceneTest, TextsComeOneByOneAsTheirKindsSay)
{
	struct SCase
	{
		const char* Kinds;
		// the text shown after the panel came in, then after each click
		std::vector<int> TextIndices;
		// what shows once the panel is done ("" when it never ends)
		bool Ends;
		const char* Left;
	};
	// In the first case text 0 waits for a click. The click moves on to text 1, which does not
	// wait, and so to text 2; the next click brings the index to 3, the number of texts, and the
	// panel ends. In the fifth case the index is already 1 before a click, as TextBgNoDisappear
	// does not hold up the sequence; a click makes it 2, yet the panel stays.
	const SCase cases[] = {
		{"TextBg,TextBgNoWait,TextBg", {0, 2, 3}, true, ""},
		{"TextBgNoDisappear,TextBg", {1, 2}, true, "TextBgNoDisappear"},
		{"TextBgNoWait,TextBg,TextBg", {1, 2, 3}, true, ""},
		{"TextBg", {0, 1}, true, ""},
		// the last text never goes: left with Esc
		{"TextBgNoDisappear", {1, 2}, false, "TextBgNoDisappear"},
		{"TextBg,TextBgNoWait", {0, 2, 3}, false, "TextBg,TextBgNoWait"},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Kinds);
		CFrontEndBed bed;
		CSmartPointer<GComicsScene> comic = openComic(bed, {c.Kinds});
		ASSERT_TRUE(comic);
		EXPECT_EQ(comic->getPartIndex(), 0);
		EXPECT_EQ(comic->getTextIndex(), c.TextIndices[0]);
		for (size_t k = 1; k < c.TextIndices.size(); ++k) {
			click(bed, comic.get());
			EXPECT_EQ(comic->getTextIndex(), c.TextIndices[k]) << "after click " << k;
		}
		BaseNode* back = childAt(comic.get(), "Scene/BackButton");
		// The comic has one panel, so the end of that panel is the end of the comic, and the way
		// back shows just then.
		EXPECT_EQ(back->isVisible(), c.Ends);
		EXPECT_EQ(comic->getPartIndex(), c.Ends ? 1 : 0);
		EXPECT_EQ(visibleTexts(comic.get()), c.Left);
	}
}

TEST(GComicsSceneTest, TheDarkBackgroundComesAfterTheFirstPanelAndThePageReturnsAfterTheLast)
{
	struct SCase
	{
		int Panels;
		const char* DarkAtEnd;
		bool Unhidden;
	};
	// With one panel the dark background comes after it and stays. With three it comes after the
	// first and goes after the last, when panels 0 and 1 are shown again; the last one is left in
	// OnDisappear.
	for (const SCase& c : {SCase{1, "OnAppear", false}, SCase{3, "OnDisappear", true}}) {
		SCOPED_TRACE(c.Panels);
		CFrontEndBed bed;
		CSmartPointer<GComicsScene> comic = openComic(bed, std::vector<std::string>(c.Panels, "TextBg"));
		ASSERT_TRUE(comic);
		BaseNode* dark = childAt(comic.get(), "Scene/DarkBg");
		EXPECT_EQ(stateOf(dark), "");
		click(bed, comic.get());
		EXPECT_EQ(stateOf(dark), "OnAppear");
		for (int i = 1; i < c.Panels; ++i) {
			EXPECT_EQ(comic->getPartIndex(), i);
			EXPECT_TRUE(comic->getParts()[i]->isVisible());
			click(bed, comic.get());
		}
		EXPECT_EQ(stateOf(dark), c.DarkAtEnd);
		// Stops before the last panel. For a comic of one panel the loop does not run, so Unhidden
		// plays no part there.
		for (int i = 0; i + 1 < c.Panels; ++i)
			EXPECT_EQ(stateOf(comic->getParts()[i]), c.Unhidden ? "Unhide" : "OnDisappear") << i;
		EXPECT_EQ(stateOf(comic->getParts().back()), "OnDisappear");
		BaseNode* back = childAt(comic.get(), "Scene/BackButton");
		EXPECT_TRUE(back->isVisible());
		EXPECT_EQ(stateOf(back), "OnAppear");
	}
}

TEST(GComicsSceneTest, WithoutPanelsTheWayBackShowsAtOnce)
{
	for (bool withParts : {true, false}) {
		SCOPED_TRACE(withParts);
		CFrontEndBed bed;
		CSmartPointer<GComicsScene> comic = loadComic(bed, comicText({}, withParts));
		ASSERT_TRUE(comic);
		// Already true before the scene is opened, so loading alone decides it when there are no
		// panels.
		EXPECT_TRUE(childAt(comic.get(), "Scene/BackButton")->isVisible());
		bed.showStandIn<test::CMapStandIn>();
		ASSERT_TRUE(bed.game()->getMainSceneManager()->getActiveScene()->openScene(comic.get(), false));
		bed.advance(600);
		EXPECT_TRUE(childAt(comic.get(), "Scene/BackButton")->isVisible());
		EXPECT_TRUE(bed.press(comic.get(), "Scene/BackButton"));
		bed.advance(600);
		EXPECT_EQ(bed.sceneStack(), "CMapStandIn");
	}
}

TEST(GComicsSceneTest, APanelWithoutPictureEndsAsSoonAsItHasComeIn)
{
	CFrontEndBed bed;
	CSmartPointer<GComicsScene> comic = openComic(bed, {"-", "TextBg"});
	ASSERT_TRUE(comic);
	// No click was made: the first panel has no text to wait for, so the second one is current by
	// now.
	EXPECT_EQ(comic->getPartIndex(), 1);
	EXPECT_EQ(comic->getTextIndex(), 0);
	// The first panel may still be visible, provided that it is on its way out; it must not be
	// standing there as a finished picture.
	EXPECT_FALSE(comic->getParts()[0]->isVisible() && stateOf(comic->getParts()[0]) != "OnDisappear");
}

TEST(GComicsSceneTest, ClicksWhileAPanelEndsDoNothing)
{
	CFrontEndBed bed;
	CSmartPointer<GComicsScene> comic = openComic(bed, {"TextBg", "TextBg,TextBg"});
	ASSERT_TRUE(comic);
	EXPECT_TRUE(bed.press(comic.get(), "Scene"));
	// the text is going, then the panel: clicks meanwhile are not taken
	bed.advance(150);
	// 150 ms after the click the text, which takes 100 ms, is gone and the panel is halfway
	// through its own fade.
	EXPECT_TRUE(comic->isPartEnding());
	// The press is still reported as handled; what must not happen is a step forward. Had one of
	// the two counted, the second panel would be past its first text below.
	EXPECT_TRUE(bed.press(comic.get(), "Scene"));
	EXPECT_TRUE(bed.press(comic.get(), "Scene"));
	bed.advance(600);
	EXPECT_FALSE(comic->isPartEnding());
	EXPECT_EQ(comic->getPartIndex(), 1);
	EXPECT_EQ(comic->getTextIndex(), 0);
}

TEST(GComicsSceneTest, EscAndTheBackButtonLeaveAtAnyTime)
{
	for (bool escape : {true, false}) {
		SCOPED_TRACE(escape);
		CFrontEndBed bed;
		CSmartPointer<GComicsScene> comic = openComic(bed, {"TextBg", "TextBg"});
		ASSERT_TRUE(comic);
		EXPECT_FALSE(bed.keyUpAt(comic.get(), 'A'));
		EXPECT_TRUE(escape ? bed.keyUpAt(comic.get(), VK_ESCAPE) : bed.press(comic.get(), "Scene/BackButton"));
		bed.advance(600);
		EXPECT_EQ(bed.sceneStack(), "CMapStandIn");
	}
}

TEST(GComicsSceneTest, TheMarkerOpensTheAuctionOnceAndTheSamePanelFollowsOnReturn)
{
	CFrontEndBed bed;
	// The auction is reached through the loading scene as in play, so a player is made active
	// beforehand.
	bed.addActivePlayer(L"Ann");
	bed.showStandIn<test::CMapStandIn>();
	auto* comic = nodeCast<GComicsScene>(bed.open(RealComic));
	ASSERT_TRUE(comic);
	EXPECT_TRUE(bed.application()->getSoundManager()->isCuePlaying(NameId("ComicsMusic")));
	// The real comic takes longer to come in than the fixture's, hence a second wait.
	bed.advance(600);
	// the first panel: its caption, two bubbles to click away
	click(bed, comic);
	click(bed, comic);
	// The flag is set when the game is opened, not when it has been played, and that keeps the
	// marker from starting it twice. The index is still 0, because the marker is acted on before
	// its own panel becomes current.
	EXPECT_TRUE(comic->isMiniGameDone());
	EXPECT_EQ(comic->getPartIndex(), 0);
	auto* loading = nodeCast<GLoadingLevelScene>(bed.game()->getMainSceneManager()->getActiveScene());
	ASSERT_TRUE(loading);
	EXPECT_EQ(loading->getLevelName(), "minigame_auction");
	EXPECT_EQ(bed.sceneStack(), "GLoadingLevelScene > GComicsScene > CMapStandIn");

	SceneNode* auction = bed.advanceToScene(L"GMiniGameAuctionScene", 5000);
	ASSERT_TRUE(auction);
	// Leaves the auction without playing it; the comic goes on all the same.
	EXPECT_TRUE(bed.press(auction, "Scene/UI/MenuButton"));
	bed.advance(1200);
	EXPECT_EQ(bed.sceneStack(), "GComicsScene > CMapStandIn");
	// the marker's panel is shown, and the marker is not taken again
	EXPECT_EQ(comic->getPartIndex(), 1);
	EXPECT_TRUE(comic->getParts()[1]->isVisible());
	EXPECT_TRUE(comic->isListening());
}

TEST(GComicsSceneTest, ALoadingSceneThatCannotBeOpenedLeavesTheComicWaiting)
{
	// the content without the loading scene
	korvix::test::CTemporaryFolder content;
	// Works on a copy, since a file is removed next. The folder is declared before the bed and so
	// outlives the game that reads from it.
	std::filesystem::copy(CFrontEndBed::BuiltAssetsFolder, content.path(), std::filesystem::copy_options::recursive);
	std::filesystem::remove(content / GComicsScene::LoadingFile);
	CFrontEndBed bed(content.path());
	CSmartPointer<GComicsScene> comic = openComic(bed, {"TextBg", "!TextBg"});
	ASSERT_TRUE(comic);
	// Capturing starts after the comic is open, so the lines come from the attempt to open the
	// loading scene and what follows it.
	korvix::test::CScopedLogCapture log;
	click(bed, comic.get());
	// The game counts as done even though it did not open. The comic therefore does not try again
	// on the next click and stays on its first panel.
	EXPECT_TRUE(comic->isMiniGameDone());
	EXPECT_EQ(comic->getPartIndex(), 0);
	EXPECT_EQ(bed.sceneStack(), "GComicsScene > CMapStandIn");
	bool logged = false;
	for (const auto& line : log.sink().Lines)
		logged |= line.Source == GComicsScene::LoadingFile && line.Level == ELL_WARNING;
	EXPECT_TRUE(logged);
	// clicks do not bring the game back; Esc leaves
	click(bed, comic.get());
	EXPECT_EQ(bed.sceneStack(), "GComicsScene > CMapStandIn");
	EXPECT_TRUE(bed.keyUpAt(comic.get(), VK_ESCAPE));
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "CMapStandIn");
}

TEST(GComicsSceneTest, ACopyOpenedAndLeftOrDroppedMidPanelIsHeldByNothingElse)
{
	for (bool shutdown : {false, true}) {
		SCOPED_TRACE(shutdown);
		CFrontEndBed bed;
		auto held = CSmartPointer<BaseNode>::adopt(bed.game()->getContentManager()->loadScene(RealComic));
		auto* comic = nodeCast<GComicsScene>(held.get());
		ASSERT_TRUE(comic);
		EXPECT_FALSE(comic->isListening());
		bed.showStandIn<test::CMapStandIn>();
		// Three rounds of opening and leaving would let references pile up if one were kept per
		// visit. The shutdown case opens the comic once and leaves it open, in the middle of a
		// panel.
		for (int round = 0; round < (shutdown ? 1 : 3); ++round) {
			ASSERT_TRUE(bed.game()->getMainSceneManager()->getActiveScene()->openScene(comic, false));
			bed.advance(600);
			EXPECT_TRUE(comic->isListening());
			if (!shutdown) {
				EXPECT_TRUE(bed.keyUpAt(comic, VK_ESCAPE));
				bed.advance(600);
				EXPECT_FALSE(comic->isListening());
			}
		}
		if (shutdown)
			bed.game()->shutdown();
		else
			bed.game()->getContentManager()->releaseUnusedContent();
		// The one reference is held itself; a higher count would mean that a listener, an
		// animation or the content manager still keeps the scene.
		EXPECT_EQ(held->getReferenceCount(), 1);
	}
}

// The game's comics configuration read into the bed's game; null when it does not read.
GComicsConfiguration* loadGamesComics(CFrontEndBed& bed)
{
	GComicsConfiguration* comics = bed.game()->getComicsConfiguration();
	auto reader = CSmartPointer<io::IXMLReader>::adopt(
		bed.application()->getFileSystem()->createXMLReader("scenes/ComicsConfiguration.xml"));
	// The checks run from left to right, so a missing configuration or file ends in null before
	// load is called.
	return comics && reader && comics->load(reader.get()) ? comics : nullptr;
}

// Every comic of the configuration can end each of its panels by itself.
TEST(GComicsSceneTest, EveryPanelOfTheGamesComicsEndsOnATextThatWaits)
{
	CFrontEndBed bed;
	GComicsConfiguration* comics = loadGamesComics(bed);
	ASSERT_TRUE(comics);
	size_t checked = 0;
	for (const auto& [level, entry] : comics->getEntries()) {
		auto loaded = CSmartPointer<BaseNode>::adopt(bed.game()->getContentManager()->loadScene(entry->getScenePath()));
		auto* comic = nodeCast<GComicsScene>(loaded.get());
		ASSERT_TRUE(comic) << entry->getScenePath();
		EXPECT_FALSE(comic->getParts().empty());
		for (BaseNode* part : comic->getParts()) {
			const BaseNode* bg = part->findChild(NameId("Bg"), 1);
			ASSERT_TRUE(bg) << part->getName().toString();
			const BaseNode* last = nullptr;
			// Bg may have other children too; the last one of the three text kinds is what decides
			// how the panel ends.
			for (uint32_t i = 0; i < bg->getChildCount(); ++i) {
				const NameId name = bg->getChild(i)->getName();
				if (name == NameId("TextBg") || name == NameId("TextBgNoWait") || name == NameId("TextBgNoDisappear"))
					last = bg->getChild(i);
			}
			ASSERT_TRUE(last) << entry->getScenePath() << " " << part->getName().toString();
			// A panel whose last text is of one of the other two kinds does not end by clicks, as
			// the cases of TextsComeOneByOneAsTheirKindsSay show, and the player could leave it
			// only with Esc or the back button.
			EXPECT_EQ(last->getName(), NameId("TextBg")) << entry->getScenePath() << " " << part->getName().toString();
			++checked;
		}
	}
	// Guards against an empty configuration, with which the loops would pass without checking a
	// thing.
	EXPECT_GT(checked, 0u);
}

// The comics stand before the map's mini games: the map starts a hidden-object
// game when its comic ends, the auction's comic starts the auction itself.
TEST(GComicsSceneTest, TheGamesComicsStandBeforeTheMiniGamesOfTheMap)
{
	CFrontEndBed bed;
	GComicsConfiguration* comics = loadGamesComics(bed);
	ASSERT_TRUE(comics);
	// Pairs a configuration index with whether that comic has the marker: 7 and 15 must be without
	// it, 23 must have it in one of its panels.
	for (const auto& [index, startsTheAuction] : {std::pair{7, false}, std::pair{15, false}, std::pair{23, true}}) {
		SCOPED_TRACE(index);
		const GComicsEntry* entry = comics->find(index);
		ASSERT_TRUE(entry);
		auto loaded = CSmartPointer<BaseNode>::adopt(bed.game()->getContentManager()->loadScene(entry->getScenePath()));
		auto* comic = nodeCast<GComicsScene>(loaded.get());
		ASSERT_TRUE(comic);
		bool marker = false;
		for (BaseNode* part : comic->getParts())
			marker = marker || part->findChild(NameId("NavToMini3Marker"), 1) != nullptr;
		EXPECT_EQ(marker, startsTheAuction);
	}
	// Ties the configuration to the three indices above, so a comic added there has to be added to
	// this list as well.
	EXPECT_EQ(comics->getEntries().size(), 3u);
}

} // namespace
} // namespace quellbay
