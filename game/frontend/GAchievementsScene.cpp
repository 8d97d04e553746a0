/*
 * Fills three lists from one achievements tracker, sorting each entry by whether its progress has
 * reached its threshold. onLoaded looks up the list nodes once, and entering the scene then runs
 * the three fill methods, which read the tracker afresh. Each of them returns early when its list
 * or the tracker is missing, sets the row count before writing rows, and calls updateElements once
 * at the end. Button and keys both leave through goBack.
 */
#include "game/frontend/GAchievementsScene.h"

#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/StringHelpers.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/ListNode.h"
#include "engine/nodes/TextNode.h"
#include "game/app/GGameApplication.h"
#include "game/level/GAchievementsTracker.h"

namespace quellbay {

using namespace korvix;

namespace {

constexpr const wchar_t* AlreadyEarned = L"%Achievements_AlreadyEarned%";

const GAchievementsTracker* tracker()
{
	return gGameApplication ? gGameApplication->getAchievementsTracker() : nullptr;
}

// Reaching the threshold exactly is enough: 50 of 50 is earned, 49 of 50 is still open. The lists
// share this test, so an achievement cannot land in both filtered lists or in neither.
bool isEarned(const GAchievementsTracker& achievements, int index)
{
	return achievements.getProgress(index) >= achievements.getThreshold(index);
}

ListNode* listOfTab(BaseNode* tabs, const char* tab)
{
	return findPart<ListNode>(findPart(tabs, NameId(tab)), NameId("AchievementsList"));
}

} // namespace

GAchievementsScene::GAchievementsScene(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GBaseSceneNode(id, parent, owner)
{
}

std::wstring GAchievementsScene::progressText(const GAchievementsTracker& tracker, int index,
	const CTextDictionary* dictionary)
{
	const std::wstring progress = formatThousands(tracker.getProgress(index), L',');
	const std::wstring threshold = formatThousands(tracker.getThreshold(index), L',');
	// The index counts from 0. At index 3, 40 of 1500 gives "40/1,500"; at 7 to 9 both numbers go
	// through the dictionary, and without one they stay plain.
	if (index >= 7 && index <= 9 && dictionary)
		return dictionary->format("MoneyDollar", progress) + L"/" + dictionary->format("MoneyDollar", threshold);
	return progress + L"/" + threshold;
}

void GAchievementsScene::onLoaded()
{
	GBaseSceneNode::onLoaded();
	BaseNode* scene = findPart(this, NameId("Scene"));
	BaseNode* tabs = findPart(scene, NameId("TabScene"));
	AllList = listOfTab(tabs, "Tab1");
	EarnedList = listOfTab(tabs, "Tab2");
	OpenList = listOfTab(tabs, "Tab3");
	EarnedText = findPart<TextNode>(scene, NameId("EarnedText"));
}

void GAchievementsScene::copyFrom(const BaseNode* source, INodeOwner* owner) { GBaseSceneNode::copyFrom(source, owner); }

// item is the row and index the achievement; they can differ in the filtered lists. Without a
// tracker or content manager the row's image is left as it was.
void GAchievementsScene::setIcon(ListNode* list, int32_t item, int index) const
{
	const GAchievementsTracker* achievements = tracker();
	CContentManager* content = getContentId().getOwner();
	if (!achievements || !content)
		return;
	// adopt takes over the loaded reference instead of adding another, which would keep the
	// texture from being freed.
	auto icon = CSmartPointer<AtlasTexture>::adopt(content->loadAtlasTexture(achievements->getIconPath(index), false));
	list->setItemImage(item, 0, icon.get());
}

void GAchievementsScene::fillAllList()
{
	const GAchievementsTracker* achievements = tracker();
	if (!AllList || !achievements)
		return;
	CApplication* application = findApplication();
	const CTextDictionary* dictionary = application ? application->getTextDictionary() : nullptr;
	// Nothing is filtered out here, so row and achievement share one number.
	AllList->setItemCount(GAchievementsTracker::Count);
	for (int i = 0; i < GAchievementsTracker::Count; ++i) {
		AllList->setItemText(i, 0, achievements->getNameKey(i));
		if (isEarned(*achievements, i)) {
			AllList->setItemText(i, 1, achievements->getDescriptionAfterKey(i));
			AllList->setItemText(i, 2, AlreadyEarned);
		} else {
			AllList->setItemText(i, 1, achievements->getDescriptionBeforeKey(i));
			AllList->setItemText(i, 2, progressText(*achievements, i, dictionary));
		}
		setIcon(AllList, i, i);
	}
	AllList->updateElements();
}

void GAchievementsScene::fillEarnedList()
{
	const GAchievementsTracker* achievements = tracker();
	if (!EarnedList || !achievements)
		return;
	// Counted in a pass of its own, as the list gets its size before its rows are written.
	int32_t earned = 0;
	for (int i = 0; i < GAchievementsTracker::Count; ++i)
		earned += isEarned(*achievements, i) ? 1 : 0;
	EarnedList->setItemCount(earned);
	// Moves on only for earned ones: with 0, 2 and 5 earned, achievement 5 lands in row 2.
	int32_t item = 0;
	for (int i = 0; i < GAchievementsTracker::Count; ++i) {
		if (!isEarned(*achievements, i))
			continue;
		EarnedList->setItemText(item, 0, achievements->getNameKey(i));
		EarnedList->setItemText(item, 1, L"\n" + achievements->getDescriptionAfterKey(i));
		EarnedList->setItemText(item, 2, std::wstring());
		setIcon(EarnedList, item, i);
		++item;
	}
	EarnedList->updateElements();
	// With nothing earned the list is empty, but the text still reads 0 out of Count.
	if (EarnedText)
		EarnedText->setText(std::to_wstring(earned) + L"/" + std::to_wstring(GAchievementsTracker::Count));
}

void GAchievementsScene::fillOpenList()
{
	const GAchievementsTracker* achievements = tracker();
	if (!OpenList || !achievements)
		return;
	CApplication* application = findApplication();
	const CTextDictionary* dictionary = application ? application->getTextDictionary() : nullptr;
	// The same two passes with the test reversed; once everything is earned the count is 0 and the
	// row loop writes nothing.
	int32_t open = 0;
	for (int i = 0; i < GAchievementsTracker::Count; ++i)
		open += isEarned(*achievements, i) ? 0 : 1;
	OpenList->setItemCount(open);
	int32_t item = 0;
	for (int i = 0; i < GAchievementsTracker::Count; ++i) {
		if (isEarned(*achievements, i))
			continue;
		OpenList->setItemText(item, 0, achievements->getNameKey(i));
		OpenList->setItemText(item, 1, achievements->getDescriptionBeforeKey(i));
		OpenList->setItemText(item, 2, progressText(*achievements, i, dictionary));
		setIcon(OpenList, item, i);
		++item;
	}
	OpenList->updateElements();
}

void GAchievementsScene::goBack() { closeScenes(0, NameId(), NameId("NavBackToSlide")); }

bool GAchievementsScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	GBaseSceneNode::onActiveSceneChanged(event);
	// Changes to other scenes are ignored. Filling on entry means that progress made elsewhere
	// shows at the next visit.
	if (event->getToScene() != this)
		return false;
	fillAllList();
	fillEarnedList();
	fillOpenList();
	return true;
}

bool GAchievementsScene::onControlPressed(CEventControlActivated* event)
{
	GBaseSceneNode::onControlPressed(event);
	const BaseNode* control = event->getControl();
	if (!control || control->getName() != NameId("BackButton"))
		return false;
	// closeScenes may release this scene, so a reference is held until the handler returns.
	CSmartPointer<BaseNode> self(this);
	goBack();
	return true;
}

bool GAchievementsScene::onKeyUp(CEventSystemKeyUp* event)
{
	// The base class gets the key first, and a key it consumes does not close the scene.
	if (GBaseSceneNode::onKeyUp(event))
		return true;
	if (event->getKeyCode() != VK_ESCAPE && event->getKeyCode() != VK_RETURN)
		return false;
	CSmartPointer<BaseNode> self(this);
	goBack();
	return true;
}

} // namespace quellbay
