#pragma once

#include "game/app/GBaseSceneNode.h"

namespace korvix {
class SpriteNode;
class TextNode;
} // namespace korvix

namespace quellbay {

// A small pop-up that shows one achievement the moment it is earned: its
// icon, name and the text of what was done. Opened over the scene that
// earned it; "OkButton", Esc or Enter close it.
class GAchievementUnlockedScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GAchievementUnlockedScene, EGT_ACHIEVEMENT_UNLOCKED_SCENE, GBaseSceneNode)
public:
	explicit GAchievementUnlockedScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);
	~GAchievementUnlockedScene() override;

	// Shows achievement index (0 to 11) from the application's tracker; a
	// missing node is skipped, the others are filled.
	void setAchievement(int index);

	void onLoaded() override;
	// The fields of this class are not copied.
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;
	bool onTick(uint32_t milliseconds) override;

private:
	korvix::SpriteNode* IconSprite = nullptr;
	korvix::TextNode* AchievementNameText = nullptr;
	korvix::TextNode* DescriptionText = nullptr;
};

} // namespace quellbay
