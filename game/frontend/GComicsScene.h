#pragma once

#include "game/app/GBaseSceneNode.h"

#include <vector>

namespace quellbay {

// A comic page between levels: the panels under "Scene"/"Parts" come in one
// after the other, each showing the texts of its "Bg" one by one; when the
// last has gone the page is shown whole again with "BackButton". A panel with
// "NavToMini3Marker" first opens the auction (once per comic) and is shown when
// the player comes back. Everything visual lives in the scene file: the scene
// only enters states by name and reacts to their ends, which it hears from
// "Parts" and the current "Bg" while it is the scene shown.
class GComicsScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GComicsScene, EGT_COMICS_SCENE, GBaseSceneNode)
public:
	static constexpr const char* LoadingFile = "scenes/LoadingLevelScene.kscn";
	static constexpr const char* AuctionLevel = "minigame_auction";

	explicit GComicsScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	void onLoaded() override;
	// The fields of this class are not copied.
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onChildStateDone(korvix::CEventNodeStateDone* event) override;
	bool onChildrenStateDone(korvix::CEventSceneChildrenStateEnded* event) override;
	bool onKeyUp(korvix::CEventSystemKeyUp* event) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onSceneTransitionFinished(korvix::CEventSceneTransitionFinished* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;

	void showNextPart();
	void showNextText();

	const std::vector<korvix::BaseNode*>& getParts() const { return Parts; }
	const std::vector<korvix::BaseNode*>& getTexts() const { return Texts; }
	int getPartIndex() const { return PartIndex; }
	int getTextIndex() const { return TextIndex; }
	bool isPartEnding() const { return PartEnding; }
	bool isMiniGameDone() const { return MiniGameDone; }
	bool isListening() const { return PartsNode && Listening; }

private:
	korvix::BaseNode* currentPart() const;
	korvix::BaseNode* currentText() const;
	bool hasCurrentPart() const { return PartIndex >= 0 && PartIndex < static_cast<int>(Parts.size()); }
	// "Parts" and the current panel's "Bg" hold the scene as a listener only
	// while it is shown: the lists hold references, and a scene they keep
	// would never be freed.
	void listen(bool on);
	void listenToBg(korvix::BaseNode* bg);
	void endPanel();
	void openAuction();
	void goBack();

	// nodes of the scene's own tree, found once when it is loaded
	korvix::BaseNode* DarkBg = nullptr;
	korvix::BaseNode* PartsNode = nullptr;
	std::vector<korvix::BaseNode*> Parts;
	int PartIndex = 0;
	std::vector<korvix::BaseNode*> Texts;
	int TextIndex = -1;
	bool PartEnding = false;
	bool MiniGameDone = false;
	korvix::BaseNode* BackButton = nullptr;
	// the "Bg" listened to, while the scene listens
	korvix::BaseNode* ListenedBg = nullptr;
	bool Listening = false;
};

} // namespace quellbay
