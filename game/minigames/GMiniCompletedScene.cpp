/*
 * Shows how a mini game ended, with counters that climb to their final values. setResults stores
 * the numbers, opening the scene copies them into targets and restarts the count, and onTick moves
 * it through waiting, counting and idle. Results set after the scene has opened are not counted
 * until it opens again. The button and the keys share one way out, which also turns the level's
 * timers back on. Text nodes missing from the scene are skipped.
 */
#include "game/minigames/GMiniCompletedScene.h"

#include "engine/app/CApplication.h"
#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/StringHelpers.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/SceneManager.h"
#include "game/app/DictionaryTextEscape.h"
#include "game/app/GGameApplication.h"

#include <algorithm>

namespace quellbay {

using namespace korvix;

namespace {

BaseNode* childNamed(const BaseNode* parent, const char* name)
{
	return parent ? parent->findChild(NameId(name), 1) : nullptr;
}

std::wstring thousands(float value)
{
	return formatThousands(static_cast<int32_t>(std::min(value, static_cast<float>(INT32_MAX))), L',');
}

} // namespace

GMiniCompletedScene::GMiniCompletedScene(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GBaseSceneNode(id, parent, owner)
{
}

void GMiniCompletedScene::onLoaded()
{
	GBaseSceneNode::onLoaded();
	BaseNode* scene = childNamed(this, "Scene");
	TimeNode = childNamed(scene, "TimeNode");
	TimeText = nodeCast<TextNode>(childNamed(TimeNode, "Text"));
	ScoreNode = childNamed(scene, "ScoreNode");
	ScoreText = nodeCast<TextNode>(childNamed(ScoreNode, "Text"));
	DoneText = nodeCast<TextNode>(childNamed(scene, "DoneText"));
}

void GMiniCompletedScene::copyFrom(const BaseNode* source, INodeOwner* owner) { GBaseSceneNode::copyFrom(source, owner); }

void GMiniCompletedScene::setResults(uint32_t maxLevelTime, uint32_t elapsedTime, uint32_t scoreGain)
{
	MaxLevelTime = maxLevelTime;
	ElapsedTime = elapsedTime;
	ScoreGain = scoreGain;
}

void GMiniCompletedScene::showCounters()
{
	CApplication* application = findApplication();
	const CTextDictionary* texts = application ? application->getTextDictionary() : nullptr;
	if (!texts)
		return;
	if (ScoreText)
		ScoreText->setText(L"- " + texts->format("LevelCompleted_ScoreTxt", thousands(ShownScore)));
	if (TimeText)
		TimeText->setText(
			L"- " + texts->format("LevelCompleted_TimeTxt", formatMinutesSeconds(static_cast<uint32_t>(ShownTime))));
}

void GMiniCompletedScene::showDoneText()
{
	CApplication* application = findApplication();
	const CTextDictionary* texts = application ? application->getTextDictionary() : nullptr;
	if (!DoneText || !texts)
		return;
	const CProfile* player = getProfileManager()->getActiveProfile();
	// the name is shown as typed, never looked up as a key
	DoneText->setText(
		texts->format("LevelCompleted_Done", escapeForDictionaryText(player ? player->getName() : std::wstring())));
}

bool GMiniCompletedScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	GBaseSceneNode::onActiveSceneChanged(event);
	if (event->getToScene() != this)
		return false;
	playCue("AchievementUnlocked");
	ShownTime = 0;
	ShownScore = 0;
	CountPhase = ECP_WAITING;
	PhaseTime = 0;
	TargetTime = ElapsedTime;
	TargetScore = ScoreGain;
	// Drawn at zero at once, or the texts would keep their old content through the waiting phase.
	showCounters();
	showDoneText();
	return true;
}

bool GMiniCompletedScene::onTick(uint32_t milliseconds)
{
	GBaseSceneNode::onTick(milliseconds);
	PhaseTime += milliseconds;
	if (CountPhase == ECP_WAITING) {
		if (PhaseTime >= CountDelayMs) {
			CountPhase = ECP_COUNTING;
			// The tick that ends the wait counts nothing, and the time past CountDelayMs is
			// dropped: with ticks of 60 ms the second one ends the wait and the third is the first
			// to count.
			PhaseTime = 0;
		}
	} else if (CountPhase == ECP_COUNTING) {
		// A share of the target, not a fixed amount, so both counters arrive together whatever
		// their size. A tick of 20 ms gives 0.02 * 0.75 = 0.015: a target of 60000 ms grows by 900
		// and a score of 200 by 3.
		const float step = static_cast<float>(milliseconds) * 0.001f * CountRate;
		const float targetTime = static_cast<float>(TargetTime);
		const float targetScore = static_cast<float>(TargetScore);
		ShownTime = std::min(ShownTime + step * targetTime, targetTime);
		ShownScore = std::min(ShownScore + step * targetScore, targetScore);
		showCounters();
		// The clamp above makes the final value exactly the target, so this test is met; a target
		// of 0 is met on the first counting tick.
		if (ShownTime >= targetTime && ShownScore >= targetScore) {
			CountPhase = ECP_IDLE;
			PhaseTime = 0;
		}
	}
	return true;
}

void GMiniCompletedScene::leave()
{
	// Closing the scenes may release this node while its own handler still runs, so a reference is
	// held until the end.
	CSmartPointer<BaseNode> self(this);
	if (gGameApplication && gGameApplication->getLevelSceneManager()) {
		gGameApplication->getLevelSceneManager()->showScene(nullptr);
		if (CTimerManager* timers = gGameApplication->getLevelTimerManager())
			timers->setEnabled(true);
	}
	// past the game and the loading scene below it
	closeScenes(2, NameId("NavBackFrom"), NameId("NavBackTo"));
}

bool GMiniCompletedScene::onControlPressed(CEventControlActivated* event)
{
	GBaseSceneNode::onControlPressed(event);
	const BaseNode* control = event->getControl();
	if (!control || control->getName() != NameId("OkButton"))
		return false;
	leave();
	return true;
}

bool GMiniCompletedScene::onKeyUp(CEventSystemKeyUp* event)
{
	// The base class gets the key first, and a key it has used does not close the scene.
	if (GBaseSceneNode::onKeyUp(event))
		return true;
	if (event->getKeyCode() != VK_ESCAPE && event->getKeyCode() != VK_RETURN)
		return false;
	leave();
	return true;
}

} // namespace quellbay
