/*
 * Shows the profiles as list rows and turns the selected row into the active player. Row numbers
 * equal profile indexes, so the selection goes straight to the profile manager for choosing and
 * deleting. Each arrival refills the list and sets the buttons from the number of players.
 * KnownPlayerCount carries that number across a visit to another scene, which is how a newly added
 * player is noticed.
 */
#include "game/frontend/GSelectPlayerScene.h"

#include "engine/app/CProfileManager.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/ListNode.h"
#include "game/app/DictionaryTextEscape.h"
#include "game/app/GGameApplication.h"
#include "game/level/GAchievementsTracker.h"

#include <algorithm>

namespace quellbay {

using namespace korvix;

namespace {

bool named(const BaseNode* node, const char* name) { return node && node->getName() == NameId(name); }

void enable(ControlNode* control, bool enabled)
{
	if (control)
		control->setEnabled(enabled);
}

} // namespace

GSelectPlayerScene::GSelectPlayerScene(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GBaseSceneNode(id, parent, owner)
{
}

void GSelectPlayerScene::onLoaded()
{
	GBaseSceneNode::onLoaded();
	BaseNode* panel = findChild(NameId("Scene"), 1);
	if (!panel)
		return;
	PlayersList = nodeCast<ListNode>(panel->findChild(NameId("PlayersList"), 1));
	OkButton = nodeCast<ControlNode>(panel->findChild(NameId("OkButton"), 1));
	NewPlayerButton = nodeCast<ControlNode>(panel->findChild(NameId("NewPlayerButton"), 1));
	DeletePlayerButton = nodeCast<ControlNode>(panel->findChild(NameId("DeletePlayerButton"), 1));
}

void GSelectPlayerScene::copyFrom(const BaseNode* source, INodeOwner* owner) { GBaseSceneNode::copyFrom(source, owner); }

void GSelectPlayerScene::fillPlayersList(bool selectActive)
{
	if (!PlayersList)
		return;
	CProfileManager* profiles = getProfileManager();
	const int count = profiles->getProfileCount();
	PlayersList->setItemCount(count);
	for (int i = 0; i < count; ++i) {
		const CProfile* player = profiles->getProfile(i);
		// a name is shown as typed, never looked up as a key
		PlayersList->setItemText(i, 0, escapeForDictionaryText(player->getName()));
		// Profiles are compared by pointer, so at most the row of the active profile itself is
		// selected.
		if (selectActive && player == profiles->getActiveProfile())
			PlayersList->selectItem(i, true);
	}
	PlayersList->updateElements();
}

// Choosing and deleting need at least one player, while adding needs a free place below
// MaximumPlayerCount. An empty list therefore leaves only the new player button on.
void GSelectPlayerScene::enableButtons(int playerCount)
{
	enable(OkButton, playerCount > 0);
	enable(NewPlayerButton, playerCount < CProfileManager::MaximumPlayerCount);
	enable(DeletePlayerButton, playerCount > 0);
}

bool GSelectPlayerScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	GBaseSceneNode::onActiveSceneChanged(event);
	CSmartPointer<BaseNode> self(this);
	const int count = getProfileManager()->getProfileCount();
	if (event->getToScene() == this) {
		// With the flag set, the active player is selected and the count is taken as the starting
		// point. Without it, the count is compared with the one remembered on leaving.
		if (event->getFlag()) {
			fillPlayersList(true);
			KnownPlayerCount = static_cast<unsigned>(count);
		} else {
			fillPlayersList(false);
			// the player just named is highlighted
			if (PlayersList && static_cast<unsigned>(count) != KnownPlayerCount && count > 0) {
				// Takes the last row as the new player. Leaving with 2 players and coming back
				// with 3 selects row 2; after a cancelled entry the counts are equal and this step
				// is skipped.
				PlayersList->selectItem(count - 1, true);
				PlayersList->updateElements();
			}
			if (PlayersList)
				PlayersList->setFocused(true);
		}
		enableButtons(count);
		return true;
	}
	if (event->getFromScene() == this) {
		// Remembered at the moment of leaving, so that players deleted earlier in this visit are
		// not mistaken for a change on return.
		KnownPlayerCount = static_cast<unsigned>(count);
		return true;
	}
	return false;
}

void GSelectPlayerScene::choosePlayer()
{
	CSmartPointer<BaseNode> self(this);
	CProfileManager* profiles = getProfileManager();
	profiles->setActiveProfile(PlayersList ? PlayersList->getSelectedItem() : 0);
	// Read back rather than assumed: if no profile became active, nothing is saved and the list
	// stays open.
	const CProfile* player = profiles->getActiveProfile();
	if (!player)
		return;
	profiles->saveUserProfiles();
	if (gGameApplication) {
		// Must follow setActiveProfile(), since these steps bring the application in line with the
		// player just chosen. The tracker is loaded from that player's own string, so it does not
		// go on with the progress of the previous one.
		gGameApplication->applySoundSettings();
		if (GAchievementsTracker* achievements = gGameApplication->getAchievementsTracker())
			achievements->loadProgress(player->getString("AchievementsProgress"));
	}
	closeScenes(0, NameId("NavBackFrom"), NameId("NavBackToSlide"));
}

bool GSelectPlayerScene::onControlPressed(CEventControlActivated* event)
{
	GBaseSceneNode::onControlPressed(event);
	CSmartPointer<BaseNode> self(this);
	const BaseNode* control = event->getControl();
	if (named(control, "OkButton")) {
		choosePlayer();
	} else if (named(control, "NewPlayerButton")) {
		openSceneFile("scenes/SelectPlayerInputNameScene.kscn", true, NameId("NavFrom"), NameId("NavTo"));
	} else if (named(control, "DeletePlayerButton")) {
		openTemplateScene(NameId("MessageBox2Buttons"), {L"%Yes%", L"%No%"}, L"", L"%SelectPlayer_WantDelete%");
	} else {
		return false;
	}
	return true;
}

bool GSelectPlayerScene::onMessageBoxResult(CEventMessageBoxResult* event)
{
	GBaseSceneNode::onMessageBoxResult(event);
	// Only result 0, the place of "%Yes%" among the labels given to the message box, deletes.
	// Other results are consumed without a change.
	if (event->getResult() != 0 || !PlayersList)
		return true;
	CSmartPointer<BaseNode> self(this);
	CProfileManager* profiles = getProfileManager();
	// Taken before the list is rebuilt, because the same index later decides which row is selected
	// next.
	const int index = PlayersList->getSelectedItem();
	profiles->removeProfile(index);
	profiles->saveUserProfiles();
	fillPlayersList(false);
	const int count = profiles->getProfileCount();
	if (count > 0) {
		// Keeps the selection at the same place, or on the new last row. Deleting row 2 of 3
		// leaves 2 players and selects min(2, 1) = 1; deleting row 0 selects row 0 again, now the
		// player who followed.
		PlayersList->selectItem(std::min(index, count - 1), true);
		PlayersList->updateElements();
	} else {
		enable(OkButton, false);
	}
	enable(NewPlayerButton, count < CProfileManager::MaximumPlayerCount);
	enable(DeletePlayerButton, count > 0);
	return true;
}

bool GSelectPlayerScene::onKeyUp(CEventSystemKeyUp* event)
{
	if (GBaseSceneNode::onKeyUp(event))
		return true;
	if (event->getKeyCode() != VK_ESCAPE && event->getKeyCode() != VK_RETURN)
		return false;
	// Esc is no cancel here: it chooses the selected player just as Enter does.
	choosePlayer();
	return true;
}

} // namespace quellbay
