/*
 * Runs the intro scene of the built content and checks its twelve start-up steps, the bar that
 * trails behind them and the change to the main menu. The parameterized test lets the
 * application's clock drive the scene and records when each value changes, once with the bar's
 * nodes and once without. The other tests call onTick by hand to stop at a chosen step, where two
 * ticks make one step. They then look at what the steps left behind: registered node classes,
 * loaded collections and the logged warnings.
 */
#include "engine/content/CContentManager.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/core/CLogger.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/sound/CSoundManager.h"
#include "game/app/GGameApplication.h"
#include "game/frontend/GIntroScene.h"
#include "game/frontend/GameNodeClasses.h"
#include "game/level/GBuildingsConfiguration.h"
#include "tests/game/support/CGameBed.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CTemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace quellbay {
namespace {

using namespace korvix;
using test::CGameBed;

// The intro scene of the content, or of a copy without its bar.
CSmartPointer<GIntroScene> loadIntro(CGameBed& bed, const std::string& path = "scenes/IntroScene.kscn")
{
	// The adopted pointer takes over the reference that getContent hands out and drops it on
	// return, so the result has to be a smart pointer with its own. Callers assert on it before
	// use, as a file that is missing or of another class gives no scene.
	CContentManager* content = bed.game()->getContentManager();
	auto loaded = CSmartPointer<CContent>::adopt(content->getContent(ECT_SCENE_NODE, path, true));
	return CSmartPointer<GIntroScene>(nodeCast<GIntroScene>(dynamic_cast<BaseNode*>(loaded.get())));
}

// What runIntro saw while polling. Ticks are counted on the intro's own active time, not on the
// time of the bed.
struct SIntroRun
{
	// doneWeight as it changed, with the tick of the change
	std::vector<std::pair<int, float>> Steps;
	// -1 stands for not seen yet; runIntro tests for it so that only the first full bar is kept,
	// and its loop goes on while MenuTick is below zero.
	int FirstFullBarTick = -1;
	int MenuTick = -1;
	// True if the menu came while the bar was still short of the weight done, or before the
	// twelfth step was over.
	bool MenuBeforeBar = false;
};

// Shows the intro alone and runs it tick by tick on the scene time.
SIntroRun runIntro(CGameBed& bed, GIntroScene* intro)
{
	SIntroRun run;
	bed.game()->getMainSceneManager()->showScene(intro, NameId("NavTo"));
	float done = 0;
	// The limit of 5000 ms ends a run in which the menu never opens; MenuTick then stays -1 and
	// the caller's comparison fails instead of the test hanging.
	for (int elapsed = 0; elapsed < 5000 && run.MenuTick < 0; elapsed += 10) {
		bed.advance(10);
		// Whole timer intervals, cut down by the cast, so that the expected numbers are ticks and
		// do not depend on the 10 ms polling.
		const int tick = static_cast<int>(intro->getActiveTime() / GBaseSceneNode::SceneTimerIntervalMs);
		// Polls between two steps see the same weight and add nothing, which leaves one entry for
		// each change.
		if (intro->getDoneWeight() != done) {
			done = intro->getDoneWeight();
			run.Steps.emplace_back(tick, done);
		}
		if (run.FirstFullBarTick < 0 && intro->getShownProgress() == 160)
			run.FirstFullBarTick = tick;
		// The menu lies on top while the intro is still below it, so the intro's values can be
		// read at the very moment of the change.
		if (bed.sceneStack() == "GMainMenuScene > GIntroScene") {
			run.MenuTick = tick;
			run.MenuBeforeBar = intro->getShownProgress() != intro->getDoneWeight() || intro->getStepIndex() != 12;
		}
	}
	return run;
}

std::string introWithoutBar()
{
	std::ifstream file(std::string(CGameBed::BuiltAssetsFolder) + "/scenes/IntroScene.kscn");
	std::stringstream text;
	text << file.rdbuf();
	std::string scene = text.str();
	// The closing quote is part of the search text; without it, "Progress" would also match the
	// start of "ProgressBg". Both nodes end up with the name NoBar, so a lookup by either of the
	// old names finds nothing.
	for (const char* name : {"Value=\"ProgressBg\"", "Value=\"Progress\""}) {
		const size_t at = scene.find(name);
		EXPECT_NE(at, std::string::npos);
		scene.replace(at, std::strlen(name), "Value=\"NoBar\"");
	}
	return scene;
}

class GIntroSceneTest : public testing::TestWithParam<bool>
{
};

// Progress is counted in the scene and not in the bar's nodes, so the same ticks are expected with
// and without them.
TEST_P(GIntroSceneTest, TwelveStepsByWeightThenTheMenuOnceTheBarCaughtUp)
{
	const bool withBar = GetParam();
	// Declared before the bed and therefore destroyed after it: the folder outlives the
	// application that has it as an archive.
	korvix::test::CTemporaryFolder folder;
	CGameBed bed;
	ASSERT_TRUE(bed.init());
	std::string path = "scenes/IntroScene.kscn";
	if (!withBar) {
		// beside the real one, so that its pictures resolve the same way
		path = "scenes/IntroSceneNoBar.kscn";
		folder.writeFile(path, introWithoutBar());
		bed.application()->getFileSystem()->addArchive(folder.path());
	}
	CSmartPointer<GIntroScene> intro = loadIntro(bed, path);
	ASSERT_TRUE(intro);
	EXPECT_EQ(intro->getTotalWeight(), 160);
	EXPECT_TRUE(intro->isKindOf(EGT_INTRO_SCENE) && intro->isKindOf(EGT_BASE_SCENE) && intro->isKindOf(ENT_SCENE_NODE) &&
		intro->isKindOf(ENT_CONTROL_NODE) && intro->isKindOf(ENT_BASE_NODE));
	BaseNode* progress = intro->findChild(NameId("Scene"), 1)->findChild(NameId("Progress"), 1);
	EXPECT_EQ(progress != nullptr, withBar);

	const SIntroRun run = runIntro(bed, intro.get());
	// A step runs on every second tick and adds its own weight: 10, 20, six times 10, twice 30 and
	// twice 5, which makes the total of 160. A changed weight or order of the steps changes this
	// list.
	const std::vector<std::pair<int, float>> steps = {{2, 10}, {4, 30}, {6, 40}, {8, 50}, {10, 60}, {12, 70}, {14, 80},
		{16, 90}, {18, 120}, {20, 150}, {22, 155}, {24, 160}};
	EXPECT_EQ(run.Steps, steps);
	// The bar moves by a fiftieth of 160, or 3.2, at a time and so needs about fifty moves. It is
	// full long after the last step at tick 24, and the menu has to wait for it.
	EXPECT_EQ(run.FirstFullBarTick, 52);
	EXPECT_EQ(run.MenuTick, 54);
	EXPECT_FALSE(run.MenuBeforeBar);
	// the intro's ticks end with the menu open
	EXPECT_EQ(intro->getTimerRegistration(), nullptr);
	if (withBar) {
		const BaseNode* back = intro->findChild(NameId("Scene"), 1)->findChild(NameId("ProgressBg"), 1);
		// A full bar covers its background in width and height.
		EXPECT_EQ(progress->getBounds(), back->getBounds());
	}
}

INSTANTIATE_TEST_SUITE_P(Bar, GIntroSceneTest, testing::Values(true, false),
	[](const testing::TestParamInfo<bool>& info) { return std::string(info.param ? "WithBar" : "WithoutBar"); });

// Calls updateProgressBar directly, which separates the bar's own pace from that of the steps.
TEST(GIntroSceneStepsTest, TheBarStepsAFiftiethOfTheTotalUpToTheWeightDone)
{
	CGameBed bed;
	ASSERT_TRUE(bed.init());
	CSmartPointer<GIntroScene> intro = loadIntro(bed);
	ASSERT_TRUE(intro);
	// nothing done: nothing to show
	intro->updateProgressBar();
	EXPECT_EQ(intro->getShownProgress(), 0);
	BaseNode* scene = intro->findChild(NameId("Scene"), 1);
	const float width = scene->findChild(NameId("ProgressBg"), 1)->getBounds().X;
	const BaseNode* progress = scene->findChild(NameId("Progress"), 1);
	// The first tick runs no step, the second runs step zero with its weight of 10.
	intro->onTick(30);
	intro->onTick(30);
	// the tick that ran the first step moved the bar once
	ASSERT_EQ(intro->getDoneWeight(), 10);
	// 160 / 50 = 3.2 for one move; the two moves below bring it to 9.6, still under the 10 that
	// are done.
	EXPECT_FLOAT_EQ(intro->getShownProgress(), 3.2f);
	intro->updateProgressBar();
	intro->updateProgressBar();
	EXPECT_FLOAT_EQ(intro->getShownProgress(), 9.6f);
	EXPECT_FLOAT_EQ(progress->getBounds().X, width * 9.6f / 160);
	// The first of these would reach 12.8 and is held at 10; the second has to leave it there.
	intro->updateProgressBar();
	intro->updateProgressBar();
	// capped at the weight done
	EXPECT_FLOAT_EQ(intro->getShownProgress(), 10);
	EXPECT_FLOAT_EQ(progress->getBounds().X, width * 10 / 160);
}

// Type id and base kind of the game's classes, by the name they are
// registered under: only game scenes are of EGT_BASE_SCENE.
struct SGameClassKind
{
	int TypeId;
	int BaseKind;
};
// The ids are plain numbers and not the engine's constants, so a constant that changes its value
// fails the test. A class added to one of the registration lists needs a row here; the test looks
// up registered names only, so a row without a registered class is not noticed.
const std::map<std::wstring, SGameClassKind> GameClassIds = {
	{L"GDebugStatsScene", {1000, EGT_BASE_SCENE}},
	{L"GLogosScene", {1101, EGT_BASE_SCENE}},
	{L"GIntroScene", {1102, EGT_BASE_SCENE}},
	{L"GQuitConfirmationScene", {1126, EGT_BASE_SCENE}},
	{L"GRectangleNode", {1135, ENT_BASE_NODE}},
	{L"GMainMenuScene", {1103, EGT_BASE_SCENE}},
	{L"GMainMenuPedestrianNode", {1104, EGT_PATH_MOVABLE_NODE}},
	{L"GMainMenuCarNode", {1105, EGT_PATH_MOVABLE_NODE}},
	{L"GMainMenuBikeNode", {1107, EGT_PATH_MOVABLE_NODE}},
	{L"GMainMenuCloudNode", {1106, EGT_PATH_MOVABLE_NODE}},
	{L"GSelectPlayerScene", {1108, EGT_BASE_SCENE}},
	{L"GSelectPlayerInputNameScene", {1109, EGT_BASE_SCENE}},
	{L"GShopButton", {1137, ENT_BUTTON_NODE}},
	{L"GShopScene", {1117, EGT_BASE_SCENE}},
	{L"GComicsScene", {1127, EGT_BASE_SCENE}},
	{L"GAchievementsScene", {1113, EGT_BASE_SCENE}},
	{L"GMapLocationButton", {1136, ENT_BUTTON_NODE}},
	{L"GMapScene", {1116, EGT_BASE_SCENE}},
	{L"GEllipseSectorNode", {1133, ENT_BASE_NODE}},
	{L"GCreditsScene", {1114, EGT_BASE_SCENE}},
	{L"GOptionsScene", {1110, EGT_BASE_SCENE}},
	{L"GSelectGridNode", {1134, ENT_BASE_NODE}},
	{L"GBuildingNode", {1139, ENT_CONTROL_NODE}},
	{L"GGameLevelScene", {1138, ENT_SCENE_NODE}},
	{L"GPathMovableNode", {1140, ENT_BASE_NODE}},
	{L"GSpiralMovableNode", {1142, ENT_BASE_NODE}},
	{L"GBaloonNode", {1143, ENT_BASE_NODE}},
	{L"GPicEffectNode", {1144, ENT_BASE_NODE}},
	{L"GShieldStarNode", {1145, ENT_BASE_NODE}},
	{L"GShieldEffectNode", {1146, ENT_BASE_NODE}},
	{L"GLakeWaveNode", {1151, ENT_BASE_NODE}},
	{L"GBirdNode", {1152, EGT_PATH_MOVABLE_NODE}},
	{L"GCircularBirdNode", {1153, ENT_BASE_NODE}},
	{L"GCarNode", {1154, EGT_PATH_MOVABLE_NODE}},
	{L"GPedestrianNode", {1155, EGT_PATH_MOVABLE_NODE}},
	{L"GTextTrailNode", {1156, EGT_PATH_MOVABLE_NODE}},
	{L"GFireworkNode", {1157, ENT_BASE_NODE}},
	{L"OnceSpawnerNode", {1158, ENT_BASE_NODE}},
	{L"GHOHintParticlesNode", {1147, ENT_BASE_NODE}},
	{L"GWeatherParticlesNode", {1149, ENT_BASE_NODE}},
	{L"GLoadingLevelScene", {1119, EGT_BASE_SCENE}},
	{L"GGamePlayScene", {1120, EGT_BASE_SCENE}},
	{L"GLevelObjectivesScene", {1121, EGT_BASE_SCENE}},
	{L"GLevelCompletedScene", {1123, EGT_BASE_SCENE}},
	{L"GAchievementUnlockedScene", {1122, EGT_BASE_SCENE}},
	{L"GHelpScene", {1115, EGT_BASE_SCENE}},
	{L"GInGameMenuScene", {1125, EGT_BASE_SCENE}},
	{L"GMiniCompletedScene", {1124, EGT_BASE_SCENE}},
	{L"GMiniGameHiddenScene", {1129, EGT_BASE_SCENE}},
	{L"GMiniGameHidden2Scene", {1130, EGT_BASE_SCENE}},
	{L"GMiniGameAuctionScene", {1132, EGT_BASE_SCENE}},
};

// Creates each class through the factory by its registered name and compares the type name, id and
// base kind that the new node reports about itself.
TEST(GIntroSceneStepsTest, StepZeroRegistersEveryStartUpClassUnderItsTypeName)
{
	CGameBed bed;
	ASSERT_TRUE(bed.init());
	CSmartPointer<GIntroScene> intro = loadIntro(bed);
	ASSERT_TRUE(intro);
	CNodeFactory* factory = CNodeFactory::getInstance();
	// Two ticks run step zero, the one that registers the start-up classes; the step index of 1
	// confirms it.
	intro->onTick(30);
	intro->onTick(30);
	ASSERT_EQ(intro->getStepIndex(), 1u);
	// A copy of the application's own list, with the start-up list appended, since the table
	// covers both.
	std::vector<SGameNodeClass> rows = getApplicationNodeClasses();
	rows.insert(rows.end(), getStartupNodeClasses().begin(), getStartupNodeClasses().end());
	for (const SGameNodeClass& nodeClass : rows) {
		SCOPED_TRACE(std::string(nodeClass.Name, nodeClass.Name + std::wcslen(nodeClass.Name)));
		auto made = CSmartPointer<BaseNode>::adopt(factory->createNode(nodeClass.Name, ContentId()));
		ASSERT_TRUE(made);
		EXPECT_EQ(std::wstring(made->getTypeName()), nodeClass.Name);
		// Asserted before the lookup, because at() would throw for a missing name and hide which
		// row is needed.
		ASSERT_EQ(GameClassIds.count(nodeClass.Name), 1u) << "a class without its id in this table";
		const SGameClassKind& kind = GameClassIds.at(nodeClass.Name);
		EXPECT_EQ(made->getTypeId(), kind.TypeId);
		EXPECT_TRUE(made->isKindOf(kind.BaseKind));
		// Checks both directions: a scene has to be of the base scene kind, and a node such as
		// GShopButton must not be.
		EXPECT_EQ(made->isKindOf(EGT_BASE_SCENE), kind.BaseKind == EGT_BASE_SCENE);
	}
	// the mini games' base is no class of its own for scene files
	auto base = CSmartPointer<BaseNode>::adopt(factory->createNode(L"GMiniGameScene", ContentId()));
	EXPECT_FALSE(base);
}

TEST(GIntroSceneStepsTest, TheStepsLoadWhatExistsAndNameWhatIsMissing)
{
	CGameBed bed;
	ASSERT_TRUE(bed.init());
	CSmartPointer<GIntroScene> intro = loadIntro(bed);
	ASSERT_TRUE(intro);
	// Starts after the bed and the scene are set up, so it holds what is logged from the first
	// tick on.
	korvix::test::CScopedLogCapture log;
	// Twelve steps at two ticks each.
	for (int tick = 0; tick < 24; ++tick)
		intro->onTick(30);
	ASSERT_EQ(intro->getStepIndex(), 12u);
	// True if the first matching line for the path is a warning. Text and source have to match
	// exactly, and a path with no such line counts as loaded.
	auto notLoaded = [&](const std::string& path) {
		for (const auto& line : log.sink().Lines) {
			if (line.Text == "Start-up file not loaded" && line.Source == path)
				return line.Level == ELL_WARNING;
		}
		return false;
	};
	for (const char* present : {"sounds/SoundPack.xml", "atlases/MainMenu.xml", "atlases/Buildings.xml",
			 "atlases/Env1.xml", "atlases/Env2.xml", "atlases/ObjMenu.xml", "atlases/Minigame1.xml",
			 "atlases/Minigame2.xml", "atlases/Minigame3.xml", "atlases/Minigame4.xml", "atlases/MapMenu.xml",
			 "atlases/ShopMenu.xml", "atlases/GameMenu.xml", "scenes/ParticleCollection.xml",
			 "levels/common/Fireworks/1/f.kscn", "levels/common/Fireworks/4/f.kscn",
			 "levels/common/ParticleCollection.xml", "scenes/TemplateCollection.kscn",
			 "levels/common/TemplateCollection.kscn", "levels/common/BuildingsConfiguration.xml",
			 "scenes/ComicsConfiguration.xml"})
		EXPECT_FALSE(notLoaded(present)) << present;
	// One for each of the twelve atlas files listed above; the two particle collections below
	// likewise match the two ParticleCollection files.
	EXPECT_EQ(intro->getAtlasCollectionCount(), 12u);
	EXPECT_EQ(intro->getParticleCollectionCount(), 2u);
	EXPECT_TRUE(bed.game()->getMainSceneManager()->getTemplateCollection());
	ASSERT_TRUE(bed.game()->getLevelSceneManager()->getTemplateCollection());
	for (const char* rocket : {"Firework1", "Firework2", "Firework3", "Firework4"})
		EXPECT_TRUE(bed.game()->getLevelSceneManager()->getTemplateCollection()->getTemplate(NameId(rocket))) << rocket;
	// The front end and the levels keep separate collections; a single one shared by both managers
	// could pass the checks above.
	EXPECT_NE(bed.game()->getMainSceneManager()->getTemplateCollection(),
		bed.game()->getLevelSceneManager()->getTemplateCollection());
	EXPECT_TRUE(bed.game()->getBuildingsConfiguration()->find(NameId("Camping1")));
	// Playing a cue by its name shows that the sound pack was not only read but is in use.
	EXPECT_TRUE(bed.application()->getSoundManager()->playCue(NameId("MainMenuCarOut"), false, 0));
}

} // namespace
} // namespace quellbay
