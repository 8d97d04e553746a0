/*
 * Shows the results of a finished level and then takes the player down the scene stack. Texts are
 * filled when both the scene has been entered and a level has been set, in either order. Ticks
 * then start the fanfare and the menu music after their delays and count the total score up from
 * zero. The OK button, Esc and Enter all end in finish(), which empties the level, closes scenes
 * and may open the map or a comic. Nodes are looked up once in onLoaded() and may be null, so each
 * use tolerates a missing one.
 */
#include "game/play/GLevelCompletedScene.h"

#include "engine/app/CApplication.h"
#include "engine/app/CProfileManager.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/StringHelpers.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/TextNode.h"
#include "engine/sound/CSoundManager.h"
#include "game/app/DictionaryTextEscape.h"
#include "game/app/GGameApplication.h"
#include "game/field/GGameLevelScene.h"
#include "game/level/GComicsConfiguration.h"
#include "game/level/GLevelConfiguration.h"
#include "game/play/GInGameMenuScene.h"

#include <algorithm>

namespace quellbay {

using namespace korvix;

namespace {

BaseNode* lineNode(BaseNode* scene, const char* name) { return scene ? scene->findChild(NameId(name), 1) : nullptr; }

// Null when the line is missing, has no "Text" child, or that child is not a text node.
TextNode* lineText(BaseNode* line) { return line ? nodeCast<TextNode>(line->findChild(NameId("Text"), 1)) : nullptr; }

// Changes the height only: X is kept, while the depth is set to 1 whatever it was before.
void moveTo(BaseNode* node, float y)
{
	if (!node)
		return;
	node->setPosition(irr::core::vector3df(node->getPosition().X, y, 1));
}

void hide(BaseNode* node)
{
	if (node)
		node->setVisible(false);
}

// Clamped to INT32_MAX before the cast, as a larger unsigned value would turn negative in the
// signed formatter.
std::wstring points(uint32_t value)
{
	return formatThousands(static_cast<int32_t>(std::min<uint32_t>(value, INT32_MAX)), L',');
}

} // namespace

GLevelCompletedScene::GLevelCompletedScene(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GBaseSceneNode(id, parent, owner)
{
}

GLevelCompletedScene::~GLevelCompletedScene() = default;

// The opener hands the level right after opening, when this scene has been
// entered already: the texts are filled again with it.
void GLevelCompletedScene::setLevelScene(GGameLevelScene* level)
{
	LevelScene = level;
	if (Entered)
		fill();
}

void GLevelCompletedScene::onLoaded()
{
	GBaseSceneNode::onLoaded();
	// The line nodes are searched under "Scene"; without it every pointer below stays null and the
	// scene shows no values.
	BaseNode* scene = findChild(NameId("Scene"), 1);
	ExpertTimeNode = lineNode(scene, "ExpertTimeNode");
	ExpertTimeText = lineText(ExpertTimeNode);
	TimeNode = lineNode(scene, "TimeNode");
	TimeText = lineText(TimeNode);
	TimeScoreNode = lineNode(scene, "TimeScoreNode");
	TimeScoreText = lineText(TimeScoreNode);
	ExpertScoreNode = lineNode(scene, "ExpertScoreNode");
	ExpertScoreText = lineText(ExpertScoreNode);
	ScoreNode = lineNode(scene, "ScoreNode");
	ScoreText = lineText(ScoreNode);
	DoneText = scene ? nodeCast<TextNode>(scene->findChild(NameId("DoneText"), 1)) : nullptr;
}

void GLevelCompletedScene::copyFrom(const BaseNode* source, INodeOwner* owner) { GBaseSceneNode::copyFrom(source, owner); }

// Gives 0 when there is no level or no configuration. Callers then treat it like the first levels,
// since 0 <= 3.
int32_t GLevelCompletedScene::levelNumber() const
{
	const GLevelConfiguration* configuration = LevelScene ? LevelScene->getLevelConfiguration() : nullptr;
	return configuration ? configuration->getLevelNumber() : 0;
}

// Does nothing when the text node, the application or its dictionary is missing, so callers need
// no checks of their own.
void GLevelCompletedScene::showLine(TextNode* text, const char* key, const std::wstring& value) const
{
	CApplication* application = findApplication();
	const CTextDictionary* texts = application ? application->getTextDictionary() : nullptr;
	if (text && texts)
		text->setText(L"- " + texts->format(key, value));
}

bool GLevelCompletedScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	GBaseSceneNode::onActiveSceneChanged(event);
	// Clearing the flag on leaving makes a later setLevelScene() store the level without filling
	// the texts.
	if (event->getFromScene() == this)
		Entered = false;
	if (event->getToScene() != this)
		return false;
	Entered = true;
	fill();
	return true;
}

// Restarts the count and writes all texts. It runs on entry and again when the level arrives
// later, so it must be repeatable. Without a level only the count state and the music flag are
// reset and the texts stay as they are.
void GLevelCompletedScene::fill()
{
	CountState = ECS_WAITING;
	MusicStarted = false;
	CountClock = 0;
	if (!LevelScene)
		return;
	// Negative times and gains are raised to 0 before the casts below, because converting a
	// negative float to an unsigned integer is undefined.
	ShownTime = std::max(LevelScene->getElapsedTime(), 0.f);
	TargetTime = static_cast<uint32_t>(ShownTime);
	ShownScore = 0;
	const float gain = std::max(LevelScene->getScoreGain(), 0.f);
	TargetScore = static_cast<uint32_t>(gain);
	const GLevelConfiguration* configuration = LevelScene->getLevelConfiguration();
	const int32_t score = configuration ? std::max(configuration->getScore(), 0) : 0;
	// The gain is split into completion and bonus. With a configured score of 1000, a gain of 1500
	// shows 1000 and 500; a gain of 800 misses the target and shows 0 and 800. The two lines thus
	// add up to the gain.
	const int32_t completion = score <= gain ? score : 0;
	showLine(TimeScoreText, "LevelCompleted_ComplScoreTxt", points(static_cast<uint32_t>(completion)));
	showLine(ExpertScoreText, "LevelCompleted_BonusScoreTxt",
		points(static_cast<uint32_t>(std::max(gain - static_cast<float>(completion), 0.f))));
	// Starts at zero; count() rewrites this line until it reaches TargetScore.
	showLine(ScoreText, "LevelCompleted_ScoreTxt", points(0));
	const int32_t levelTime = configuration ? std::max(configuration->getLevelTime(), 0) : 0;
	// The configured level time is multiplied by 1000 to match the milliseconds the formatter gets
	// for the elapsed time: 90 becomes 90000.
	showLine(ExpertTimeText, "LevelCompleted_ExpertTimeTxt", formatMinutesSeconds(static_cast<uint32_t>(levelTime) * 1000u));
	showLine(TimeText, "LevelCompleted_TimeTxt", formatMinutesSeconds(TargetTime));
	const int32_t number = levelNumber();
	// The first three levels show no times, so the score lines are moved to close the gap. The
	// final level does the opposite: it drops the scores and spreads the two time lines. Other
	// levels keep the layout of the scene file.
	if (number <= 3) {
		hide(ExpertTimeNode);
		hide(TimeNode);
		moveTo(TimeScoreNode, 126);
		moveTo(ExpertScoreNode, 162);
		moveTo(ScoreNode, 283);
	} else if (number == FinalLevelNumber) {
		hide(TimeScoreNode);
		hide(ExpertScoreNode);
		hide(ScoreNode);
		moveTo(ExpertTimeNode, 145);
		moveTo(TimeNode, 283);
	}
	CApplication* application = findApplication();
	const CTextDictionary* texts = application ? application->getTextDictionary() : nullptr;
	const CProfile* player = getProfileManager()->getActiveProfile();
	// The player name is escaped because it goes into a dictionary format, where its characters
	// could otherwise be read as part of the text's markup. Without a profile the name is empty.
	if (DoneText && texts)
		DoneText->setText(texts->format("LevelCompleted_Done", escapeForDictionaryText(player ? player->getName() : std::wstring())));
}

bool GLevelCompletedScene::onTick(uint32_t milliseconds)
{
	GBaseSceneNode::onTick(milliseconds);
	// The condition stays true on every later tick, so the flag is what limits the cue to one
	// play.
	if (getActiveTime() > FanfareDelayMs && !FanfarePlayed) {
		playCue("AchievementUnlocked");
		FanfarePlayed = true;
	}
	if (getActiveTime() > MusicDelayMs && !MusicStarted) {
		CApplication* application = findApplication();
		CSoundManager* sounds = application ? application->getSoundManager() : nullptr;
		// Music that is already playing is left alone instead of being started a second time.
		if (sounds && !sounds->isCuePlaying(NameId("MenuMusic")))
			sounds->playCue(NameId("MenuMusic"), false, 0);
		// Set even when nothing was started, so the check is made once per fill() and not on every
		// tick.
		MusicStarted = true;
	}
	count(milliseconds);
	return true;
}

// Moves from waiting to counting to idle. The tick that ends the wait only switches the state; the
// numbers first move on the tick after it.
void GLevelCompletedScene::count(uint32_t milliseconds)
{
	CountClock += static_cast<int>(milliseconds);
	if (CountState == ECS_WAITING) {
		if (CountClock >= CountDelayMs) {
			CountState = ECS_COUNTING;
			CountClock = 0;
		}
		return;
	}
	if (CountState != ECS_COUNTING)
		return;
	// Each second adds three quarters of the target, so any score takes about 1.33 seconds. With a
	// target of 6000, a 20 ms tick adds 0.02 * 6000 * 0.75 = 90. The minimum stops the value
	// exactly at the target, which the end test below relies on.
	const float step = static_cast<float>(milliseconds) * 0.001f;
	ShownTime = std::min(ShownTime + step * static_cast<float>(TargetTime) * 0.75f, static_cast<float>(TargetTime));
	ShownScore = std::min(ShownScore + step * static_cast<float>(TargetScore) * 0.75f, static_cast<float>(TargetScore));
	const int32_t number = levelNumber();
	// These conditions mirror the lines hidden in fill(): no score on the final level, no time on
	// the first three.
	if (number != FinalLevelNumber)
		showLine(ScoreText, "LevelCompleted_ScoreTxt", points(static_cast<uint32_t>(ShownScore)));
	if (number > 3)
		showLine(TimeText, "LevelCompleted_TimeTxt", formatMinutesSeconds(static_cast<uint32_t>(ShownTime)));
	if (ShownTime >= static_cast<float>(TargetTime) && ShownScore >= static_cast<float>(TargetScore)) {
		CountState = ECS_IDLE;
		CountClock = 0;
	}
}

bool GLevelCompletedScene::onControlPressed(CEventControlActivated* event)
{
	GBaseSceneNode::onControlPressed(event);
	const BaseNode* control = event->getControl();
	if (!control || control->getName() != NameId("OkButton"))
		return false;
	finish();
	return true;
}

bool GLevelCompletedScene::onKeyUp(CEventSystemKeyUp* event)
{
	// The base class goes first; a key it has handled must not finish the scene as well.
	if (GBaseSceneNode::onKeyUp(event))
		return true;
	if (event->getKeyCode() != VK_ESCAPE && event->getKeyCode() != VK_RETURN)
		return false;
	finish();
	return true;
}

// Steps count from the scene directly below: 0 returns that one, and the 2 used by finish()
// returns the third scene down. The walk stops with null when the stack ends early.
SceneNode* GLevelCompletedScene::sceneBelowBy(uint32_t steps) const
{
	SceneNode* scene = getSceneBelow();
	for (uint32_t i = 0; i < steps && scene; ++i)
		scene = scene->getSceneBelow();
	return scene;
}

// Leaves the results in a fixed order: read the level number, empty the level, choose the
// destination, close the scenes, then open what follows. Scenes opened afterwards are opened from
// the scene that was reached, since this one is no longer on the stack.
void GLevelCompletedScene::finish()
{
	const int32_t number = levelNumber();
	leaveLevel();
	CProfile* player = getProfileManager()->getActiveProfile();
	const int32_t maxUnlocked = player ? player->getInt("MaxUnlockedLevelIndex") : 0;
	const int32_t levelIndex = player ? player->getInt("LevelIndex") : 0;
	// only a first completion leads on to the next comic; a replay shows none
	const bool comicDue = player && levelIndex > maxUnlocked;
	// Closing scenes may drop the last other reference to this object, so it is held until the
	// method returns.
	CSmartPointer<GBaseSceneNode> self(this);
	// The flag is cleared and saved before closing, so the final level takes this longer way down
	// only once per setting of the flag. No map or comic is opened on this path.
	if (player && number == FinalLevelNumber && player->getBool("ShowFinalCredits")) {
		player->setBool("ShowFinalCredits", false);
		player->save();
		closeScenes(3, NameId("NavBackFrom"), NameId("NavBackTo"));
		return;
	}
	// Has to be found before closeScenes(), while this scene still has its place in the stack. The
	// reference keeps the destination alive through the closing.
	CSmartPointer<SceneNode> reached(sceneBelowBy(2));
	if (!closeScenes(2, NameId("NavBackFrom"), NameId("NavBackTo")) || !reached)
		return;
	// The comic goes on top of the map if one was opened, otherwise on the reached scene.
	SceneNode* top = reached.get();
	// a replay from the map goes back to that one map
	if (player && levelIndex == 1 && !reached->isKindOf(EGT_MAP_SCENE)) {
		if (SceneNode* map = reached->openSceneFile("scenes/MapScene.kscn", false, NameId("NavFrom"), NameId("NavTo")))
			top = map;
	}
	if (!comicDue || !gGameApplication || !gGameApplication->getComicsConfiguration())
		return;
	// No entry for the level index, or an entry with an empty path, means no comic follows.
	const GComicsEntry* comic = gGameApplication->getComicsConfiguration()->find(levelIndex);
	if (comic && !comic->getScenePath().empty())
		top->openSceneFile(comic->getScenePath(), false, NameId("NavFrom"), NameId("NavTo"));
}

} // namespace quellbay
