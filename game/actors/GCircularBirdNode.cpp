/*
 * Circles a cloned bird around this node on the sum of two ellipses. The template's body is looked
 * up by name, the next render pass clones it and joins the timer, and each tick turns both angles,
 * picks a direction, places the bird and counts down to a flap. Setting the template, attaching to
 * a scene or a change of the template collection takes the timer out of its manager, which makes
 * the next pass build the bird anew.
 */
#include "game/actors/GCircularBirdNode.h"

#include "engine/core/CRandom.h"
#include "engine/nodes/NodePropertyValues.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/Base.h"
#include "engine/scene/State.h"
#include "game/actors/ActorLifetime.h"
#include "game/actors/GDirectionNames.h"
#include "game/actors/GTemplateLookup.h"

#include <cmath>

namespace quellbay {

using namespace korvix;

namespace {

GCircularBirdNode& asBird(BaseNode& node) { return static_cast<GCircularBirdNode&>(node); }
const GCircularBirdNode& asBird(const BaseNode& node) { return static_cast<const GCircularBirdNode&>(node); }

constexpr double DegreesToRadians = 3.14159265358979323846 / 180.0;

NameId flapStateOf(NameId direction) { return NameId(direction.toString() + "_Flap"); }

// A pause of 4000 ms plus a random part of up to 3000, drawn anew for each flap.
uint32_t drawFlapPause() { return static_cast<uint32_t>(truncateToInt32(4000.f + 3000.f * getRandom()->nextFloat())); }

} // namespace

// Rows here take the setter first, those of the file table below the getter first. Both set the
// template through setBirdTemplate, so loading a name also looks it up.
KORVIX_PROPERTY_TABLE(GCircularBirdNode, BaseNode,
	table.push_back({"BirdTemplateID",
		[](BaseNode& node, const IPropertyData* value) { asBird(node).setBirdTemplate(propertyToNameId(value)); },
		[](const BaseNode& node) { return makePropertyData(asBird(node).getBirdTemplate()); }});
	table.push_back({"Ellipse1Size",
		[](BaseNode& node, const IPropertyData* value) { asBird(node).setEllipse1Size(propertyToVector2d(value)); },
		[](const BaseNode& node) { return makePropertyData(asBird(node).getEllipse1Size()); }});
	table.push_back({"Ellipse2Size",
		[](BaseNode& node, const IPropertyData* value) { asBird(node).setEllipse2Size(propertyToVector2d(value)); },
		[](const BaseNode& node) { return makePropertyData(asBird(node).getEllipse2Size()); }});
	table.push_back({"AngularVelocity1",
		[](BaseNode& node, const IPropertyData* value) { asBird(node).setAngularVelocity1(propertyToFloat(value)); },
		[](const BaseNode& node) { return makePropertyData(asBird(node).getAngularVelocity1()); }});
	table.push_back({"AngularVelocity2",
		[](BaseNode& node, const IPropertyData* value) { asBird(node).setAngularVelocity2(propertyToFloat(value)); },
		[](const BaseNode& node) { return makePropertyData(asBird(node).getAngularVelocity2()); }}))

// each angular velocity is written unless it is the default, so 0 comes back as 0
KORVIX_PROPERTY_FILE_TABLE(GCircularBirdNode, BaseNode,
	table.push_back({"BirdTemplateID",
		[](const BaseNode& node) { return unlessEqual(asBird(node).getBirdTemplate(), NameId()); },
		[](BaseNode& node, const IPropertyData* value) { asBird(node).setBirdTemplate(propertyToNameId(value)); }});
	table.push_back({"Ellipse1Size",
		[](const BaseNode& node) { return unlessSame(asBird(node).getEllipse1Size(), irr::core::vector2df(0.f, 0.f)); },
		[](BaseNode& node, const IPropertyData* value) { asBird(node).setEllipse1Size(propertyToVector2d(value)); }});
	table.push_back({"Ellipse2Size",
		[](const BaseNode& node) { return unlessSame(asBird(node).getEllipse2Size(), irr::core::vector2df(0.f, 0.f)); },
		[](BaseNode& node, const IPropertyData* value) { asBird(node).setEllipse2Size(propertyToVector2d(value)); }});
	table.push_back({"AngularVelocity1",
		[](const BaseNode& node) {
			return unlessEqual(asBird(node).getAngularVelocity1(), GCircularBirdNode::DefaultAngularVelocity);
		},
		[](BaseNode& node, const IPropertyData* value) { asBird(node).setAngularVelocity1(propertyToFloat(value)); }});
	table.push_back({"AngularVelocity2",
		[](const BaseNode& node) {
			return unlessEqual(asBird(node).getAngularVelocity2(), GCircularBirdNode::DefaultAngularVelocity);
		},
		[](BaseNode& node, const IPropertyData* value) { asBird(node).setAngularVelocity2(propertyToFloat(value)); }}))

GCircularBirdNode::GCircularBirdNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: BaseNode(id, nullptr, owner)
{
	setInterval(TickIntervalMs);
	if (parent)
		parent->addChild(this);
}

GCircularBirdNode::~GCircularBirdNode() { BirdTemplateBody = nullptr; }

// Forgets the old body before the lookup, so an unknown name leaves none and collectRenderables
// builds nothing.
void GCircularBirdNode::setBirdTemplate(NameId name)
{
	BirdTemplateBody = nullptr;
	BirdTemplateId = name;
	if (BaseNode* found = findSceneTemplate(*this, name)) {
		static const NameId bodyName("Body");
		BirdTemplateBody = found->findChild(bodyName, 1);
	}
	// registerOnFirstPass does nothing while the timer has a manager; leaving it here is what lets
	// buildBird run again. Until then the old bird stays a child but gets no ticks.
	if (getTimerManager())
		setTimerManager(nullptr);
}

// BirdInstance holds no reference, so other methods have to ask here instead of using the pointer.
// Null when no bird was built or it is no longer a child.
BaseNode* GCircularBirdNode::getBirdInstance() const
{
	if (!BirdInstance)
		return nullptr;
	// compared, never read: a bird taken away by someone else may be gone
	for (uint32_t i = 0; i < getChildCount(); ++i) {
		if (getChild(i) == BirdInstance)
			return BirdInstance;
	}
	return nullptr;
}

void GCircularBirdNode::collectRenderables(RenderList& list)
{
	BaseNode::collectRenderables(list);
	// Without a body the timer isn't joined either; each later pass tries again.
	if (!BirdTemplateBody)
		return;
	registerOnFirstPass(*this, *this, [this] { buildBird(); });
}

void GCircularBirdNode::buildBird()
{
	const CSmartPointer<BaseNode> self(this);
	// The old bird goes first, or a rebuild would leave two of them under this node.
	if (BaseNode* old = getBirdInstance())
		old->setParent(nullptr);
	BirdInstance = nullptr;
	// The clone gets this node as parent, since getBirdInstance looks for it among the children.
	// If cloning fails, BirdInstance stays null and onTick returns false.
	BaseNode* bird = BirdTemplateBody->clone(this, nullptr);
	if (!bird)
		return;
	bird->setInternal(true);
	BirdInstance = bird;
	CRandom* random = getRandom();
	Angle1 = random->rangeFloat(0.f, 360.f);
	Angle2 = random->rangeFloat(0.f, 360.f);
	// Placed at once, so the bird doesn't wait at the template's position for its first tick.
	placeBird(*bird);
	FlapCountdown = drawFlapPause();
}

// The sizes act as half axes, and the result is relative to this node. With ellipses of 200 x 100
// and 50 x 20 and angles of 0 and 90 degrees, x is 200 + 0 and y is 0 + 20.
void GCircularBirdNode::placeBird(BaseNode& bird) const
{
	const double a1 = Angle1 * DegreesToRadians;
	const double a2 = Angle2 * DegreesToRadians;
	const float x = static_cast<float>(std::cos(a1) * Ellipse1Size.X + std::cos(a2) * Ellipse2Size.X);
	const float y = static_cast<float>(std::sin(a1) * Ellipse1Size.Y + std::sin(a2) * Ellipse2Size.Y);
	bird.setPosition(irr::core::vector3df(x, y, 0.f));
}

// A first animator that has a timer manager counts as a running flap. Otherwise the bird just
// takes the state named after the direction.
void GCircularBirdNode::turnBird(BaseNode& bird, NameId direction)
{
	const State* current = bird.getCurrentState();
	Base* flap = current && !current->getAnimators().empty() ? current->getAnimators().front().get() : nullptr;
	if (!flap || !flap->getTimerManager()) {
		bird.setState(direction, nullptr, NameId());
		return;
	}
	// flapping: the new direction's flap goes on from the same moment
	const uint32_t time = flap->getElapsed();
	bird.setState(flapStateOf(direction), nullptr, NameId());
	const State* next = bird.getCurrentState();
	if (next && !next->getAnimators().empty())
		next->getAnimators().front()->apply(time, true);
}

bool GCircularBirdNode::onTick(uint32_t milliseconds)
{
	const CSmartPointer<BaseNode> self(this);
	// Holds the bird through the state changes below, as BirdInstance itself doesn't.
	const CSmartPointer<BaseNode> bird(getBirdInstance());
	if (!bird)
		return false;
	const float t = static_cast<float>(milliseconds) * 0.001f;
	Angle1 += AngularVelocity1 * t;
	Angle2 += AngularVelocity2 * t;
	// Only the second angle decides the heading; the first ellipse moves the bird but doesn't turn
	// it. Sizes of 100 x 50 at 0 degrees give (0, 5000), and a second ellipse with a zero side
	// gives no heading.
	const double a2 = Angle2 * DegreesToRadians;
	const float spread = Ellipse2Size.X * Ellipse2Size.Y;
	const irr::core::vector2df heading(
		static_cast<float>(-spread * std::sin(a2)), static_cast<float>(spread * std::cos(a2)));
	const NameId direction = directionNameForHeading(heading);
	// The state is set only on a change; setting it each tick would keep restarting it.
	if (direction != Direction) {
		Direction = direction;
		turnBird(*bird, direction);
	}
	placeBird(*bird);
	if (FlapCountdown > milliseconds) {
		FlapCountdown -= milliseconds;
		return true;
	}
	// An empty direction has no flap state to name, but the next pause is still drawn.
	if (!Direction.isEmpty())
		bird->setState(flapStateOf(Direction), nullptr, NameId());
	FlapCountdown += drawFlapPause();
	return true;
}

void GCircularBirdNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	BaseNode::copyFrom(source, owner);
	const auto* other = nodeCast<GCircularBirdNode>(const_cast<BaseNode*>(source));
	if (!other || other == this)
		return;
	Ellipse1Size = other->Ellipse1Size;
	Ellipse2Size = other->Ellipse2Size;
	// These angles last only until the copy builds its own bird, which draws new ones.
	Angle1 = other->Angle1;
	Angle2 = other->Angle2;
	AngularVelocity1 = other->AngularVelocity1;
	AngularVelocity2 = other->AngularVelocity2;
	// Goes through the setter, so the copy looks the body up for itself and doesn't take over the
	// source's pointer.
	setBirdTemplate(other->BirdTemplateId);
}

bool GCircularBirdNode::onSceneAttached(CEventSceneAttached*)
{
	// The lookup starts from this node's scene, so a name set earlier is looked up again once
	// there is one.
	setBirdTemplate(BirdTemplateId);
	return false;
}

bool GCircularBirdNode::onTemplateCollectionChanged(CEventTemplateCollectionChanged*)
{
	// The collection may now hold another template under the same name, or none, so the kept body
	// is replaced.
	setBirdTemplate(BirdTemplateId);
	return false;
}

} // namespace quellbay
