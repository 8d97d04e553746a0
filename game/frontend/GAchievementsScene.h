#pragma once

#include "game/app/GBaseSceneNode.h"

#include <string>

namespace korvix {
class CTextDictionary;
class ListNode;
class TextNode;
}

namespace quellbay {

class GAchievementsTracker;

// The twelve achievements of the active player on three tabs: all of them,
// the earned ones and those still open, each with icon, name, description and
// progress; the lists are filled again each time the scene is entered.
// "BackButton", Esc and Enter go back to the main menu, which slides in.
class GAchievementsScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GAchievementsScene, EGT_ACHIEVEMENTS_SCENE, GBaseSceneNode)
public:
	explicit GAchievementsScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	// "1,250/5,000"; the money achievements (7 to 9) through "MoneyDollar".
	static std::wstring progressText(const GAchievementsTracker& tracker, int index,
		const korvix::CTextDictionary* dictionary);

	void onLoaded() override;
	// The fields of this class are not copied.
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onKeyUp(korvix::CEventSystemKeyUp* event) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;

	void fillAllList();
	void fillEarnedList();
	void fillOpenList();

	korvix::ListNode* getAllList() const { return AllList; }
	korvix::ListNode* getEarnedList() const { return EarnedList; }
	korvix::ListNode* getOpenList() const { return OpenList; }
	korvix::TextNode* getEarnedText() const { return EarnedText; }

private:
	void goBack();
	void setIcon(korvix::ListNode* list, int32_t item, int index) const;

	// nodes of the scene's own tree, found once when it is loaded
	korvix::ListNode* AllList = nullptr;
	korvix::ListNode* EarnedList = nullptr;
	korvix::ListNode* OpenList = nullptr;
	korvix::TextNode* EarnedText = nullptr;
};

} // namespace quellbay
