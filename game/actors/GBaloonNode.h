#pragma once

#include "engine/core/ITimerListener.h"
#include "engine/scene/BaseNode.h"
#include "game/app/GameTypeIds.h"

#include <vector2d.h>
#include <vector3d.h>

namespace quellbay {

// A balloon: from its first render pass in a scene it rises with speeds drawn
// from its ranges, swaying between two limits around its start, fades in its
// last second and leaves its parent when its life is over.
class GBaloonNode : public korvix::BaseNode, public korvix::ITimerListener
{
	KORVIX_NODE_TYPE(GBaloonNode, EGT_BALOON_NODE, BaseNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	static constexpr uint32_t TickIntervalMs = 30;

	explicit GBaloonNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	// ranges are minimum, maximum
	const irr::core::vector2df& getWidthRange() const { return WidthRange; }
	void setWidthRange(const irr::core::vector2df& range) { WidthRange = range; }
	const irr::core::vector2df& getXVelocityRange() const { return XVelocityRange; }
	void setXVelocityRange(const irr::core::vector2df& range) { XVelocityRange = range; }
	const irr::core::vector2df& getYVelocityRange() const { return YVelocityRange; }
	void setYVelocityRange(const irr::core::vector2df& range) { YVelocityRange = range; }
	const irr::core::vector2df& getYAccelRange() const { return YAccelRange; }
	void setYAccelRange(const irr::core::vector2df& range) { YAccelRange = range; }
	const irr::core::vector2df& getYAccelTimeRange() const { return YAccelTimeRange; }
	void setYAccelTimeRange(const irr::core::vector2df& range) { YAccelTimeRange = range; }
	int32_t getLifeTime() const { return LifeTime; }
	void setLifeTime(int32_t ms) { LifeTime = ms; }

	float getXVelocity() const { return XVelocity; }
	float getYVelocity() const { return YVelocity; }
	float getHalfWidth() const { return HalfWidth; }
	int32_t getLifeLeft() const { return LifeLeft; }
	int32_t getAccelEndLife() const { return AccelEndLife; }
	const irr::core::vector3df& getBasePosition() const { return BasePosition; }

	// --- BaseNode
	void collectRenderables(korvix::RenderList& list) override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;

	// --- ITimerListener
	bool onTick(uint32_t milliseconds) override;

private:
	void start();

	irr::core::vector3df BasePosition{0.f, 0.f, 0.f};
	float XVelocity = 0.f;
	float YVelocity = 0.f;
	float YAccel = 0.f;
	float HalfWidth = 0.f;
	int32_t LifeLeft = 0;
	// while more life is left, the acceleration acts
	int32_t AccelEndLife = 0;
	irr::core::vector2df WidthRange{0.f, 0.f};
	irr::core::vector2df XVelocityRange{0.f, 0.f};
	irr::core::vector2df YVelocityRange{0.f, 0.f};
	irr::core::vector2df YAccelRange{0.f, 0.f};
	irr::core::vector2df YAccelTimeRange{0.f, 0.f};
	int32_t LifeTime = 0;
};

} // namespace quellbay
