#pragma once

#include "engine/core/IEventListener.h"

#include <utility>

namespace korvix {

// The one way to send an event that is made for the send: the event is made
// from the arguments, handed on while the object lives, and dropped at the end
// of its scope, so no path can forget the drop. A receiver that keeps the
// event (a queue) takes its own reference.
//
//   CScopedEvent<CEventControlFocus> focus(nullptr, this);
//   if (!onEvent(focus.get()))
//       sendUp(ERM_SELF_THEN_UP, focus.get());
//
// Used as a temporary, it lives to the end of the statement:
//   queue(CScopedEvent<CEventSystemFlowDraw>().get());
template <class TEvent>
class CScopedEvent
{
public:
	template <class... TArgs>
	explicit CScopedEvent(TArgs&&... args) : Event(new TEvent(std::forward<TArgs>(args)...))
	{
	}
	CScopedEvent(const CScopedEvent&) = delete;
	CScopedEvent& operator=(const CScopedEvent&) = delete;
	~CScopedEvent() { Event->drop(); }

	TEvent* get() const { return Event; }
	TEvent* operator->() const { return Event; }

	// The receiver's route; false for a null receiver.
	bool routeTo(IEventListener* receiver, int mode) const { return receiver && receiver->route(mode, Event); }

private:
	TEvent* Event;
};

} // namespace korvix
