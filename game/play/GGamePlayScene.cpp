/*
 * Runs the play screen around a level: it loads the level's files, hosts the level scene manager
 * inside its own node tree and mirrors the level's state into the HUD, the build menu and the
 * tips. onLoaded caches the child nodes, loadLevel needs them and binds Level, and becoming the
 * active scene fills the lists and texts. The end of a transition stores a PendingStep that a
 * later tick runs. Ticks without such a step drive the clock, the tabs of running work, the
 * tutorial and the tips, while game events switch tabs and highlights.
 */
#include "game/play/GGamePlayScene.h"

#include "engine/app/CApplication.h"
#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/content/CContentManager.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/CLogger.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/StringHelpers.h"
#include "engine/core/SystemEvents.h"
#include "engine/core/TextConversion.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/nodes/BaseProgressBarNode.h"
#include "engine/nodes/CheckBoxNode.h"
#include "engine/nodes/ListNode.h"
#include "engine/nodes/TabSceneNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/sound/CSoundManager.h"
#include "game/actors/GEllipseSectorNode.h"
#include "game/app/GDeveloperMode.h"
#include "game/app/GGameApplication.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GGameEvents.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GLevelPaths.h"
#include "game/level/GLevelScores.h"
#include "game/level/GLevelUnlockSet.h"
#include "game/play/GBuildMenuTables.h"
#include "game/play/GLevelObjectivesScene.h"
#include "game/play/GTutorial.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace quellbay {

using namespace korvix;

namespace {

// pauseLevelSounds acts on this group alone, so cues outside it are not paused with the level.
constexpr int32_t LevelSoundGroup = 2;
// These numbers are the Windows virtual key codes; the minus is the key of the main keyboard, not
// the one on the number pad.
constexpr int VK_NUMPAD_ADD = 107;
constexpr int VK_NUMPAD_MULTIPLY = 106;
constexpr int VK_NUMPAD_DIVIDE = 111;
constexpr int VK_OEM_MINUS_KEY = 189;

// A null parent yields null, so lookups can be chained through absent nodes without a test after
// each one.
template <class TNode>
TNode* childOf(const BaseNode* parent, const char* name)
{
	return parent ? nodeCast<TNode>(parent->findChild(NameId(name), 1)) : nullptr;
}

BaseNode* nodeOf(const BaseNode* parent, const char* name)
{
	return parent ? parent->findChild(NameId(name), 1) : nullptr;
}

void fillStars(const BaseNode* parent, std::array<BaseNode*, 6>& stars)
{
	// Node names count from 1 and the array from 0: stars[0] is Star1 and stars[5] is Star6. A
	// null parent sets all six entries to null.
	for (size_t i = 0; i < stars.size(); ++i)
		stars[i] = nodeOf(parent, ("Star" + std::to_string(i + 1)).c_str());
}

// The smart pointer adopts the reader and so takes over its reference. It is empty without an
// application or a file system, and callers test it before loading.
CSmartPointer<io::IXMLReader> openReader(CApplication* application, const std::string& path)
{
	io::IFileSystem* files = application ? application->getFileSystem() : nullptr;
	return CSmartPointer<io::IXMLReader>::adopt(files ? files->createXMLReader(path) : nullptr);
}

} // namespace

KORVIX_EVENT_MAP(GGamePlayScene, GBaseSceneNode,
	map.on(GLevelCompletedEvent::TypeId, &GGamePlayScene::onLevelCompletedEvent);
	map.on(GIncomeEvent::TypeId, &GGamePlayScene::onIncomePaid);
	map.on(GBuildingSelectionEvent::TypeId, &GGamePlayScene::onBuildingSelection);
	map.on(4099, &GGamePlayScene::onUnusedEvent);
	map.on(GLevelStateChangedEvent::TypeId, &GGamePlayScene::onLevelStateChanged);
	map.on(GConstructionFinishedEvent::TypeId, &GGamePlayScene::onConstructionFinished);
	map.on(GFeatureIncomeEvent::TypeId, &GGamePlayScene::onFeatureIncome);
	map.on(GResourcesReturnedEvent::TypeId, &GGamePlayScene::onResourcesReturned))

GGamePlayScene::GGamePlayScene(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GBaseSceneNode(id, parent, owner)
{
	setInterval(TickIntervalMs);
	CategoryMask |= EEC_GAME;
}

GGamePlayScene::~GGamePlayScene()
{
	// Comes first because the tutorial has to be taken down while Level is still bound.
	removeTutorial();
	// a level still shown would keep its timer manager registered until a
	// tick of the level scenes; a level shown since by another screen stays
	SceneManager* levelScenes = gGameApplication ? gGameApplication->getLevelSceneManager() : nullptr;
	if (Level && levelScenes && levelScenes->getActiveScene() == Level.get()) {
		levelScenes->showScene(nullptr);
		levelScenes->closeScheduledScenes();
	}
	Level = nullptr;
	// updateClock stops this cue only when the time runs out, so leaving the level earlier has to
	// stop it here.
	stopSound("AlmostEnd");
}

void GGamePlayScene::copyFrom(const BaseNode* source, INodeOwner* owner) { GBaseSceneNode::copyFrom(source, owner); }

void GGamePlayScene::onLoaded()
{
	GBaseSceneNode::onLoaded();
	lookUpNodes();
}

// Caches nodes from the top down, because each lookup starts at a node found before it. Without
// GameMenu the remaining fields keep their old values; a missing panel or tab leaves null in its
// fields, so code that uses them has to test first.
void GGamePlayScene::lookUpNodes()
{
	InternalScene = nodeOf(this, "InternalGamePlayScene");
	GameMenu = nodeOf(InternalScene, "GameMenu");
	if (!GameMenu)
		return;
	BaseNode* money = nodeOf(GameMenu, "MoneyNode");
	MoneyText = childOf<TextNode>(money, "MoneyText");
	IncomeText = childOf<TextNode>(money, "IncomeText");
	DayBar = childOf<BaseProgressBarNode>(money, "ProgressBar");
	RatingNode = nodeOf(GameMenu, "RatingNode");
	RatingText = childOf<TextNode>(RatingNode, "ProgressBarText");
	RatingBar = childOf<BaseProgressBarNode>(RatingNode, "ProgressBar");
	fillStars(RatingNode, RatingStars);
	TimeNode = nodeOf(GameMenu, "TimeNode");
	TimeSector = childOf<GEllipseSectorNode>(TimeNode, "Ellipse");
	TimeText = childOf<TextNode>(TimeNode, "TimeText");
	TargetTimeText = childOf<TextNode>(TimeNode, "TargetTimeText");
	TimeArrow = nodeOf(TimeNode, "LongArrow");
	// Cleared first, as a second lookup would otherwise append the same boxes again. The boxes are
	// taken in child order, whatever their names.
	GoalChecks.clear();
	if (BaseNode* goals = nodeOf(GameMenu, "GoalsNode"))
		for (uint32_t i = 0; i < goals->getChildCount(); ++i)
			if (CheckBoxNode* check = nodeCast<CheckBoxNode>(goals->getChild(i)))
				GoalChecks.push_back(check);
	ActionsTabs = childOf<TabSceneNode>(GameMenu, "ActionsTabScene");
	HotelsTab = nodeOf(ActionsTabs, "Tab1");
	HotelsList = childOf<ListNode>(HotelsTab, "HotelsBuildList");
	FactoriesTab = nodeOf(ActionsTabs, "Tab2");
	FactoriesList = childOf<ListNode>(FactoriesTab, "FactoriesBuildList");
	JoysTab = nodeOf(ActionsTabs, "Tab3");
	JoysList = childOf<ListNode>(JoysTab, "JoysBuildList");
	MaterialsTab = nodeOf(ActionsTabs, "Tab4");
	MaterialsProgressNode = nodeOf(MaterialsTab, "ProgressNode");
	MaterialsButtonsNode = nodeOf(MaterialsTab, "ButtonsNode");
	MaterialsHint = childOf<TextNode>(MaterialsTab, "HintText");
	WorkersTab = nodeOf(ActionsTabs, "Tab5");
	WorkersProgressNode = nodeOf(WorkersTab, "ProgressNode");
	WorkersButtonsNode = nodeOf(WorkersTab, "ButtonsNode");
	WorkersHint = childOf<TextNode>(WorkersTab, "HintText");
	BuildingTab = nodeOf(ActionsTabs, "Tab6");
	BuildingProgressNode = childOf<ControlNode>(BuildingTab, "ProgressNode");
	BuildingProgressHint = childOf<TextNode>(BuildingProgressNode, "HintText");
	BuildingHint = childOf<TextNode>(BuildingTab, "HintText");
	BuyTab = nodeOf(ActionsTabs, "Tab7");
	InfoTab = nodeOf(ActionsTabs, "Tab8");
	OfferTab = nodeOf(ActionsTabs, "Tab9");
	PlaceTab = nodeOf(ActionsTabs, "Tab10");
	if (BaseNode* infoRating = nodeOf(InfoTab, "RatingNode"))
		fillStars(infoRating, InfoRatingStars);
	BaseNode* infoGoals = nodeOf(InfoTab, "GoalsNode");
	// These boxes are found by number, Goal1 for slot 0, so a gap in the names leaves its own slot
	// empty and does not shift the later ones.
	for (size_t i = 0; i < InfoGoalChecks.size(); ++i)
		InfoGoalChecks[i] = childOf<CheckBoxNode>(infoGoals, ("Goal" + std::to_string(i + 1)).c_str());
	MaterialsAmountText = childOf<TextNode>(GameMenu, "MaterialsAmountTabText");
	WorkersAmountText = childOf<TextNode>(GameMenu, "WorkersAmountTabText");
	MaterialsWorkersTooltip = nodeOf(GameMenu, "MaterialsWorkersTooltipNode");
	WorkersTooltip = nodeOf(GameMenu, "WorkersInfoNode");
	MoneyTooltip = nodeOf(GameMenu, "MoneyInfoNode");
	FeatureTooltip = nodeOf(GameMenu, "FeatureInfoNode");
	IncomeGuestsInfo = nodeOf(GameMenu, "IncomeGuestsInfoNode");
	GuestsInfo = nodeOf(GameMenu, "GuestsInfoNode");
}

// Null without a level. loadLevel binds Level before it hands over the configuration, so between
// those two steps this does not yet return the new one.
const GLevelConfiguration* GGamePlayScene::levelConfiguration() const
{
	return Level ? Level->getLevelConfiguration() : nullptr;
}

// The folder is joined directly with the file names, so it must end in a separator. A failed
// precondition or a missing LevelConfiguration.xml returns false before any field changes, which
// leaves the earlier level bound. A missing LevelPaths.xml is no failure: the level then gets a
// path object into which nothing was loaded.
bool GGamePlayScene::loadLevel(const std::string& folder, GGameLevelScene* level)
{
	CApplication* application = findApplication();
	CProfileManager* profiles = getProfileManager();
	CProfile* profile = profiles ? profiles->getActiveProfile() : nullptr;
	if (folder.empty() || !level || !InternalScene || !gGameApplication || !application
		|| !gGameApplication->getLevelSceneManager() || !profile)
		return false;
	CSmartPointer<io::IXMLReader> reader = openReader(application, folder + "LevelConfiguration.xml");
	if (!reader) {
		getLogger()->logWithSource("Unable to find configuration for the level", folder.c_str(), ELL_ERROR);
		return false;
	}
	auto configuration = CSmartPointer<GLevelConfiguration>::adopt(new GLevelConfiguration());
	configuration->load(reader.get());
	reader = nullptr;
	if (GLevelScores* scores = gGameApplication->getLevelScores()) {
		// The key is "level" plus the name from the loaded configuration, so a level named 12 is
		// looked up as level12. This has to follow load, and the entry's values replace any that
		// load has set.
		const GLevelScores::SEntry& entry = scores->lookup("level" + toUtf8(configuration->getName()));
		configuration->setScore(entry.Score);
		configuration->setExpertScore(entry.ExpertScore);
		configuration->setLevelTime(entry.Time);
	}
	auto paths = CSmartPointer<GLevelPaths>::adopt(new GLevelPaths());
	if (CSmartPointer<io::IXMLReader> pathsReader = openReader(application, folder + "LevelPaths.xml"))
		paths->load(pathsReader.get());
	// the tutorial of a level bound before leaves that level's lists while it is still the bound one
	removeTutorial();
	Level = level;
	PlayedLevelIndex = profile->getInt("LevelIndex");
	createTutorial(folder, *profile);

	if (RatingNode)
		RatingNode->setVisible(configuration->isRatingOn());
	if (TimeText)
		TimeText->setVisible(configuration->isClockOn());
	// updateClock leaves the sector alone in a level without a clock, so the angle of the level
	// before would stay if it were not reset here.
	if (TimeSector)
		TimeSector->setAngle1(0);
	placeTipWindow();

	// The level receives its configurations, unlocks and paths before showScene, so that it is
	// complete when it becomes active. The build menu reads the unlock set back through Level.
	level->setBuildingsConfiguration(gGameApplication->getBuildingsConfiguration());
	level->setLevelConfiguration(configuration.get());
	auto unlocks = CSmartPointer<GLevelUnlockSet>::adopt(new GLevelUnlockSet());
	unlocks->build(gGameApplication->getUpgradesConfiguration(), configuration.get(), profile->getInt("LevelIndex"));
	level->setUnlockSet(unlocks.get());
	level->setLevelPaths(paths.get());
	level->setPaused(false);
	gGameApplication->getLevelSceneManager()->showScene(level, NameId("NavTo"));
	return true;
}

// Clones the window from its template once; a later loadLevel finds TipWindow set and keeps it. If
// the template is missing, TipWindow stays null and updateTips does nothing.
void GGamePlayScene::placeTipWindow()
{
	if (TipWindow || !InternalScene)
		return;
	SceneManager* scenes = gGameApplication ? gGameApplication->getMainSceneManager() : nullptr;
	TemplateCollectionNode* templates = scenes ? scenes->getTemplateCollection() : nullptr;
	BaseNode* pattern = templates ? templates->getTemplate(NameId("TutorialWindow")) : nullptr;
	if (!pattern)
		return;
	TipWindow = pattern->clone(InternalScene, InternalScene->getOwner());
	if (!TipWindow)
		return;
	TipWindow->setVisible(false);
	if (BaseNode* skip = nodeOf(TipWindow, "SkipTutorialButton"))
		skip->setVisible(false);
}

CSoundManager* GGamePlayScene::soundManager() const
{
	CApplication* application = findApplication();
	return application ? application->getSoundManager() : nullptr;
}

// Does nothing without an application or a sound manager, so callers need not check for sound.
void GGamePlayScene::playSound(const char* name)
{
	if (CSoundManager* sounds = soundManager())
		sounds->playCue(NameId(name), false, 0);
}

void GGamePlayScene::stopSound(const char* name)
{
	if (CSoundManager* sounds = soundManager())
		sounds->stopCue(NameId(name), 0);
}

void GGamePlayScene::pauseLevelSounds(bool paused)
{
	if (CSoundManager* sounds = soundManager())
		sounds->setGroupPaused(paused, LevelSoundGroup);
}

void GGamePlayScene::enableLevelTimers(bool enabled)
{
	if (!Level)
		return;
	// The qualified call picks the SceneNode version of getTimerManager, even if the level class
	// declares its own.
	if (CTimerManager* timers = Level->SceneNode::getTimerManager())
		timers->setEnabled(enabled);
}

void GGamePlayScene::openOver(const char* path)
{
	// Holds a reference to this scene for the length of the call, in case the scene change
	// releases the others.
	CSmartPointer<BaseNode> self(this);
	openSceneFile(path, true, NameId("NavFrom"), NameId("NavTo"));
}

bool GGamePlayScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	if (GBaseSceneNode::onActiveSceneChanged(event))
		return true;
	// Cleared at a scene change and set again when a transition to this scene has finished. This
	// keeps onWindowActivated from opening the menu in the middle of a transition.
	Entered = false;
	if (event->getToScene() == this) {
		pauseLevelSounds(false);
		stopSound("MenuMusic");
		const GLevelConfiguration* configuration = levelConfiguration();
		// The setting index selects the cue: 2 gives GameMusicSetting2, and a missing
		// configuration counts as 0. The music itself is started later by onTick.
		MusicCue = NameId(("GameMusicSetting" + std::to_string(configuration ? configuration->getSettingIndex() : 0)).c_str());
		// With the flag set, the level scene manager is moved under InternalScene, the level gets
		// it as owner and the music is due to start again. The parent test avoids inserting the
		// manager twice. Without the flag all of this stays as it was, so running music is not
		// restarted.
		if (event->getFlag()) {
			if (InternalScene && gGameApplication && gGameApplication->getLevelSceneManager()) {
				SceneManager* levelScenes = gGameApplication->getLevelSceneManager();
				if (levelScenes->getParent() != InternalScene) {
					InternalScene->insertChild(levelScenes, nullptr);
				}
				if (Level)
					Level->setOwner(levelScenes, Level->getScene());
			}
			MusicStarted = false;
		}
		enableCategoryButtons();
		fillHotelsList();
		fillJoysList();
		fillFactoriesList();
		fillMaterialsList();
		fillWorkersList();
		setupGoals();
		showBuildingTabHint();
		showPlaceHint();
		// A tick of zero length brings the clock, day bar and running tabs up to date at once
		// without using up any tip time.
		onTick(0);
		refreshHud();
		// The level time is in seconds and the formatter takes milliseconds: 150 becomes 150000. A
		// negative time is shown as 0.
		if (TargetTimeText && configuration)
			TargetTimeText->setText(formatMinutesSeconds(static_cast<uint32_t>(std::max(0, configuration->getLevelTime())) * 1000u));
		if (TimeText)
			TimeText->setText(formatMinutesSeconds(0));
		return true;
	}
	if (event->getFromScene() == this) {
		enableLevelTimers(false);
		pauseLevelSounds(true);
	}
	return false;
}

bool GGamePlayScene::onSceneTransitionFinished(CEventSceneTransitionFinished* event)
{
	if (GBaseSceneNode::onSceneTransitionFinished(event))
		return true;
	if (event->getToScene() == this) {
		Entered = true;
		const BaseNode* left = event->getFromScene();
		// The flag is tested first and wins over the kind of scene that was left. Returning from
		// any other scene, such as the menu, leaves PendingStep as it is. The step is only stored
		// here and run by onTick, so no new scene is opened from within this event.
		if (event->getFlag())
			PendingStep = EPS_OPEN_OBJECTIVES;
		else if (left && left->isKindOf(EGT_LEVEL_OBJECTIVES_SCENE))
			PendingStep = EPS_START_TUTORIAL;
		else if (left && left->isKindOf(EGT_ACHIEVEMENT_UNLOCKED_SCENE))
			PendingStep = EPS_NEXT_ACHIEVEMENT;
		enableLevelTimers(true);
		return true;
	}
	if (event->getFromScene() == this) {
		enableLevelTimers(false);
		pauseLevelSounds(true);
	}
	return false;
}

bool GGamePlayScene::onWindowActivated(CEventSystemFlowFocus* event)
{
	if (GBaseSceneNode::onWindowActivated(event))
		return true;
	if (!event->isFocused()) {
		pauseLevelSounds(true);
		SceneManager* scenes = nodeCast<SceneManager>(getParent());
		// Losing focus opens the menu only if this scene is in front, fully entered and past the
		// step that opens the objectives; before that the level sounds are paused and nothing
		// more.
		if (scenes && scenes->getActiveScene() == this && Entered && ObjectivesShown) {
			openOver("scenes/InGameMenuScene.kscn");
			// the window is inactive: draw the menu now
			if (gGameApplication)
				gGameApplication->route(ERM_SELF_THEN_DOWN, CScopedEvent<CEventSystemFlowDraw>().get());
		}
	}
	return false;
}

bool GGamePlayScene::onTick(uint32_t milliseconds)
{
	GBaseSceneNode::onTick(milliseconds);
	SceneManager* scenes = nodeCast<SceneManager>(getParent());
	// Another scene in front holds back everything below, a pending step included. A manager
	// without an active scene does not.
	if (scenes && scenes->getActiveScene() && scenes->getActiveScene() != this)
		return true;
	// The flag is set even when there is no sound manager, so the start is tried once and not on
	// each tick.
	if (getActiveTime() >= MusicDelayMs && !MusicStarted) {
		if (CSoundManager* sounds = soundManager())
			sounds->playCue(MusicCue, true, 0);
		MusicStarted = true;
	}
	if (PendingStep != EPS_NONE) {
		const int32_t step = PendingStep;
		// Cleared before the step runs, because the step may open a scene and lead to a new
		// PendingStep, which clearing afterwards would lose.
		PendingStep = EPS_NONE;
		runPendingStep(step);
		return true;
	}
	CApplication* application = findApplication();
	if (Level && application && application->getTextDictionary()) {
		updateClock();
		const GLevelConfiguration* configuration = levelConfiguration();
		if (DayBar && configuration) {
			DayBar->setMaxValue(static_cast<float>(configuration->getDayLength()));
			DayBar->setValue(Level->getDayTimer());
		}
		GBuildingNode* selected = Level->getSelectedBuilding();
		// The tab is refilled on each tick only while something on the selected place can change:
		// its state is not idle, or one of its two features is not ready. Otherwise it keeps what
		// earlier events put there.
		if (selected && (selected->getState() != GBuildingNode::ES_IDLE
				|| selected->getFeatureState(0) != GFeatureState::ES_READY
				|| selected->getFeatureState(1) != GFeatureState::ES_READY))
			fillBuildingTab();
		if (Level->isMaterialsDeliveryRunning())
			updateMaterialsTab();
		if (Level->isWorkersTrainingRunning())
			updateWorkersTab();
	}
	updateTutorial(milliseconds);
	updateTips(milliseconds);
	return true;
}

void GGamePlayScene::runPendingStep(int32_t step)
{
	switch (step) {
	case EPS_OPEN_OBJECTIVES: {
		CSmartPointer<BaseNode> self(this);
		CContentManager* content = gGameApplication ? gGameApplication->getContentManager() : nullptr;
		auto dialog = CSmartPointer<BaseNode>::adopt(content ? content->loadScene("scenes/LevelObjectivesScene.kscn", false) : nullptr);
		// The kind is checked before the static_cast, since the cast itself would accept a scene
		// of any other type.
		if (dialog && dialog->isKindOf(EGT_LEVEL_OBJECTIVES_SCENE)) {
			static_cast<GLevelObjectivesScene*>(dialog.get())->setLevelScene(Level.get());
			openScene(static_cast<SceneNode*>(dialog.get()), true, NameId("NavFrom"), NameId("NavTo"));
		}
		// Set even if the dialog could not be loaded, so that losing focus can still open the
		// menu.
		ObjectivesShown = true;
		break;
	}
	case EPS_START_TUTORIAL:
		if (ObjectivesShown && !TutorialStarted)
			startTutorial();
		break;
	case EPS_NEXT_ACHIEVEMENT:
		// Achievements are shown one after another: leaving an achievement scene sets this step
		// again, and once none is left the level completed scene follows.
		if (!showNextAchievement())
			openLevelCompleted();
		break;
	default:
		break;
	}
}

// Turns elapsed milliseconds into an arrow and sector angle. With a level time of 120 and 90000
// elapsed, limit is 120000, fraction 0.75, the angle 270 degrees and remaining 30000. Level needs
// no test of its own, because a configuration exists only with a level.
void GGamePlayScene::updateClock()
{
	const GLevelConfiguration* configuration = levelConfiguration();
	if (!TimeArrow || !configuration || !configuration->isClockOn())
		return;
	const float elapsed = Level->getElapsedTime();
	const float limit = static_cast<float>(configuration->getLevelTime()) * 1000.f;
	float fraction = 0.f;
	int32_t remaining = 0;
	// Guards the division against a level time of 0.
	if (configuration->getLevelTime() > 0) {
		fraction = elapsed / limit;
		remaining = static_cast<int32_t>(std::floor(limit - elapsed + 0.5f));
	}
	// Once the time is over the arrow stays at a full turn, while remaining goes on below zero.
	fraction = std::min(fraction, 1.f);
	TimeArrow->setRotation(irr::core::vector3df(0, 0, fraction * 360.f));
	if (TimeText)
		TimeText->setText(formatMinutesSeconds(static_cast<uint32_t>(std::max(0.f, elapsed))));
	// AlmostEndPlaying makes each cue start once instead of on every tick. AlmostEnd starts when
	// less than AlmostEndMs remains, and the first tick with remaining below 0 replaces it with
	// TimeOver. Exactly 0 still counts as within the time.
	if (remaining >= 0) {
		if (remaining < AlmostEndMs && !AlmostEndPlaying) {
			playSound("AlmostEnd");
			AlmostEndPlaying = true;
		}
	} else if (AlmostEndPlaying) {
		stopSound("AlmostEnd");
		playSound("TimeOver");
		AlmostEndPlaying = false;
	}
	if (TimeSector)
		TimeSector->setAngle1(static_cast<int32_t>(fraction * 360.f));
}

// Shows the level's hints one at a time, unless a tutorial exists or the level number is not above
// LastLevelWithoutTips. TipTimer serves two purposes: it measures how long a tip stays open, and
// after that the pause before the next.
void GGamePlayScene::updateTips(uint32_t milliseconds)
{
	const GLevelConfiguration* configuration = levelConfiguration();
	if (!Level || Tutorial || !TipWindow || !configuration || configuration->getLevelNumber() <= LastLevelWithoutTips)
		return;
	const std::wstring& hint = Level->getHint();
	// When the hint goes away, an open window closes at once, and the zeroed timer lets the next
	// hint appear without a pause.
	if (hint.empty()) {
		if (TipWindow->isVisible()) {
			TipTimer = 0;
			TipWindow->setState(NameId("NavFrom"), nullptr, NameId());
		}
		return;
	}
	TipTimer -= static_cast<int32_t>(milliseconds);
	if (TipTimer > 0)
		return;
	// The timer has run out on an open window: close it and wait TipPauseMs before another tip may
	// open.
	if (TipWindow->isVisible()) {
		TipTimer = TipPauseMs;
		TipWindow->setState(NameId("NavFrom"), nullptr, NameId());
		return;
	}
	// Tips are compared by their text, so a hint worded like an earlier one counts as already
	// shown.
	if (std::find(ShownTips.begin(), ShownTips.end(), hint) != ShownTips.end())
		return;
	playSound("TutorialWindow");
	TipTimer = TipShownMs;
	TipWindow->setState(NameId("NavTo"), nullptr, NameId());
	if (TextNode* text = childOf<TextNode>(TipWindow, "Text"))
		text->setText(hint);
	ShownTips.push_back(hint);
}

bool GGamePlayScene::onKeyUp(CEventSystemKeyUp* event)
{
	if (GBaseSceneNode::onKeyUp(event))
		return true;
	if (event->getKeyCode() == VK_ESCAPE) {
		openOver("scenes/InGameMenuScene.kscn");
		return true;
	}
	// The keys below act only in developer mode; otherwise they are reported as not handled.
	if (!gDeveloperMode)
		return false;
	switch (event->getKeyCode()) {
	case 'E':
		// Set before completeLevel so that it is already in force during that call.
		ForceCompleted = true;
		completeLevel(event->isShiftDown());
		return true;
	case 'R':
		if (Level)
			Level->onEvent(CScopedEvent<GWeatherRequestEvent>(30000, 30000).get());
		return true;
	case VK_NUMPAD_ADD:
	case VK_OEM_MINUS_KEY:
	case VK_NUMPAD_MULTIPLY:
	case VK_NUMPAD_DIVIDE:
		// the stock changes join with the level's stock operations
		refreshHud();
		return true;
	default:
		return false;
	}
}

// --- build menu

ListNode* GGamePlayScene::buildList(int32_t category) const
{
	// Only three categories have a list. Null for the others lets callers skip them.
	switch (category) {
	case ET_HOTELS:
		return HotelsList;
	case ET_FACTORIES:
		return FactoriesList;
	case ET_JOYS:
		return JoysList;
	default:
		return nullptr;
	}
}

void GGamePlayScene::enableCategoryButtons()
{
	const GLevelUnlockSet* unlocks = Level ? Level->getUnlockSet() : nullptr;
	if (!PlaceTab || !unlocks || !levelConfiguration())
		return;
	const std::pair<const char*, int32_t> buttons[] = {
		{"HotelsButton", ET_HOTELS}, {"JoysButton", ET_JOYS}, {"FactoriesButton", ET_FACTORIES}};
	for (const auto& [name, category] : buttons)
		if (ControlNode* button = childOf<ControlNode>(PlaceTab, name))
			button->setEnabled(unlocks->isBuildingAvailable(buildMenuOf(category)->front().Name));
}

void GGamePlayScene::fillHotelsList() { fillBuildList(ET_HOTELS); }
void GGamePlayScene::fillFactoriesList() { fillBuildList(ET_FACTORIES); }
void GGamePlayScene::fillJoysList() { fillBuildList(ET_JOYS); }

// Row i of the menu table belongs to item i of the list. An available building gets its button
// template, its configuration as item object and is enabled; a locked one gets the lock image, no
// object and is disabled. previewBuildItem depends on that object to tell the two apart.
void GGamePlayScene::fillBuildList(int32_t category)
{
	ListNode* list = buildList(category);
	const std::vector<SBuildMenuRow>* rows = buildMenuOf(category);
	const GLevelUnlockSet* unlocks = Level ? Level->getUnlockSet() : nullptr;
	const GBuildingsConfiguration* buildings = gGameApplication ? gGameApplication->getBuildingsConfiguration() : nullptr;
	CContentManager* content = gGameApplication ? gGameApplication->getContentManager() : nullptr;
	if (!list || !rows || !unlocks || !buildings || !levelConfiguration())
		return;
	list->setItemCount(static_cast<int32_t>(rows->size()));
	for (size_t i = 0; i < rows->size(); ++i) {
		const int32_t item = static_cast<int32_t>(i);
		GBuildingConfiguration* configuration = buildings->find((*rows)[i].Name);
		// A row without a configuration is skipped without shifting the rows after it.
		if (!configuration)
			continue;
		if (unlocks->isBuildingAvailable((*rows)[i].Name)) {
			list->setItemValue(item, configuration->getButtonTemplate());
			list->setItemObject(item, configuration);
			list->setItemEnabled(item, true);
			continue;
		}
		auto lock = CSmartPointer<AtlasTexture>::adopt(content ? content->loadAtlasTexture<AtlasTexture>((*rows)[i].LockImage, false) : nullptr);
		if (lock)
			list->setItemImage(item, 0, lock.get());
		list->setItemValue(item, NameId());
		list->setItemObject(item, nullptr);
		list->setItemEnabled(item, false);
	}
	list->updateElements();
	showBuildingTabHint();
}

bool GGamePlayScene::openBuildCategory(int32_t category)
{
	if (ActionsTabs)
		ActionsTabs->setActiveTab(category, false);
	refreshBuildListAffordability(category);
	if (ListNode* list = buildList(category))
		showBuildTabHint(category, list->getParent(), nullptr, nullptr);
	return true;
}

// Reverses buildList by comparing pointers. The null test matters: a list node that was not found
// is null too and would otherwise match a null argument. A list that belongs to no category gives
// -1.
int32_t GGamePlayScene::categoryOf(const ListNode* list) const
{
	for (int32_t category : {ET_HOTELS, ET_FACTORIES, ET_JOYS})
		if (list && buildList(category) == list)
			return category;
	return -1;
}

void GGamePlayScene::resetBuildTabHints()
{
	// A null place selects the general text of a category and hides the details of a single
	// building.
	showBuildTabHint(ET_HOTELS, HotelsTab, nullptr, nullptr);
	showBuildTabHint(ET_JOYS, JoysTab, nullptr, nullptr);
	showBuildTabHint(ET_FACTORIES, FactoriesTab, nullptr, nullptr);
}

void GGamePlayScene::hideGuestsInfo()
{
	if (IncomeGuestsInfo)
		IncomeGuestsInfo->setVisible(false);
	if (GuestsInfo)
		GuestsInfo->setVisible(false);
}

// Shows on the selected place what the item under the pointer would build there. An item without a
// configuration takes the preview back instead.
void GGamePlayScene::previewBuildItem(ListNode* list, int32_t item)
{
	const int32_t category = categoryOf(list);
	GBuildingNode* place = Level ? Level->getSelectedBuilding() : nullptr;
	if (category < 0 || !place)
		return;
	// A dynamic_cast of null gives null, so locked items, whose object fillBuildList clears, reach
	// the clean-up below.
	auto* configuration = dynamic_cast<GBuildingConfiguration*>(list->getItemObject(item));
	if (configuration) {
		// only empty places get previews
		if (!place->getConfiguration() || place->getConfiguration()->getLevel() != 0)
			return;
		// Remembered so that the preview can be taken back from this very place, even if another
		// one is selected by then.
		HoveredPlace = place;
		HoveredConfiguration = configuration;
		const GLevelConfiguration* costs = levelConfiguration();
		CTextDictionary* dictionary = textDictionary();
		if (costs && dictionary) {
			// The item index counts from the start of the list, the element index from the top
			// item: item 7 with top item 5 is element 2.
			const irr::core::vector3df element = list->getElementPosition(item - list->getTopItem());
			// The material cost is rounded to the nearest whole number, so 12.4 is shown as 12 and
			// 12.5 as 13.
			showMaterialsWorkersTooltip(irr::core::vector3df(list->getPosition().X + element.X, 632, 0),
				dictionary->lookup(configuration->getDisplayName()),
				static_cast<int32_t>(std::floor(configuration->getBuildMaterialsCost(costs) + 0.5f)),
				configuration->getBuildWorkersCost(costs));
		}
		highlightPlaces(configuration, place);
		place->previewConfiguration(configuration);
		showBuildTabHint(category, list->getParent(), configuration, place);
		return;
	}
	hideGuestsInfo();
	if (HoveredPlace)
		HoveredPlace->previewConfiguration(nullptr);
	HoveredPlace = nullptr;
	HoveredConfiguration = nullptr;
	highlightPlaces(nullptr, nullptr);
	resetBuildTabHints();
}

// Ends a preview without needing a list or an item. Unlike the clean-up in previewBuildItem it
// also resets the selected place, which may differ from the hovered one. The previews are
// withdrawn before HoveredPlace is cleared, as the pointer is needed for that.
void GGamePlayScene::endBuildPreview()
{
	hideGuestsInfo();
	if (HoveredPlace)
		HoveredPlace->previewConfiguration(nullptr);
	if (GBuildingNode* selected = Level ? Level->getSelectedBuilding() : nullptr)
		selected->previewConfiguration(nullptr);
	HoveredPlace = nullptr;
	HoveredConfiguration = nullptr;
	highlightPlaces(nullptr, nullptr);
	resetBuildTabHints();
}

// Has three outcomes: without a place the general text of the category, with a place but no
// configuration the hint to go back, and with both the details of that building. Label text and
// info node are first put into their default state, so nothing stays from the case shown before.
void GGamePlayScene::showBuildTabHint(int32_t category, BaseNode* tab, const GBuildingConfiguration* configuration,
	GBuildingNode* place)
{
	if (!tab)
		return;
	TextNode* hint = childOf<TextNode>(tab, "HintText");
	TextNode* label = childOf<TextNode>(tab, "Label");
	TextNode* labelText = childOf<TextNode>(tab, "LabelText");
	BaseNode* info = nodeOf(tab, "BuildingInfoNode");
	if (labelText)
		labelText->setVisible(true);
	if (info)
		info->setVisible(false);
	auto set = [](TextNode* node, const wchar_t* text) {
		if (node)
			node->setText(text);
	};
	if (!place) {
		if (category == ET_HOTELS)
			set(hint, L"%Hint_BuildTab_Hotels%");
		else if (category == ET_FACTORIES)
			set(hint, L"%Hint_BuildTab_Factories%");
		else if (category == ET_JOYS) {
			set(hint, L"%Hint_BuildTab_Joys%");
			set(label, L"%Hint_BuildTabJoys%");
			set(labelText, L"%Hint_BuildTabJoysTip%");
		}
		return;
	}
	if (!configuration) {
		set(hint, L"%Hint_BuildTabBack%");
		return;
	}
	if (category == ET_JOYS) {
		// An area income bonus above 0 selects one pair of texts and any other value the second
		// pair.
		const bool bonus = configuration->getServeAreaIncomeBonus() > 0.f;
		set(label, bonus ? L"%Hint_BuildTabJoys2%" : L"%Hint_BuildTabJoys1%");
		set(labelText, bonus ? L"%Hint_BuildTabJoys2Tip%" : L"%Hint_BuildTabJoys1Tip%");
	}
	if (labelText)
		labelText->setVisible(false);
	if (info) {
		info->setVisible(true);
		fillBuildingInfo(info, configuration, place, false);
	}
	CTextDictionary* dictionary = textDictionary();
	if (hint && dictionary)
		hint->setText(dictionary->format("Hint_BuildTabBuild", dictionary->lookup(configuration->getDisplayName())));
}

// --- game events: each consumed

bool GGamePlayScene::onBuildingSelection(GGameEvent* event)
{
	// The event map binds this handler to the type id of GBuildingSelectionEvent alone, which is
	// what makes the cast valid.
	auto* selection = static_cast<GBuildingSelectionEvent*>(event);
	GBuildingNode* selected = asBuildingNode(selection->getSelected());
	GBuildingNode* previous = asBuildingNode(selection->getPrevious());
	if (previous)
		previous->stopActivitySound();
	if (selected && selected != previous)
		selected->playActivitySound();
	if (ActionsTabs) {
		const int32_t tab = tabForSelection(selected);
		ActionsTabs->setActiveTab(tab, false);
		// Only these four tabs depend on the selected place here; ET_INFO, used when nothing is
		// selected, needs no filling.
		switch (tab) {
		case ET_BUY:
			fillBuyTab();
			showBuyTabHint();
			break;
		case ET_OFFER:
			fillOfferTab();
			showOfferTabHint();
			break;
		case ET_BUILDING:
			fillBuildingTab();
			showBuildingTabHint();
			break;
		case ET_PLACE:
			fillPlaceTab();
			showPlaceHint();
			break;
		default:
			break;
		}
	}
	// A preview that is still running is applied again after the change of selection. With none,
	// both arguments are null and only the selected place shows its serve area.
	highlightPlaces(HoveredConfiguration.get(), HoveredPlace.get());
	return true;
}

// The first match wins, so the order counts. A place the player does not own leads to ET_BUY
// whatever its level, and an owned one with a buyer leads to ET_OFFER even if something stands on
// it. A place of level 0 goes to ET_PLACE only in state 0; in any other state it is shown as a
// building.
int32_t GGamePlayScene::tabForSelection(const GBuildingNode* selected)
{
	const GBuildingConfiguration* configuration = selected ? selected->getConfiguration() : nullptr;
	if (!configuration)
		return ET_INFO;
	if (!selected->isOwned())
		return ET_BUY;
	if (selected->isForSale() && selected->hasBuyRequest())
		return ET_OFFER;
	if (configuration->getLevel() != 0 || selected->getState() != 0)
		return ET_BUILDING;
	return ET_PLACE;
}

void GGamePlayScene::highlightPlaces(const GBuildingConfiguration* configuration, GBuildingNode* place)
{
	if (!Level)
		return;
	// Every place goes back to black first, so that no highlight from an earlier call remains.
	for (const CSmartPointer<GBuildingNode>& each : Level->getBuildings())
		each->setHighlightColor(irr::video::SColor(0xFF000000));
	if (place)
		place->showServeArea(configuration);
	GBuildingNode* selected = Level->getSelectedBuilding();
	// Skipped for the same place, because its own configuration would replace the serve area of
	// the previewed one.
	if (selected && selected != place)
		selected->showServeArea(selected->getConfiguration());
	// Comes after the reset and the serve area calls, so this color is the one that stays on the
	// place.
	if (place)
		place->setHighlightColor(irr::video::SColor(0xFF202020));
}

bool GGamePlayScene::onUnusedEvent(GGameEvent*) { return true; }

bool GGamePlayScene::onLevelStateChanged(GGameEvent*)
{
	// The event is only a signal: its content is ignored and the HUD is refreshed as a whole.
	refreshHud();
	return true;
}

} // namespace quellbay
