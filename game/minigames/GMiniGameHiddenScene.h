#pragma once

#include "engine/core/CSmartPointer.h"
#include "game/minigames/GHiddenObjectNodes.h"
#include "game/minigames/GMiniGameScene.h"

#include <cstdint>

namespace korvix {
class CEventSystemMouse;
} // namespace korvix

namespace quellbay {

class GHOHintParticlesNode;
class GLevelPaths;

// The first hidden-object game: the objects under "Scene/Game/HitObjects" are
// found in any order by clicking them; each bursts into stars and leaves.
// The hint button sends the trail around one object still to find (at most
// every four seconds) and lights the hint particles on it. The last object
// found ends the game with the expert score; the clock only shows the time.
class GMiniGameHiddenScene : public GMiniGameScene
{
	KORVIX_NODE_TYPE(GMiniGameHiddenScene, EGT_MINI_GAME_HIDDEN_SCENE, GMiniGameScene)
public:
	static constexpr uint32_t TickIntervalMs = 10;
	static constexpr int32_t HintCountdownMs = 4000;
	static constexpr float HintTrailVelocity = 275.f;

	explicit GMiniGameHiddenScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);
	~GMiniGameHiddenScene() override;

	korvix::CContent* clone() override;
	void onLoaded() override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;
	void readGameElement(korvix::io::IXMLReader* reader) override;
	bool onTick(uint32_t milliseconds) override;
	// Left presses go to onClick first; nothing is consumed on the way.
	bool sendDown(int mode, korvix::CEvent* event) override;

	// A left press in the scene, in the scene's pixels. False: never consumed.
	bool onClick(const korvix::CEventSystemMouse& event);

	korvix::BaseNode* getHintedObject() const { return HintedObject.get(); }
	int32_t getHintCountdown() const { return HintCountdown; }
	GLevelPaths* getHintPaths() const { return HintPaths.get(); }

private:
	void giveHint();
	void lightHintParticles(const korvix::BaseNode& object);
	void sendHintTrail(const korvix::BaseNode& object);
	void found(korvix::BaseNode* object);

	SHiddenObjectNodes Nodes;
	GHOHintParticlesNode* HintParticles = nullptr;
	// held: the object may leave "HitObjects" while it is the hinted one
	korvix::CSmartPointer<korvix::BaseNode> HintedObject;
	int32_t HintCountdown = 0;
	korvix::CSmartPointer<GLevelPaths> HintPaths;
};

} // namespace quellbay
