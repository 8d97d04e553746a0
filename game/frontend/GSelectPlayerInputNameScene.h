#pragma once

#include "game/app/GBaseSceneNode.h"

namespace korvix {
class EditNode;
}

namespace quellbay {

// The name entry of a new player: "OkButton" (or Enter) adds a player of the
// typed name and goes back to the list, which then highlights it; an empty
// name or one another player has exactly cannot be confirmed.
class GSelectPlayerInputNameScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GSelectPlayerInputNameScene, EGT_SELECT_PLAYER_INPUT_NAME_SCENE, GBaseSceneNode)
public:
	explicit GSelectPlayerInputNameScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	void onLoaded() override;
	// The fields of this class are not copied.
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onKeyUp(korvix::CEventSystemKeyUp* event) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;
	bool onValueChanged(korvix::CEventValueChanged* event) override;

	// Adds the player of the typed name (not made active) and goes back.
	void createPlayer();

	korvix::EditNode* getNameEdit() const { return NameEdit; }
	korvix::ControlNode* getOkButton() const { return OkButton; }

private:
	std::wstring enteredName() const;
	void goBack();

	korvix::EditNode* NameEdit = nullptr;
	korvix::ControlNode* OkButton = nullptr;
};

} // namespace quellbay
