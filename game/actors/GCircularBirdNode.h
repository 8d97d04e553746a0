#pragma once

#include "engine/core/ITimerListener.h"
#include "engine/scene/BaseNode.h"
#include "game/app/GameTypeIds.h"

#include <vector2d.h>

namespace quellbay {

// One bird circling the node for ever on the sum of two ellipses: a copy of
// the "Body" of the template "BirdTemplateID", turned to the heading of the
// second ellipse and flapping every 4 to 7 seconds. The bird is built anew
// on the render pass after the template is resolved again (scene attached,
// template collection changed).
class GCircularBirdNode : public korvix::BaseNode, public korvix::ITimerListener
{
	KORVIX_NODE_TYPE(GCircularBirdNode, EGT_CIRCULAR_BIRD_NODE, BaseNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	static constexpr uint32_t TickIntervalMs = 30;
	static constexpr float DefaultAngularVelocity = 5.f;

	explicit GCircularBirdNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);
	~GCircularBirdNode() override;

	// Looks the template's "Body" up again and drops the timer, so that the
	// next render pass builds the bird.
	void setBirdTemplate(korvix::NameId name);
	korvix::NameId getBirdTemplate() const { return BirdTemplateId; }
	korvix::BaseNode* getBirdTemplateBody() const { return BirdTemplateBody.get(); }
	// The bird shown; null when there is none or it is no longer a child.
	korvix::BaseNode* getBirdInstance() const;

	const irr::core::vector2df& getEllipse1Size() const { return Ellipse1Size; }
	void setEllipse1Size(const irr::core::vector2df& size) { Ellipse1Size = size; }
	const irr::core::vector2df& getEllipse2Size() const { return Ellipse2Size; }
	void setEllipse2Size(const irr::core::vector2df& size) { Ellipse2Size = size; }
	// degrees per second
	float getAngularVelocity1() const { return AngularVelocity1; }
	void setAngularVelocity1(float velocity) { AngularVelocity1 = velocity; }
	float getAngularVelocity2() const { return AngularVelocity2; }
	void setAngularVelocity2(float velocity) { AngularVelocity2 = velocity; }
	// degrees
	float getAngle1() const { return Angle1; }
	float getAngle2() const { return Angle2; }
	uint32_t getFlapCountdown() const { return FlapCountdown; }
	korvix::NameId getDirection() const { return Direction; }

	// --- BaseNode
	void collectRenderables(korvix::RenderList& list) override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onSceneAttached(korvix::CEventSceneAttached* event) override;
	bool onTemplateCollectionChanged(korvix::CEventTemplateCollectionChanged* event) override;

	// --- ITimerListener
	bool onTick(uint32_t milliseconds) override;

private:
	void buildBird();
	void placeBird(korvix::BaseNode& bird) const;
	void turnBird(korvix::BaseNode& bird, korvix::NameId direction);

	korvix::NameId BirdTemplateId;
	korvix::CSmartPointer<korvix::BaseNode> BirdTemplateBody;
	// a child of this node, so no reference of its own
	korvix::BaseNode* BirdInstance = nullptr;
	uint32_t FlapCountdown = 0;
	korvix::NameId Direction;
	irr::core::vector2df Ellipse1Size{0.f, 0.f};
	irr::core::vector2df Ellipse2Size{0.f, 0.f};
	float Angle1 = 0.f;
	float Angle2 = 0.f;
	float AngularVelocity1 = DefaultAngularVelocity;
	float AngularVelocity2 = DefaultAngularVelocity;
};

} // namespace quellbay
