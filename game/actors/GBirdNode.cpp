/*
 * Sends a bird from one screen edge to another and flaps its body on the way. The first render
 * pass picks the route and starts it in the base class; the ticks then advance it, detach the bird
 * on arrival and count down to the next flap. The body is looked up on loading, and without it the
 * bird flies but doesn't flap.
 */
#include "game/actors/GBirdNode.h"

#include "engine/core/CRandom.h"
#include "engine/nodes/NodePropertyValues.h"
#include "game/actors/ActorLifetime.h"

namespace quellbay {

using namespace korvix;

namespace {

NameId bodyName()
{
	static const NameId name("Body");
	return name;
}

} // namespace

GBirdNode::GBirdNode(const ContentId& id, BaseNode* parent, INodeOwner* owner) : GPathMovableNode(id, nullptr, owner)
{
	setInterval(TickIntervalMs);
	if (parent)
		parent->addChild(this);
}

GBirdNode::~GBirdNode() { Body = nullptr; }

irr::core::vector2df GBirdNode::birdSidePoint(uint32_t side)
{
	CRandom* random = getRandom();
	switch (side) {
	case 0:
		return {random->rangeFloat(0.f, 1024.f), 0.f};
	case 1:
		return {1024.f, random->rangeFloat(0.f, 660.f)};
	case 2:
		return {random->rangeFloat(0.f, 1024.f), 680.f};
	default:
		return {-20.f, random->rangeFloat(0.f, 660.f)};
	}
}

void GBirdNode::collectRenderables(RenderList& list)
{
	BaseNode::collectRenderables(list);
	registerOnFirstPass(*this, *this, [this] { startFlight(); });
}

void GBirdNode::startFlight()
{
	CRandom* random = getRandom();
	const uint32_t sideA = random->next() & 3;
	uint32_t sideB = random->next() & 3;
	// Equal draws move on to the next side, so 3 and 3 become 3 and 0 and the bird never ends on
	// the edge it started from.
	if (sideB == sideA)
		sideB = (sideB + 1) % 4;
	const irr::core::vector2df from = birdSidePoint(sideA);
	const irr::core::vector2df to = birdSidePoint(sideB);
	setVelocity(25.f + 10.f * random->nextFloat());
	start({from, to}, NameId(), false, false);
}

void GBirdNode::onLoaded()
{
	GPathMovableNode::onLoaded();
	Body = findChild(bodyName(), 1);
}

bool GBirdNode::onTick(uint32_t milliseconds)
{
	// Keeps the node alive to the end of the tick, even when detachSelf gives up the parent's
	// reference.
	const CSmartPointer<BaseNode> self(this);
	advance(milliseconds);
	if (!isMoving()) {
		if (Body)
			Body->stopAllStates(false);
		detachSelf(*this);
		return true;
	}
	if (!Body)
		return true;
	// The countdown starts at 0, so the first tick flaps. It is unsigned and reduced only while
	// larger than the tick, so it can't wrap.
	if (FlapCountdown > milliseconds) {
		FlapCountdown -= milliseconds;
		return true;
	}
	if (!getDirection().isEmpty())
		Body->setState(NameId(getDirection().toString() + "_Flap"), nullptr, NameId());
	// Added, not assigned: 20 ms left over and a draw of 5000 make 5020.
	FlapCountdown += static_cast<uint32_t>(truncateToInt32(getRandom()->rangeFloat(4000.f, 6000.f)));
	return true;
}

} // namespace quellbay
