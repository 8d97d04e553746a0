/*
 * Carries a figure from its first draw to its removal. The draw looks up the menu, picks a route
 * and a speed and calls startOnRoute of the derived class; from then on onTick moves the figure,
 * lets tickUpdate adjust it, and detaches it once it stops moving. The started-ahead counters are
 * static, so all figures share them for the life of the process.
 */
#include "game/frontend/GMainMenuFigureNode.h"

#include "engine/core/CRandom.h"
#include "engine/scene/PropertyTable.h"
#include "game/actors/ActorLifetime.h"
#include "game/actors/GPathPointOffset.h"
#include "game/frontend/GMainMenuScene.h"
#include "game/level/GLevelPaths.h"

namespace quellbay {

using namespace korvix;

namespace {

GMainMenuFigureNode& asFigure(BaseNode& node) { return static_cast<GMainMenuFigureNode&>(node); }
const GMainMenuFigureNode& asFigure(const BaseNode& node) { return static_cast<const GMainMenuFigureNode&>(node); }

} // namespace

int GMainMenuFigureNode::CarsStartedAhead = 0;
int GMainMenuFigureNode::CloudsStartedAhead = 0;
int GMainMenuFigureNode::PedestriansStartedAhead = 0;

KORVIX_PROPERTY_FILE_TABLE(GMainMenuFigureNode, GPathMovableNode,
	table.push_back({"InitialVelocityRange",
		[](const BaseNode& node) {
			return unlessSame(asFigure(node).getInitialVelocityRange(), asFigure(node).getDefaultVelocityRange());
		},
		[](BaseNode& node, const IPropertyData* value) {
			asFigure(node).setInitialVelocityRange(propertyToVector2d(value));
		}}));

GMainMenuFigureNode::GMainMenuFigureNode(const ContentId& id, BaseNode* parent, INodeOwner* owner,
	const irr::core::vector2df& defaultVelocityRange)
	: GPathMovableNode(id, nullptr, owner),
	  InitialVelocityRange(defaultVelocityRange),
	  DefaultVelocityRange(defaultVelocityRange)
{
	setInterval(TickIntervalMs);
	// The base got no parent: the figure joins it only after its own fields are set.
	if (parent)
		parent->addChild(this);
}

GMainMenuFigureNode::~GMainMenuFigureNode() { Body = nullptr; }

int GMainMenuFigureNode::getCarsStartedAhead() { return CarsStartedAhead; }
int GMainMenuFigureNode::getCloudsStartedAhead() { return CloudsStartedAhead; }
int GMainMenuFigureNode::getPedestriansStartedAhead() { return PedestriansStartedAhead; }

void GMainMenuFigureNode::resetStartedAheadCounters()
{
	CarsStartedAhead = 0;
	CloudsStartedAhead = 0;
	PedestriansStartedAhead = 0;
}

bool GMainMenuFigureNode::countStartedAhead(int& counter, int limit)
{
	if (counter >= limit)
		return false;
	++counter;
	return true;
}

void GMainMenuFigureNode::collectRenderables(RenderList& list)
{
	if (drawsChildrenFirst())
		GPathMovableNode::collectRenderables(list);
	registerOnFirstPass(*this, *this, [this] { startFromMenu(); });
	if (!drawsChildrenFirst())
		GPathMovableNode::collectRenderables(list);
}

void GMainMenuFigureNode::startFromMenu()
{
	// With two points or more the figure already has its route and is not started again.
	if (getRoute().size() >= 2)
		return;
	const BaseNode* node = this;
	// A distance of 5 takes the fifth parent; a shorter chain ends in null and so in no route.
	for (int up = 0; up < getMenuDistance() && node; ++up)
		node = node->getParent();
	const auto* menu = node ? nodeCast<GMainMenuScene>(const_cast<BaseNode*>(node)) : nullptr;
	GLevelPaths* paths = menu ? menu->getTrafficPaths() : nullptr;
	GLevelPath* path = paths ? chooseRoute(*paths) : nullptr;
	// without a route the first tick takes the figure away
	if (!path || path->getPoints().size() < 2)
		return;
	CRandom* random = getRandom();
	BaseVelocity = random->rangeFloat(InitialVelocityRange.X, InitialVelocityRange.Y);
	const std::vector<GLevelPathPoint>& points = path->getPoints();
	// An even random number means backwards, a half chance; with 4 points the loop then takes 3,
	// 2, 1, 0. No number is drawn where going backwards is not allowed.
	const bool backwards = takesWaysBackwards() && path->isBothWays() && (random->next() & 1) == 0;
	std::vector<irr::core::vector2df> route;
	route.reserve(points.size());
	for (size_t i = 0; i < points.size(); ++i)
		route.push_back(getPathPointWithOffset(points, backwards ? points.size() - 1 - i : i));
	startOnRoute(route);
}

void GMainMenuFigureNode::onLoaded()
{
	GPathMovableNode::onLoaded();
	if (keepsBody())
		Body = findChild(NameId("Body"), 1);
}

void GMainMenuFigureNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	GPathMovableNode::copyFrom(source, owner);
	const auto* other = dynamic_cast<const GMainMenuFigureNode*>(source);
	// Ranges differ by class, so one is taken only from a figure of the same type; the default
	// stays the constructor's.
	if (other && other != this && other->getTypeId() == getTypeId())
		InitialVelocityRange = other->InitialVelocityRange;
}

bool GMainMenuFigureNode::onTick(uint32_t milliseconds)
{
	// Holds the figure while this runs, since detaching may drop the last other reference.
	const CSmartPointer<BaseNode> self(this);
	// Moves first, so isMoving already tells whether this step reached the end.
	advance(milliseconds);
	if (isMoving()) {
		tickUpdate();
		return true;
	}
	if (Body)
		Body->stopAllStates(false);
	detachSelf(*this);
	return true;
}

void GMainMenuFigureNode::showBodyState(korvix::NameId state)
{
	// An empty state is ignored and the remembered one stays.
	if (state.isEmpty() || state == ShownBodyState)
		return;
	ShownBodyState = state;
	setChildrenState(state, nullptr);
}

} // namespace quellbay
