#pragma once

#include "engine/core/CSmartPointer.h"
#include "game/app/GBaseSceneNode.h"

namespace korvix {
class TextNode;
}

namespace quellbay {

class GLevelPaths;

// The main menu: greets the active player, plays the menu music and the town's
// sound over the town, opens the other front-end screens from its buttons,
// and, when it is entered from the level results, plays the scroll of
// "BgScene"/"ActiveBg"/"ClipNode" with its back button until the scroll ends,
// the button is pressed or the menu is left.
class GMainMenuScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GMainMenuScene, EGT_MAIN_MENU_SCENE, GBaseSceneNode)
public:
	static constexpr const char* TrafficPathsFile = "scenes/BgTrafficPaths.xml";
	static constexpr const char* PortalLogoActive = "fsdata\\logo_a.png";
	static constexpr const char* PortalLogoInactive = "fsdata\\logo_na.png";

	explicit GMainMenuScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);
	~GMainMenuScene() override;

	void onLoaded() override;
	// The fields of this class are not copied.
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onChildrenStateDone(korvix::CEventSceneChildrenStateEnded* event) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onSceneTransitionFinished(korvix::CEventSceneTransitionFinished* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;
	bool onControlHovered(korvix::CEventControlHovered* event) override;
	bool onTick(uint32_t milliseconds) override;

	// Ends the scroll: the menu panel slides back, the back button goes;
	// immediate: every state jumps to its end.
	void endScrolling(bool immediate);

	// The figures of the town read their routes here.
	GLevelPaths* getTrafficPaths() const { return TrafficPaths.get(); }
	korvix::TextNode* getWelcomeText() const { return WelcomeText; }
	korvix::BaseNode* getMenuPanel() const { return MenuPanel; }
	korvix::ControlNode* getBackButton() const { return BackButton; }
	korvix::BaseNode* getClipNode() const { return ClipNode; }
	korvix::ControlNode* getAppStoreButton() const { return AppStoreButton; }
	bool isListeningToClip() const { return ListeningToClip; }

private:
	void startScrolling();
	void showStoreButton();
	void stopTownCues();
	void startNewGame();
	void openOver(const char* path, const char* fromState, const char* toState);
	void stopListeningToClip();

	korvix::CSmartPointer<GLevelPaths> TrafficPaths;
	korvix::TextNode* WelcomeText = nullptr;
	korvix::BaseNode* MenuPanel = nullptr;
	korvix::ControlNode* BackButton = nullptr;
	korvix::BaseNode* ClipNode = nullptr;
	korvix::ControlNode* AppStoreButton = nullptr;
	// the clip's pre-listener list holds a reference to this scene while set
	bool ListeningToClip = false;
};

} // namespace quellbay
