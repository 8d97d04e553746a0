#pragma once

namespace korvix {
class BaseNode;
}

namespace quellbay {

// A timer dial is a node with at least three children: child 0 its face,
// child 1 a GEllipseSectorNode (the coloured sector) and child 2 the hand.
// Shows the fraction of the time gone: the sector up to fraction x 360
// degrees, green through yellow (at one half) to red, the hand at that angle.
// Past three quarters the sector enters "Alert" and the cue "TimedActionEnd"
// plays, once while "Alert" is current. Anything else is left alone.
void showTimerDial(korvix::BaseNode* node, float fraction);

} // namespace quellbay
