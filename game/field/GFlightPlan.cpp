/*
 * Plans a helicopter's straight flight over a place and writes it into the node's animation.
 * forPlace picks a direction from the target's screen band and derives both ends from it; applyTo
 * then gives the two flight states new key frames.
 */
#include "game/field/GFlightPlan.h"

#include "engine/core/CRandom.h"
#include "engine/properties/CPropertyDataVector3d.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/State.h"

#include <vector2d.h>

namespace quellbay {

using namespace korvix;

namespace {

// A value on a border belongs to the lower band, so X = 341 is still the left column. Without a
// random source each draw is 0, which gives RightUp in the centre.
const char* drawDirection(const irr::core::vector3df& target, CRandom* random)
{
	const auto draw = [random](uint32_t mask) { return random ? (random->next() & mask) : 0u; };
	const int column = target.X <= 341.f ? 0 : (target.X <= 682.f ? 1 : 2);
	const int row = target.Y <= 210.f ? 0 : (target.Y <= 420.f ? 1 : 2);
	if (row == 0)
		return column == 0 ? "LeftUp" : column == 2 ? "RightUp" : (draw(1) ? "LeftUp" : "RightUp");
	if (row == 2)
		return column == 0 ? "LeftDown" : column == 2 ? "RightDown" : (draw(1) ? "LeftDown" : "RightDown");
	if (column == 0)
		return draw(1) ? "LeftDown" : "LeftUp";
	if (column == 2)
		return draw(1) ? "RightDown" : "RightUp";
	static const char* const any[] = {"RightUp", "RightDown", "LeftUp", "LeftDown"};
	return any[draw(3)];
}

double turnOf(const char* direction)
{
	const std::string name(direction);
	if (name == "RightUp")
		return -30.0;
	if (name == "RightDown")
		return 30.0;
	if (name == "LeftUp")
		return 210.0;
	return 150.0;
}

// Swaps each vector value of the frame for one new object; values of other types stay. An empty
// frame gets the position as its first value.
void replacePosition(KeyFrameEntry& frame, const irr::core::vector3df& value)
{
	const auto position = CSmartPointer<IPropertyData>::adopt(new CPropertyDataVector3d(value));
	if (frame.Values.empty()) {
		frame.Values.push_back(position);
		return;
	}
	for (CSmartPointer<IPropertyData>& held : frame.Values)
		if (held && held->getTypeId() == EPT_VECTOR3D)
			held = position;
}

void setMover(BaseNode* node, const char* stateName, const irr::core::vector3df& from,
	const irr::core::vector3df& to)
{
	State* state = node->getState(NameId(stateName));
	KeyFrame* mover = state ? castIfKind<KeyFrame>(state->findAnimator(NameId("Mover"))) : nullptr;
	// Both end frames are needed, so a shorter animation is left unchanged.
	if (!mover || mover->getFrames().size() < 2)
		return;
	std::vector<KeyFrameEntry>& frames = mover->getFrames();
	// the frames' values are shared with the template: new ones, never changed in place
	replacePosition(frames[0], from);
	replacePosition(frames[1], to);
	frames[1].T = GFlightPlan::legLengthMs(from, to);
}

} // namespace

GFlightPlan GFlightPlan::forPlace(const irr::core::vector3df& placePosition, CRandom* random)
{
	GFlightPlan plan;
	// The bands are judged on this shifted point, not on the place: a place at X = 240 has its
	// target at 344, in the middle column.
	plan.Target = placePosition + irr::core::vector3df(104.f, -57.f, 2000.f);
	plan.Direction = drawDirection(plan.Target, random);
	irr::core::vector2df offset(Distance, 0.f);
	offset.rotateBy(turnOf(plan.Direction));
	const irr::core::vector3df v(offset.X, offset.Y, 0.f);
	// For RightUp the offset is about (866, -500), so the flight starts 866 px left of the target
	// and 500 px below it.
	plan.Start = plan.Target - v;
	plan.Exit = plan.Target + v;
	return plan;
}

uint32_t GFlightPlan::legLengthMs(const irr::core::vector3df& from, const irr::core::vector3df& to)
{
	// Fractions of a millisecond are dropped: 1000 px takes 3333 ms.
	return static_cast<uint32_t>((to - from).getLength() / SpeedPxPerS * 1000.f);
}

void GFlightPlan::applyTo(BaseNode* helicopter) const
{
	if (!helicopter)
		return;
	// key frames hold where the node is, not how far it went
	setMover(helicopter, "MovingTo", Start, Target);
	setMover(helicopter, "MovingFrom", Target, Exit);
}

} // namespace quellbay
