#include "game/play/GAchievementUnlockedScene.h"

#include "engine/content/CContentManager.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/nodes/TextNode.h"
#include "game/app/GGameApplication.h"
#include "game/level/GAchievementsTracker.h"

namespace quellbay {

using namespace korvix;

GAchievementUnlockedScene::GAchievementUnlockedScene(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GBaseSceneNode(id, parent, owner)
{
	setCloseOnEscEnter(true);
}

GAchievementUnlockedScene::~GAchievementUnlockedScene() = default;

void GAchievementUnlockedScene::onLoaded()
{
	GBaseSceneNode::onLoaded();
	BaseNode* scene = findChild(NameId("Scene"), 1);
	IconSprite = scene ? nodeCast<SpriteNode>(scene->findChild(NameId("AchImage"), 1)) : nullptr;
	AchievementNameText = scene ? nodeCast<TextNode>(scene->findChild(NameId("AchName"), 1)) : nullptr;
	DescriptionText = scene ? nodeCast<TextNode>(scene->findChild(NameId("AchDesc"), 1)) : nullptr;
}

void GAchievementUnlockedScene::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	GBaseSceneNode::copyFrom(source, owner);
}

void GAchievementUnlockedScene::setAchievement(int index)
{
	GGameApplication* game = gGameApplication;
	const GAchievementsTracker* tracker = game ? game->getAchievementsTracker() : nullptr;
	if (!tracker)
		return;
	if (IconSprite) {
		CContentManager* content = game->getContentManager();
		auto icon = CSmartPointer<AtlasTexture>::adopt(content ? content->loadAtlasTexture(tracker->getIconPath(index), false) : nullptr);
		if (icon)
			IconSprite->setAtlasTexture(icon.get());
	}
	if (AchievementNameText)
		AchievementNameText->setText(tracker->getNameKey(index));
	if (DescriptionText)
		DescriptionText->setText(tracker->getDescriptionAfterKey(index));
}

bool GAchievementUnlockedScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	GBaseSceneNode::onActiveSceneChanged(event);
	return event->getToScene() == this;
}

bool GAchievementUnlockedScene::onControlPressed(CEventControlActivated* event)
{
	GBaseSceneNode::onControlPressed(event);
	return closeOnOkButton(event);
}

bool GAchievementUnlockedScene::onTick(uint32_t milliseconds)
{
	GBaseSceneNode::onTick(milliseconds);
	return true;
}

} // namespace quellbay
