#pragma once

#include "engine/scene/BaseNode.h"

namespace korvix {

// The one axis along which a track and its knob work: the track's longer
// side, horizontal when the track is square. The other coordinate of the
// knob is never touched. Positions and sizes are the nodes' relative ones.
struct TrackAxis
{
	bool Vertical = false;

	static TrackAxis of(const BaseNode& track) { return {track.getBounds().Y > track.getBounds().X}; }

	float start(const BaseNode& node) const { return Vertical ? node.getPosition().Y : node.getPosition().X; }
	float length(const BaseNode& node) const { return Vertical ? node.getBounds().Y : node.getBounds().X; }
	float along(float x, float y) const { return Vertical ? y : x; }

	// Places the knob at the position along the axis and gives it the size
	// along it (a negative size becomes 0).
	void setKnob(BaseNode& knob, float position, float size) const
	{
		irr::core::vector3df place = knob.getPosition();
		irr::core::vector3df bounds = knob.getBounds();
		(Vertical ? place.Y : place.X) = position;
		(Vertical ? bounds.Y : bounds.X) = size;
		knob.setPosition(place);
		knob.setBounds(bounds);
	}
};

} // namespace korvix
