#pragma once

#include "engine/core/CEventMap.h"
#include "engine/core/CSmartPointer.h"

#include <cstdint>
#include <vector>

namespace korvix {

// Routing modes of route(): who is asked, in which order.
enum ERoutingMode
{
	ERM_SELF = 0,          // onEvent only
	ERM_SELF_THEN_DOWN = 1, // onEvent, then sendDown
	ERM_DOWN_THEN_SELF = 2, // sendDown, then onEvent
	ERM_SELF_THEN_UP = 3,   // onEvent, then sendUp
	ERM_UP_THEN_SELF = 4    // sendUp, then onEvent
};

// Base of every receiver of events.
class IEventListener : public virtual CRefCounted
{
public:
	// Pre-listeners, then the class's event map, then post-listeners; the
	// first true ends the call.
	virtual bool onEvent(CEvent* event);
	virtual bool sendUp(int mode, CEvent* event);
	virtual bool sendDown(int mode, CEvent* event);

	bool route(int mode, CEvent* event);

	uint32_t getCategoryMask() const { return CategoryMask; }

	// The lists hold a reference to each entry, so none can dangle.
	void addPreListener(IEventListener* listener);
	void removePreListener(IEventListener* listener);
	void addPostListener(IEventListener* listener);
	void removePostListener(IEventListener* listener);

	static const CEventMap& classEventMap();

protected:
	virtual const CEventMap& getEventMap() const { return classEventMap(); }

	uint32_t CategoryMask = 0;

private:
	using ListenerList = std::vector<CSmartPointer<IEventListener>>;
	static bool askEach(const ListenerList& listeners, CEvent* event);

	ListenerList PreListeners;
	ListenerList PostListeners;
};

} // namespace korvix
