/*
 * Runs the main menu from the events it receives. Loading finds the nodes it works with; becoming
 * the active scene starts the music, fills in the greeting and either starts the scroll or hides
 * its parts; leaving ends the scroll at once. A pressed button is told by its name and may open
 * another scene, a file or a web address. The node pointers are plain and stay null when a node is
 * not found, so each use tests them first. The traffic paths are loaded in the constructor, before
 * a figure can ask for them.
 */
#include "game/frontend/GMainMenuScene.h"
#include "game/frontend/GLoadingLevelScene.h"

#include "engine/app/CApplication.h"
#include "engine/app/CProfileManager.h"
#include "engine/content/CContentManager.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/nodes/TextNode.h"
#include "engine/platform/CCursorControl.h"
#include "engine/sound/CSoundManager.h"
#include "game/app/DictionaryTextEscape.h"
#include "game/app/GGameApplication.h"
#include "game/app/GLogosConfiguration.h"
#include "game/level/GLevelPaths.h"

namespace quellbay {

using namespace korvix;

namespace {

constexpr float OffScreenRight = 1024;
// more cars than this never sound at once in the town
constexpr int MaxTownCueCopies = 16;

// A null node matches no name, so an event without a control fits no button.
bool named(const BaseNode* node, const char* name) { return node && node->getName() == NameId(name); }

} // namespace

GMainMenuScene::GMainMenuScene(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GBaseSceneNode(id, parent, owner), TrafficPaths(CSmartPointer<GLevelPaths>::adopt(new GLevelPaths()))
{
	CApplication* application = findApplication();
	io::IFileSystem* files = application ? application->getFileSystem() : nullptr;
	auto reader = CSmartPointer<io::IXMLReader>::adopt(files ? files->createXMLReader(TrafficPathsFile) : nullptr);
	// without the file the town has no figures
	if (reader)
		TrafficPaths->load(reader.get());
}

GMainMenuScene::~GMainMenuScene() = default;

void GMainMenuScene::onLoaded()
{
	GBaseSceneNode::onLoaded();
	MenuPanel = findChild(NameId("Scene"), 1);
	if (MenuPanel) {
		WelcomeText = nodeCast<TextNode>(MenuPanel->findChild(NameId("WelcomeText"), 1));
		AppStoreButton = nodeCast<ControlNode>(MenuPanel->findChild(NameId("AppStoreButton"), 1));
	}
	BaseNode* background = findChild(NameId("BgScene"), 1);
	if (!background)
		return;
	if (BaseNode* activeBackground = background->findChild(NameId("ActiveBg"), 1)) {
		BackButton = nodeCast<ControlNode>(activeBackground->findChild(NameId("BackButton"), 1));
		ClipNode = activeBackground->findChild(NameId("ClipNode"), 1);
	}
	BaseNode* portalButton = background->findChild(NameId("FernhollowButton"), 1);
	if (!portalButton)
		return;
	CApplication* application = findApplication();
	io::IFileSystem* files = application ? application->getFileSystem() : nullptr;
	// Both pictures must be there; with one missing, or no file system, the button is hidden.
	const bool logos = files && files->fileExists(PortalLogoActive) && files->fileExists(PortalLogoInactive);
	if (!logos)
		portalButton->setVisible(false);
}

void GMainMenuScene::copyFrom(const BaseNode* source, INodeOwner* owner) { GBaseSceneNode::copyFrom(source, owner); }

bool GMainMenuScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	GBaseSceneNode::onActiveSceneChanged(event);
	// Holds the scene through the handler, as ending the scroll may drop the clip's reference to
	// it.
	CSmartPointer<BaseNode> self(this);
	if (event->getToScene() == this) {
		CApplication* application = findApplication();
		if (CContentManager* content = gGameApplication ? gGameApplication->getContentManager() : nullptr)
			content->releaseUnusedContent();
		if (CCursorControl* cursor = application ? application->getCursorControl() : nullptr)
			cursor->setVisible(true);
		if (CSoundManager* sounds = application ? application->getSoundManager() : nullptr) {
			sounds->playCue(NameId("MenuMusic"), true, 0);
			sounds->playCue(NameId("MainMenuAmbient"), true, 0);
		}
		CTextDictionary* dictionary = application ? application->getTextDictionary() : nullptr;
		if (WelcomeText && dictionary) {
			const CProfile* profile = getProfileManager()->getActiveProfile();
			// the name is shown as typed, never looked up as a key
			const std::wstring name = profile ? escapeForDictionaryText(profile->getName()) : std::wstring();
			WelcomeText->setText(dictionary->format("MainMenu_WelcomeTxt", name));
		}
		showStoreButton();
		const BaseNode* from = event->getFromScene();
		// Only the level results lead into the scroll; from elsewhere, or with no former scene,
		// its parts are put away.
		if (from && from->isKindOf(EGT_LEVEL_COMPLETED_SCENE)) {
			startScrolling();
		} else {
			if (ClipNode)
				ClipNode->setVisible(false);
			if (BackButton) {
				BackButton->setEnabled(false);
				BackButton->setVisible(false);
			}
		}
		return true;
	}
	if (event->getFromScene() == this) {
		// Runs on every exit, scroll or not, and immediately, so no slide is left half-way.
		endScrolling(true);
		const BaseNode* to = event->getToScene();
		// The town is silenced for the map only; for other scenes this handler leaves its cues
		// playing.
		if (to && to->isKindOf(EGT_MAP_SCENE))
			stopTownCues();
		return true;
	}
	return false;
}

void GMainMenuScene::showStoreButton()
{
	if (!AppStoreButton)
		return;
	const GLogosConfiguration* logos = gGameApplication ? gGameApplication->getLogosConfiguration() : nullptr;
	// Without a configuration the mode is 0 and the button is hidden; 1 shows it disabled, 2 shows
	// it and lets it be pressed.
	const int mode = logos ? logos->StoreButtonMode : 0;
	AppStoreButton->setVisible(mode == 1 || mode == 2);
	AppStoreButton->setEnabled(mode == 2);
}

void GMainMenuScene::startScrolling()
{
	if (MenuPanel) {
		// Hidden and parked at x = 1024 while the clip scrolls; endScrolling shows it again and
		// plays the slide back.
		MenuPanel->setVisible(false);
		MenuPanel->setPosition(irr::core::vector3df(OffScreenRight, 0, 0));
	}
	if (ClipNode) {
		// The flag keeps the scene from being added twice, which needs more than the one removal
		// made later.
		if (!ListeningToClip) {
			ClipNode->addPreListener(this);
			ListeningToClip = true;
		}
		ClipNode->setVisible(true);
		// When this state ends on the children, onChildrenStateDone finishes the scroll.
		ClipNode->setChildrenState(NameId("Scrolling"), nullptr);
	}
	if (BackButton) {
		BackButton->setEnabled(true);
		BackButton->setVisible(true);
		BackButton->setState(NameId("Appear"), nullptr, NameId());
	}
}

void GMainMenuScene::stopListeningToClip()
{
	if (ListeningToClip && ClipNode)
		ClipNode->removePreListener(this);
	ListeningToClip = false;
}

void GMainMenuScene::endScrolling(bool immediate)
{
	// The clip's listener list may hold the last reference; without this one, removing the
	// listener could destroy the scene in mid-call.
	CSmartPointer<BaseNode> self(this);
	if (MenuPanel) {
		MenuPanel->setVisible(true);
		MenuPanel->setState(NameId("NavBackToSlide"), nullptr, NameId());
		// Takes the panel to the end of its slide now instead of letting it play.
		if (immediate)
			MenuPanel->stopAllStates(true);
	}
	if (ClipNode) {
		// Comes before the children are stopped, so the clip's list no longer tells this scene of
		// those ends.
		stopListeningToClip();
		ClipNode->setVisible(false);
		for (uint32_t i = 0; i < ClipNode->getChildCount(); ++i)
			ClipNode->getChild(i)->stopAllStates(false);
	}
	if (BackButton) {
		// Disabled at once, so it cannot be pressed again while "Disappear" plays.
		BackButton->setEnabled(false);
		BackButton->setState(NameId("Disappear"), nullptr, NameId());
		if (immediate)
			BackButton->stopAllStates(true);
	}
}

bool GMainMenuScene::onChildrenStateDone(CEventSceneChildrenStateEnded* event)
{
	// The node and the state must both match; other ends go to the base class.
	if (ClipNode && event->getNode() == ClipNode && event->getStateName() == NameId("Scrolling")) {
		endScrolling(false);
		return true;
	}
	return GBaseSceneNode::onChildrenStateDone(event);
}

void GMainMenuScene::stopTownCues()
{
	CApplication* application = findApplication();
	CSoundManager* sounds = application ? application->getSoundManager() : nullptr;
	if (!sounds)
		return;
	// a stop takes one copy, and every car of the town may have one of its own
	for (const char* cue : {"MainMenuAmbient", "MainMenuCarOut", "MainMenuCarTo"}) {
		// Asks before each stop, so three copies take three stops, and gives up after 16, so the
		// loop ends even if a cue goes on reporting itself as playing.
		for (int copy = 0; copy < MaxTownCueCopies && sounds->isCuePlaying(NameId(cue)); ++copy)
			sounds->stopCue(NameId(cue), 0);
	}
}

bool GMainMenuScene::onSceneTransitionFinished(CEventSceneTransitionFinished* event)
{
	GBaseSceneNode::onSceneTransitionFinished(event);
	if (event->getToScene() == this) {
		// With no active player the player list opens, and the name entry is opened from that
		// list, provided the list itself opened.
		if (!getProfileManager()->getActiveProfile()) {
			CSmartPointer<BaseNode> self(this);
			// the list leaves with the slide back of the menu's panel (as for a
			// change of player), so the panel slides out: a fade would stay
			if (SceneNode* players = openSceneFile("scenes/SelectPlayerScene.kscn", true, NameId("NavFromSlide"), NameId("NavTo")))
				players->openSceneFile("scenes/SelectPlayerInputNameScene.kscn", true, NameId("NavFrom"), NameId("NavTo"));
		}
		return true;
	}
	if (event->getFromScene() == this) {
		const BaseNode* to = event->getToScene();
		// Stops the cues here as well as on the change of active scene, so one that a car started
		// between the two events ends too.
		if (to && to->isKindOf(EGT_MAP_SCENE))
			stopTownCues();
		return true;
	}
	return false;
}

void GMainMenuScene::openOver(const char* path, const char* fromState, const char* toState)
{
	openSceneFile(path, true, NameId(fromState), NameId(toState));
}

void GMainMenuScene::startNewGame()
{
	CProfile* profile = getProfileManager()->getActiveProfile();
	if (!profile)
		return;
	// A stored -1 sends the player straight to "level1" with level index 0; other values, 0
	// included, lead to the map.
	if (profile->getInt("MaxUnlockedLevelIndex") == -1) {
		profile->setInt("LevelIndex", 0);
		SceneNode* loading = openSceneFile("scenes/LoadingLevelScene.kscn", false, NameId("NavFrom"), NameId("NavTo"));
		// The kind is tested before the cast, which does no check of its own.
		if (loading && loading->isKindOf(EGT_LOADING_LEVEL_SCENE))
			static_cast<GLoadingLevelScene*>(loading)->setLevelName("level1");
		return;
	}
	openSceneFile("scenes/MapScene.kscn", false, NameId("NavFrom"), NameId("NavTo"));
}

bool GMainMenuScene::onControlPressed(CEventControlActivated* event)
{
	GBaseSceneNode::onControlPressed(event);
	CSmartPointer<BaseNode> self(this);
	const BaseNode* control = event->getControl();
	if (named(control, "QuitButton")) {
		openOver("scenes/QuitConfirmationScene.kscn", "NoTransTo", "NavTo");
	} else if (named(control, "ChangePlayerButton")) {
		openOver("scenes/SelectPlayerScene.kscn", "NavFromSlide", "NavTo");
	} else if (named(control, "NewGameButton")) {
		startNewGame();
	} else if (named(control, "CreditsButton")) {
		openOver("scenes/CreditsScene.kscn", "NavFromSlide", "NavTo");
	} else if (named(control, "OptionsButton")) {
		openOver("scenes/OptionsScene.kscn", "NavFromSlide", "NavToSlide");
	} else if (named(control, "AchievementsButton")) {
		openOver("scenes/AchievementsScene.kscn", "NavFromSlide", "NavTo");
	} else if (named(control, "Baloon") || named(control, "Baloon2")) {
		// the press only plays the click
	} else if (named(control, "FernhollowButton")) {
		if (gGameApplication)
			gGameApplication->openProgramFile("website.url");
	} else if (named(control, "AppStoreButton")) {
		const GLogosConfiguration* logos = gGameApplication ? gGameApplication->getLogosConfiguration() : nullptr;
		CApplication* application = findApplication();
		// the shell opens web addresses only
		if (logos && logos->StoreButtonMode == 2 && application)
			application->openUrl(fromUtf8(logos->StoreButtonUrl));
	} else if (named(control, "BackButton")) {
		// Not immediate, so the panel is seen sliding back.
		endScrolling(false);
	} else {
		// An unknown name counts as unhandled here; the names above count as handled even when
		// nothing opens.
		return false;
	}
	return true;
}

bool GMainMenuScene::onControlHovered(CEventControlHovered* event) { return GBaseSceneNode::onControlHovered(event); }

bool GMainMenuScene::onTick(uint32_t milliseconds) { return GBaseSceneNode::onTick(milliseconds); }

} // namespace quellbay
