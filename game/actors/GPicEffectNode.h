#pragma once

#include "engine/core/ITimerListener.h"
#include "engine/scene/BaseNode.h"
#include "game/app/GameTypeIds.h"

#include <vector2d.h>
#include <vector3d.h>

namespace quellbay {

// A picture that rises while it circles a vertical axis, passing behind its
// neighbours on the back half of the circle; it fades in its last second and
// leaves its parent when its life is over. Started on its first render pass
// in a scene.
class GPicEffectNode : public korvix::BaseNode, public korvix::ITimerListener
{
	KORVIX_NODE_TYPE(GPicEffectNode, EGT_PIC_EFFECT_NODE, BaseNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	static constexpr uint32_t TickIntervalMs = 30;
	static constexpr int32_t DefaultAnimTime = 1000;

	explicit GPicEffectNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	// ms of one circle; 0 or less: no circling
	int32_t getAnimTime() const { return AnimTime; }
	void setAnimTime(int32_t ms) { AnimTime = ms; }
	// ranges are minimum, maximum
	const irr::core::vector2df& getWidthRange() const { return WidthRange; }
	void setWidthRange(const irr::core::vector2df& range) { WidthRange = range; }
	const irr::core::vector2df& getYVelocityRange() const { return YVelocityRange; }
	void setYVelocityRange(const irr::core::vector2df& range) { YVelocityRange = range; }
	const irr::core::vector2df& getYAccelRange() const { return YAccelRange; }
	void setYAccelRange(const irr::core::vector2df& range) { YAccelRange = range; }
	const irr::core::vector2df& getYAccelTimeRange() const { return YAccelTimeRange; }
	void setYAccelTimeRange(const irr::core::vector2df& range) { YAccelTimeRange = range; }
	int32_t getLifeTime() const { return LifeTime; }
	void setLifeTime(int32_t ms) { LifeTime = ms; }

	float getHalfWidth() const { return HalfWidth; }
	float getYVelocity() const { return YVelocity; }
	int32_t getLifeLeft() const { return LifeLeft; }
	int32_t getAnimClock() const { return AnimClock; }
	const irr::core::vector3df& getAnimBase() const { return AnimBase; }

	// --- BaseNode
	void collectRenderables(korvix::RenderList& list) override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;

	// --- ITimerListener
	bool onTick(uint32_t milliseconds) override;

private:
	void start();

	irr::core::vector3df BasePosition{0.f, 0.f, 0.f};
	irr::core::vector3df AnimBase{0.f, 0.f, 0.f};
	float YVelocity = 0.f;
	float YAccel = 0.f;
	float HalfWidth = 0.f;
	int32_t LifeLeft = 0;
	int32_t AccelEndLife = 0;
	int32_t AnimClock = 0;
	int32_t AnimTime = DefaultAnimTime;
	irr::core::vector2df WidthRange{0.f, 0.f};
	irr::core::vector2df YVelocityRange{0.f, 0.f};
	irr::core::vector2df YAccelRange{0.f, 0.f};
	irr::core::vector2df YAccelTimeRange{0.f, 0.f};
	int32_t LifeTime = 0;
};

} // namespace quellbay
