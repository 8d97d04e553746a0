#pragma once

#include "game/app/GBaseSceneNode.h"

namespace korvix {
class ListNode;
}

namespace quellbay {

// The player list: choosing a player makes it the active one (its sound
// settings and achievements follow at once), a player is deleted after a
// confirmation, a new one is named in the name entry opened over the list.
// The list closes only by choosing: with no player, Esc and Enter leave it open.
class GSelectPlayerScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GSelectPlayerScene, EGT_SELECT_PLAYER_SCENE, GBaseSceneNode)
public:
	explicit GSelectPlayerScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	void onLoaded() override;
	// The fields of this class are not copied.
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onKeyUp(korvix::CEventSystemKeyUp* event) override;
	bool onMessageBoxResult(korvix::CEventMessageBoxResult* event) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;

	// Rebuilds the list from the profiles; selectActive: the active player
	// is selected and scrolled to.
	void fillPlayersList(bool selectActive);
	// The selected player becomes the active one and the list closes.
	void choosePlayer();

	korvix::ListNode* getPlayersList() const { return PlayersList; }
	korvix::ControlNode* getOkButton() const { return OkButton; }
	korvix::ControlNode* getNewPlayerButton() const { return NewPlayerButton; }
	korvix::ControlNode* getDeletePlayerButton() const { return DeletePlayerButton; }

private:
	void enableButtons(int playerCount);

	unsigned KnownPlayerCount = 0;
	korvix::ListNode* PlayersList = nullptr;
	korvix::ControlNode* OkButton = nullptr;
	korvix::ControlNode* NewPlayerButton = nullptr;
	korvix::ControlNode* DeletePlayerButton = nullptr;
};

} // namespace quellbay
