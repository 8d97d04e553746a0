#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/ITimerListener.h"
#include "engine/scene/BaseNode.h"
#include "game/app/GameTypeIds.h"

#include <vector2d.h>
#include <vector3d.h>

namespace quellbay {

// A patch of water: the child "Wave" loops "Normal" from a random point of its
// cycle, the child "Star" flashes ("Blink") now and then at a random spot of
// the node's bounds, and the node drifts; with a life it fades in its last
// 1500 ms and leaves its parent.
class GLakeWaveNode : public korvix::BaseNode, public korvix::ITimerListener
{
	KORVIX_NODE_TYPE(GLakeWaveNode, EGT_LAKE_WAVE_NODE, BaseNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	static constexpr uint32_t TickIntervalMs = 60;
	static constexpr int32_t FadeTimeMs = 1500;
	// the first flash comes after at least this long
	static constexpr float FirstBlinkMinimumMs = 500.f;
	static const irr::core::vector2df DefaultStarBlinkRange;

	explicit GLakeWaveNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);
	~GLakeWaveNode() override;

	// ms between two flashes, minimum, maximum
	const irr::core::vector2df& getStarBlinkRange() const { return StarBlinkRange; }
	void setStarBlinkRange(const irr::core::vector2df& range) { StarBlinkRange = range; }
	// pixels per second
	const irr::core::vector3df& getVelocity() const { return WaveVelocity; }
	void setVelocity(const irr::core::vector3df& velocity) { WaveVelocity = velocity; }
	// ms left to live; 0 or less: for ever
	int32_t getLifeTime() const { return LifeTime; }
	void setLifeTime(int32_t ms) { LifeTime = ms; }

	korvix::BaseNode* getWave() const { return Wave.get(); }
	korvix::BaseNode* getStar() const { return Star.get(); }
	int32_t getStarCountdown() const { return StarCountdown; }

	// --- BaseNode
	void onLoaded() override;
	void collectRenderables(korvix::RenderList& list) override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;

	// --- ITimerListener
	bool onTick(uint32_t milliseconds) override;

private:
	void start();
	void startWave();
	void blinkStar();

	korvix::CSmartPointer<korvix::BaseNode> Wave;
	korvix::CSmartPointer<korvix::BaseNode> Star;
	irr::core::vector2df StarBlinkRange = DefaultStarBlinkRange;
	irr::core::vector3df WaveVelocity{0.f, 0.f, 0.f};
	int32_t LifeTime = -1;
	int32_t StarCountdown = 0;
};

} // namespace quellbay
