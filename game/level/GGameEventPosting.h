#pragma once

namespace korvix {
class BaseNode;
class CEvent;
class IEventListener;
} // namespace korvix

namespace quellbay {

// The two ways game events travel. Both take over the creator's reference to
// the event.

// Queued with the poster's scene manager for the poster's parent and
// delivered after the update to the parent, then up the chain until consumed.
// Nothing happens when the poster has no owner or its parent takes no game
// events.
void queueGameEventToParent(korvix::BaseNode* poster, korvix::CEvent* event);

// Handed to the target at once; when the target does not consume it, passed
// on from the target's parent up the chain. True when someone consumed it.
bool sendGameEvent(korvix::IEventListener* target, korvix::CEvent* event);

} // namespace quellbay
