#pragma once

#include "engine/core/ITimerListener.h"
#include "engine/scene/BaseNode.h"
#include "game/app/GameTypeIds.h"

#include <vector2d.h>
#include <vector3d.h>

namespace quellbay {

// A sparkle that starts at a random spot of a rectangular ring around its
// parent's origin, glides with an eased motion to a random spot of an inner
// rectangle, waits, fades and leaves its parent. Its children run "Run".
class GShieldEffectNode : public korvix::BaseNode, public korvix::ITimerListener
{
	KORVIX_NODE_TYPE(GShieldEffectNode, EGT_SHIELD_EFFECT_NODE, BaseNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	static constexpr uint32_t TickIntervalMs = 30;
	static constexpr float DefaultVelocityPower = 1.f;

	enum EPhase
	{
		EP_DONE = 0,
		EP_GLIDING = 1,
		EP_WAITING = 2,
		EP_FADING = 3
	};

	explicit GShieldEffectNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	// sizes (width, height) of the rectangles, centred on the parent's origin
	const irr::core::vector2df& getArea1Rect1Size() const { return Area1Rect1Size; }
	void setArea1Rect1Size(const irr::core::vector2df& size) { Area1Rect1Size = size; }
	const irr::core::vector2df& getArea1Rect2Size() const { return Area1Rect2Size; }
	void setArea1Rect2Size(const irr::core::vector2df& size) { Area1Rect2Size = size; }
	const irr::core::vector2df& getArea2RectSize() const { return Area2RectSize; }
	void setArea2RectSize(const irr::core::vector2df& size) { Area2RectSize = size; }
	// the easing exponent of the glide
	float getVelocityPower() const { return VelocityPower; }
	void setVelocityPower(float power) { VelocityPower = power; }
	int32_t getMovingTime() const { return MovingTime; }
	void setMovingTime(int32_t ms) { MovingTime = ms; }
	int32_t getDisappearWaitTime() const { return DisappearWaitTime; }
	void setDisappearWaitTime(int32_t ms) { DisappearWaitTime = ms; }
	int32_t getDisappearTime() const { return DisappearTime; }
	void setDisappearTime(int32_t ms) { DisappearTime = ms; }

	const irr::core::vector3df& getStartPoint() const { return StartPoint; }
	const irr::core::vector3df& getTargetPoint() const { return TargetPoint; }
	EPhase getPhase() const { return EffectPhase; }

	// --- BaseNode
	void collectRenderables(korvix::RenderList& list) override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;

	// --- ITimerListener
	bool onTick(uint32_t milliseconds) override;

private:
	void start();

	irr::core::vector3df StartPoint{0.f, 0.f, 0.f};
	irr::core::vector3df TargetPoint{0.f, 0.f, 0.f};
	EPhase EffectPhase = EP_DONE;
	int32_t PhaseClock = 0;
	irr::core::vector2df Area1Rect1Size{0.f, 0.f};
	irr::core::vector2df Area1Rect2Size{0.f, 0.f};
	irr::core::vector2df Area2RectSize{0.f, 0.f};
	float VelocityPower = DefaultVelocityPower;
	int32_t MovingTime = 0;
	int32_t DisappearWaitTime = 0;
	int32_t DisappearTime = 0;
};

} // namespace quellbay
