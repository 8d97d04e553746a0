// Level events, the achievement pop-ups and the end of a level.
#include "game/play/GGamePlayScene.h"

#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/content/CContentManager.h"
#include "engine/core/CLogger.h"
#include "engine/core/NumberScan.h"
#include "engine/core/TextConversion.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/sound/CSoundManager.h"
#include "game/app/GGameApplication.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/level/GAchievementsTracker.h"
#include "game/level/GBuildingConfiguration.h"
#include "game/level/GGameEvents.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GProfileNumberList.h"
#include "game/level/GResultReporter.h"
#include "game/play/GAchievementUnlockedScene.h"
#include "game/play/GLevelCompletedScene.h"

#include <cmath>

using namespace korvix;

namespace quellbay {

namespace {

// Reacts to level events, advances achievement counters and stores the result of a finished level.
// Each counter whose addProgress returns true is queued in PendingAchievements, and
// showNextAchievement takes one entry per call and opens its pop-up. completeLevel silences the
// level, writes score, time and unlocked level into the active profile, saves and reports them,
// and ends with a pending pop-up or else the completed scene. That scene receives Level itself, so
// the score gain has to be final before it opens.
constexpr int32_t LevelSoundGroup = 2;
// the counters of new buildings, of money held, of levels won and of expert scores
constexpr int32_t BuildingCounters[] = {4, 5, 6};
constexpr int32_t MoneyCounters[] = {7, 8, 9};
constexpr int32_t LevelsCounter = 10;
constexpr int32_t ExpertCounter = 11;

// Null without an application or a tracker, so each user tests the result first.
GAchievementsTracker* tracker() { return gGameApplication ? gGameApplication->getAchievementsTracker() : nullptr; }

// The reporter's record: player, rank (none), seconds.
std::wstring resultRecord(const std::wstring& playerName, uint32_t seconds)
{
	// For a player named Player1 and 95 seconds the record reads "Player1;-1;95".
	return playerName + L";-1;" + std::to_wstring(seconds);
}

} // namespace

// --- events

bool GGamePlayScene::onLevelCompletedEvent(GGameEvent*)
{
	// Passing false lets the elapsed time decide between the expert and the ordinary score.
	completeLevel(false);
	return true;
}

bool GGamePlayScene::onIncomePaid(GGameEvent*)
{
	if (Level)
		for (const CSmartPointer<GBuildingNode>& place : Level->getBuildings()) {
			const GBuildingConfiguration* configuration = place->getConfiguration();
			// The burst is kept for places with a level other than 0 that are operating and earn
			// at least 1.
			if (configuration && configuration->getLevel() != 0 && place->isOperating() && place->getIncome(nullptr) >= 1)
				playMoneyBurst(place.get());
		}
	checkMoneyAchievements();
	return true;
}

bool GGamePlayScene::onConstructionFinished(GGameEvent* event)
{
	// Done before the checks below, which return early for upgrades, so the display follows every
	// finished construction.
	refreshHud();
	GBuildingNode* place = asBuildingNode(static_cast<GConstructionFinishedEvent*>(event)->getBuilding());
	GAchievementsTracker* counters = tracker();
	if (!place || !place->getConfiguration() || place->getConfiguration()->getLevel() != 1 || !counters)
		return true;
	// One new building advances all three counters, and each can queue its own achievement. The
	// call after the loop opens only the first in the queue; the rest wait for a later call.
	for (int32_t counter : BuildingCounters)
		if (counters->addProgress(counter, 1))
			PendingAchievements.push_back(counter);
	counters->saveProgress();
	showNextAchievement();
	return true;
}

bool GGamePlayScene::onFeatureIncome(GGameEvent* event)
{
	refreshHud();
	SceneManager* scenes = gGameApplication ? gGameApplication->getMainSceneManager() : nullptr;
	TemplateCollectionNode* templates = scenes ? scenes->getTemplateCollection() : nullptr;
	GBuildingNode* place = asBuildingNode(static_cast<GFeatureIncomeEvent*>(event)->getBuilding());
	if (templates && templates->getTemplate(NameId("MoneyStar")) && place)
		playMoneyBurst(place);
	checkMoneyAchievements();
	return true;
}

bool GGamePlayScene::onResourcesReturned(GGameEvent*)
{
	refreshHud();
	return true;
}

void GGamePlayScene::playMoneyBurst(GBuildingNode* place)
{
	if (place)
		place->setChildrenState(NameId("MoneyBurst"), nullptr);
}

// --- achievements

void GGamePlayScene::checkMoneyAchievements()
{
	GAchievementsTracker* counters = tracker();
	if (!Level || !counters)
		return;
	// Money is rounded half up before the comparison, so 999.5 counts as 1000.
	const int32_t money = saturateToInt(std::floor(Level->getMoney() + 0.5f));
	bool updated = false;
	for (int32_t counter : MoneyCounters) {
		// A counter that already reached this amount is left alone. If that holds for all three,
		// nothing is saved, which spares a save on every income payment.
		if (counters->getProgress(counter) >= money)
			continue;
		updated = true;
		if (counters->addProgress(counter, money))
			PendingAchievements.push_back(counter);
	}
	if (updated)
		counters->saveProgress();
	// Called even when no counter moved, so entries left from earlier calls still get their turn.
	showNextAchievement();
}

// Returns true only when a pop-up was opened; completeLevel relies on that to choose what follows.
// The entry leaves the queue before its scene is loaded, so one that fails to load is not tried
// again.
bool GGamePlayScene::showNextAchievement()
{
	if (PendingAchievements.empty())
		return false;
	const int32_t achievement = PendingAchievements.front();
	PendingAchievements.erase(PendingAchievements.begin());
	CContentManager* content = gGameApplication ? gGameApplication->getContentManager() : nullptr;
	auto popup = CSmartPointer<BaseNode>::adopt(content ? content->loadScene("scenes/AchievementUnlockedScene.kscn", false) : nullptr);
	if (!popup || !popup->isKindOf(EGT_ACHIEVEMENT_UNLOCKED_SCENE))
		return false;
	// Holds a reference to this scene for the rest of the call, so it outlives openScene even if
	// that drops another one.
	CSmartPointer<BaseNode> self(this);
	static_cast<GAchievementUnlockedScene*>(popup.get())->setAchievement(achievement);
	playSound("AchievementUnlocked");
	return openScene(static_cast<SceneNode*>(popup.get()), true, NameId("NavFrom"), NameId("NavTo"));
}

bool GGamePlayScene::openLevelCompleted()
{
	CContentManager* content = gGameApplication ? gGameApplication->getContentManager() : nullptr;
	auto scene = CSmartPointer<BaseNode>::adopt(content ? content->loadScene("scenes/LevelCompletedScene.kscn", false) : nullptr);
	if (!scene || !scene->isKindOf(EGT_LEVEL_COMPLETED_SCENE))
		return false;
	CSmartPointer<BaseNode> self(this);
	// The kind was checked above, which the static cast depends on. Level is handed over before
	// the scene opens.
	static_cast<GLevelCompletedScene*>(scene.get())->setLevelScene(Level.get());
	return openScene(static_cast<SceneNode*>(scene.get()), true, NameId("NavFrom"), NameId("NavTo"));
}

// --- the end of the level

bool GGamePlayScene::completeLevel(bool skipTimeCheck)
{
	// Comes before the check for a level, so the level sounds and music stop even when there is no
	// result to store.
	if (CSoundManager* sounds = soundManager()) {
		sounds->stopGroup(LevelSoundGroup);
		sounds->stopCue(MusicCue, 0);
		sounds->playCue(NameId("LevelCompleted"), false, 0);
	}
	const GLevelConfiguration* configuration = levelConfiguration();
	if (!Level || !configuration)
		return true;
	const float elapsed = Level->getElapsedTime();
	// The level time is in seconds and the elapsed time in milliseconds: a limit of 180 becomes
	// 180000, and finishing exactly on it still counts. With skipTimeCheck the ordinary score
	// applies however fast the level was.
	const bool inTime = !skipTimeCheck && elapsed <= static_cast<float>(configuration->getLevelTime()) * 1000.f;
	const int32_t base = inTime ? configuration->getExpertScore() : configuration->getScore();
	// The sum is made in double and then clamped, so a large gain cannot overflow the integer.
	const int32_t score = saturateToInt(static_cast<double>(base) + Level->getScoreGain());
	int32_t old = 0;
	CProfile* profile = getProfileManager() ? getProfileManager()->getActiveProfile() : nullptr;
	GAchievementsTracker* counters = tracker();
	if (profile) {
		// the level that was played, whatever the profile chose since
		const int32_t index = PlayedLevelIndex;
		// A bad index skips only the stored level data; saving, reporting and the closing scene
		// still follow.
		if (!GProfileNumberList::isIndexInRange(index)) {
			getLogger()->logWithSource("Level result not stored: level index out of range", std::to_string(index).c_str(),
				ELL_WARNING);
		} else {
			// Progress only moves forward: replaying level 3 when 5 is unlocked changes neither
			// value.
			if (profile->getInt("MaxUnlockedLevelIndex") < index) {
				profile->setInt("MaxUnlockedLevelIndex", index);
				profile->setInt("LevelIndex", index + 1);
			}
			if (profile->getInt("ShowTutorialLevel") < index)
				profile->setInt("ShowTutorialLevel", index);
			std::vector<int32_t> scores = GProfileNumberList::read(profile->getStringW("Scores"));
			// The list may be shorter than the level index, so it is extended before the entry is
			// read.
			GProfileNumberList::extendTo(scores, index);
			old = scores[index];
			if (old < score) {
				if (score == configuration->getExpertScore() && counters && counters->addProgress(ExpertCounter, 1))
					PendingAchievements.push_back(ExpertCounter);
				// A stored score of 0 stands for a level not yet won, so a replay does not advance
				// this counter again.
				if (old == 0 && counters && counters->addProgress(LevelsCounter, 1))
					PendingAchievements.push_back(LevelsCounter);
				scores[index] = score;
			}
			profile->setStringW("Scores", GProfileNumberList::write(scores));
			// the fastest completion counts, whatever its score
			std::vector<int32_t> times = GProfileNumberList::read(profile->getStringW("Times"));
			GProfileNumberList::extendTo(times, index);
			// Times are kept in milliseconds, and 0 means that none is stored yet.
			if (times[index] == 0 || elapsed < static_cast<float>(times[index]))
				times[index] = saturateToInt(elapsed);
			profile->setStringW("Times", GProfileNumberList::write(times));
		}
		// Whichever of the two calls runs, its result decides whether the failure is logged.
		const bool saved = counters ? counters->saveProgress() : profile->save();
		if (!saved)
			getLogger()->logWithSource("Level result: the profile could not be saved", toUtf8(profile->getName()).c_str(),
				ELL_ERROR);
		// The time is sent in whole seconds, 95400 milliseconds as 95. Negative values are raised
		// to 0 first, because the conversion is to an unsigned type.
		if (GResultReporter* reporter = gGameApplication ? gGameApplication->getResultReporter() : nullptr)
			reporter->reportLevelResult(profile->getString("LevelName"),
				resultRecord(profile->getName(), static_cast<uint32_t>(std::max(elapsed, 0.f) / 1000.f)));
	}
	// Replaces the gain that was added to the score above with the improvement over the stored
	// score: 1200 after 1000 leaves 200, and a worse result leaves 0. Without a profile the old
	// score is 0 and the whole score counts.
	Level->setScoreGain(static_cast<float>(std::max(score - old, 0)));
	if (!showNextAchievement())
		openLevelCompleted();
	return true;
}

} // namespace quellbay
