#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/NameId.h"
#include "game/minigames/GHiddenObjectNodes.h"
#include "game/minigames/GMiniGameScene.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace korvix {
class CEventSystemMouse;
class SpriteNode;
} // namespace korvix

namespace quellbay {

class GLevelPaths;

// The second hidden-object game: the objects under "Scene/Game/HitObjects"
// are found one at a time, in an order dealt once when the scene loads; the
// preview ("Scene/UI/PrevewImage") shows the one wanted. The hint button, or
// the pointer resting on the wanted object, sends the trail around it. A found
// object bursts into stars and hides; the last ends the game with the expert
// score.
class GMiniGameHidden2Scene : public GMiniGameScene
{
	KORVIX_NODE_TYPE(GMiniGameHidden2Scene, EGT_MINI_GAME_HIDDEN2_SCENE, GMiniGameScene)
public:
	static constexpr uint32_t TickIntervalMs = 10;
	static constexpr const char* PreviewFolder = "levels/minigame_hidden2/Preview/";
	static constexpr uint32_t ButtonHintRepetitions = 4;

	explicit GMiniGameHidden2Scene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);
	~GMiniGameHidden2Scene() override;

	korvix::CContent* clone() override;
	void onLoaded() override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;
	void readGameElement(korvix::io::IXMLReader* reader) override;
	bool onTick(uint32_t milliseconds) override;
	// Left presses go to onClick and pointer moves to onPointerMove first;
	// nothing is consumed on the way.
	bool sendDown(int mode, korvix::CEvent* event) override;

	// In the scene's pixels; both answer false (never consumed).
	bool onClick(const korvix::CEventSystemMouse& event);
	bool onPointerMove(const korvix::CEventSystemMouse& event);
	// The preview and count of the object wanted now, or the end of the game.
	void showWantedItem();
	// The trail around the object along its hint path, repeated.
	void startHintTrail(korvix::BaseNode* object, uint32_t repetitions);

	const std::vector<korvix::CSmartPointer<korvix::BaseNode>>& getSearchOrder() const { return SearchOrder; }
	uint32_t getCurrentItem() const { return CurrentItem; }
	bool isPointerOverItem() const { return PointerOverItem; }
	float getHintTrailVelocity() const { return HintTrailVelocity; }
	int32_t getHintTrailPPS() const { return HintTrailPPS; }
	const std::map<korvix::NameId, std::string>& getPreviewFiles() const { return PreviewFiles; }
	GLevelPaths* getHintPaths() const { return HintPaths.get(); }

private:
	void dealSearchOrder();
	void readItemsToFind(korvix::io::IXMLReader* reader);
	// null once every object is found
	korvix::BaseNode* wantedItem() const;
	bool trailIdle() const;

	std::vector<korvix::CSmartPointer<korvix::BaseNode>> SearchOrder;
	SHiddenObjectNodes Nodes;
	korvix::SpriteNode* PreviewImage = nullptr;
	uint32_t CurrentItem = 0;
	bool PointerOverItem = false;
	bool FinishPending = false;
	korvix::CSmartPointer<GLevelPaths> HintPaths;
	float HintTrailVelocity = 100.f;
	int32_t HintTrailPPS = 100;
	std::map<korvix::NameId, std::string> PreviewFiles;
};

} // namespace quellbay
