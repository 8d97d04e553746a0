#pragma once

#include "engine/core/CEvent.h"

#include <functional>
#include <unordered_map>

namespace korvix {

class IEventListener;

// A class's table from event type id to handler. Built once from a copy of the
// base class's table; an id the class maps again replaces the base's handler.
// Lookup is by the exact id: a handler for a base id does not see derived ids.
class CEventMap
{
public:
	CEventMap() = default;
	CEventMap(const CEventMap&) = default;

	template <class TListener, class TEvent>
	CEventMap& on(int typeId, bool (TListener::*handler)(TEvent*))
	{
		Handlers[typeId] = [handler](IEventListener& listener, CEvent& event) {
			auto* typedListener = dynamic_cast<TListener*>(&listener);
			auto* typedEvent = dynamic_cast<TEvent*>(&event);
			// an id mapped to the wrong event class is a bug; do not call through it
			if (!typedListener || !typedEvent)
				return false;
			return (typedListener->*handler)(typedEvent);
		};
		return *this;
	}

	// The handler's answer, false when the id has none.
	bool handle(IEventListener& listener, CEvent& event) const
	{
		auto found = Handlers.find(event.getTypeId());
		return found != Handlers.end() && found->second(listener, event);
	}

	bool hasHandler(int typeId) const { return Handlers.count(typeId) != 0; }

private:
	std::unordered_map<int, std::function<bool(IEventListener&, CEvent&)>> Handlers;
};

// Gives a listener class its own event map:
//   header: KORVIX_DECLARE_EVENT_MAP();
//   source: KORVIX_EVENT_MAP(CMyClass, CBaseClass, map.on(CEventSystemFlowUpdate::TypeId, &CMyClass::onUpdate));
#define KORVIX_DECLARE_EVENT_MAP()                                            \
public:                                                                       \
	static const ::korvix::CEventMap& classEventMap();                        \
                                                                              \
protected:                                                                    \
	const ::korvix::CEventMap& getEventMap() const override { return classEventMap(); }

#define KORVIX_EVENT_MAP(ClassName, BaseClass, ...)                           \
	const ::korvix::CEventMap& ClassName::classEventMap()                     \
	{                                                                         \
		static const ::korvix::CEventMap map = [] {                           \
			::korvix::CEventMap map(BaseClass::classEventMap());              \
			__VA_ARGS__;                                                      \
			return map;                                                       \
		}();                                                                  \
		return map;                                                           \
	}

} // namespace korvix
