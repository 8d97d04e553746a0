/*
 * Presents the goals of a level in a window over the play screen and starts that screen's music
 * after a delay. As on the results screen, the level may arrive after the scene was entered, so
 * fill() is called both on entry and from setLevelScene(), and does nothing until a configuration
 * and a text dictionary exist. Child nodes are looked up once in onLoaded(), and each may be
 * missing. The OK button closes the window through the base class, as do Esc and Enter, switched
 * on in the constructor.
 */
#include "game/play/GLevelObjectivesScene.h"

#include "engine/app/CApplication.h"
#include "engine/app/CProfileManager.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/StringHelpers.h"
#include "engine/nodes/TextNode.h"
#include "engine/sound/CSoundManager.h"
#include "game/app/DictionaryTextEscape.h"
#include "game/field/GGameLevelScene.h"
#include "game/level/GLevelConfiguration.h"

#include <algorithm>

namespace quellbay {

using namespace korvix;

namespace {

// Null when the scene or the child is missing or the child is not a text node; fill() checks each
// pointer before use.
TextNode* textChild(BaseNode* scene, const char* name)
{
	return scene ? nodeCast<TextNode>(scene->findChild(NameId(name), 1)) : nullptr;
}

void hide(BaseNode* node)
{
	if (node)
		node->setVisible(false);
}

} // namespace

GLevelObjectivesScene::GLevelObjectivesScene(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GBaseSceneNode(id, parent, owner)
{
	setCloseOnEscEnter(true);
}

GLevelObjectivesScene::~GLevelObjectivesScene() = default;

// The opener hands the level right after opening, when this scene has been
// entered already: the texts are filled again with it.
void GLevelObjectivesScene::setLevelScene(GGameLevelScene* level)
{
	LevelScene = level;
	if (Entered)
		fill();
}

void GLevelObjectivesScene::onLoaded()
{
	GBaseSceneNode::onLoaded();
	// All nodes are searched under "Scene", so without it every pointer stays null and fill() has
	// nothing to write.
	BaseNode* scene = findChild(NameId("Scene"), 1);
	LevelText = textChild(scene, "LevelText");
	WelcomeText = textChild(scene, "WelcomeText");
	InfoText = textChild(scene, "InfoText");
	ClockNode = scene ? scene->findChild(NameId("Clock"), 1) : nullptr;
	ExpertTimeText = textChild(scene, "ExpertTimeText");
	GoldStarNode = scene ? scene->findChild(NameId("GStar"), 1) : nullptr;
	ExpertScoreText = textChild(scene, "ExpertScoreText");
	SilverStarNode = scene ? scene->findChild(NameId("SStar"), 1) : nullptr;
	ScoreText = textChild(scene, "ScoreText");
}

void GLevelObjectivesScene::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	GBaseSceneNode::copyFrom(source, owner);
}

bool GLevelObjectivesScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	GBaseSceneNode::onActiveSceneChanged(event);
	if (event->getFromScene() == this)
		Entered = false;
	// The cue and the texts belong to entering this scene only; changes between other scenes, or
	// away from this one, return false.
	if (event->getToScene() != this)
		return false;
	Entered = true;
	playCue("ObjectivesWindow");
	fill();
	return true;
}

// Writes every text from the level configuration and the active profile. It can run twice for one
// showing, first on entry and then when the level is handed over.
void GLevelObjectivesScene::fill()
{
	const GLevelConfiguration* configuration = LevelScene ? LevelScene->getLevelConfiguration() : nullptr;
	CApplication* application = findApplication();
	const CTextDictionary* texts = application ? application->getTextDictionary() : nullptr;
	// On entry the level is often not set yet; the call from setLevelScene() then does the work.
	if (!configuration || !texts)
		return;
	const CProfile* player = getProfileManager()->getActiveProfile();
	// Without a profile the index is 0, which counts as the first level: the welcome is shown,
	// with an empty name.
	const int32_t levelIndex = player ? player->getInt("LevelIndex") : 0;
	if (LevelText)
		LevelText->setText(texts->format("GamePlay_LEVEL", configuration->getName()));
	if (WelcomeText) {
		// Visibility is set both ways, so a greeting from an earlier fill disappears for a later
		// level.
		WelcomeText->setVisible(levelIndex == 0);
		if (levelIndex == 0)
			WelcomeText->setText(texts->format("MainMenu_WelcomeTxt",
				escapeForDictionaryText(player ? player->getName() : std::wstring())));
	}
	if (InfoText)
		InfoText->setText(configuration->getDescription());
	// A negative level time counts as 0, since the cast to unsigned would make it huge. The factor
	// turns the configured value into the formatter's milliseconds: 75 becomes 75000.
	if (ExpertTimeText)
		ExpertTimeText->setText(L"- " + texts->format("Obj_ExpertTimeTxt",
			formatMinutesSeconds(static_cast<uint32_t>(std::max(configuration->getLevelTime(), 0)) * 1000u)));
	if (ExpertScoreText)
		ExpertScoreText->setText(L"- " + texts->format("Obj_ExpertScoreTxt", formatThousands(configuration->getExpertScore(), L',')));
	if (ScoreText)
		ScoreText->setText(L"- " + texts->format("Obj_ScoreTxt", formatThousands(configuration->getScore(), L',')));
	// At indices 0 to 2 the expert time and the score target are hidden with their icons. The
	// expert score and its star stay visible.
	if (levelIndex < 3) {
		hide(ClockNode);
		hide(ExpertTimeText);
		hide(SilverStarNode);
		hide(ScoreText);
	}
}

bool GLevelObjectivesScene::onControlPressed(CEventControlActivated* event)
{
	GBaseSceneNode::onControlPressed(event);
	return closeOnOkButton(event);
}

bool GLevelObjectivesScene::onTick(uint32_t milliseconds)
{
	GBaseSceneNode::onTick(milliseconds);
	// The limit is 1999 and the test lets equal values wait, so the music can start from 2000 ms
	// on.
	if (getActiveTime() <= MusicDelayMs)
		return true;
	// The cue comes from the scene directly below, and only if that is the play screen; over
	// another scene no music is started.
	auto* below = dynamic_cast<GBaseSceneNode*>(getSceneBelow());
	if (!below || !below->isKindOf(EGT_GAME_PLAY_SCENE))
		return true;
	const NameId cue = below->getMusicCue();
	CApplication* application = findApplication();
	CSoundManager* sounds = application ? application->getSoundManager() : nullptr;
	// Tested on every tick after the delay. The playing check keeps the cue from being started
	// again on top of itself, and also restarts it if it ends while the window is open.
	if (!cue.isEmpty() && sounds && !sounds->isCuePlaying(cue))
		sounds->playCue(cue, false, 0);
	return true;
}

} // namespace quellbay
