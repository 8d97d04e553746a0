#pragma once

#include "engine/core/CEvent.h"

namespace korvix {

// The shape every event class takes: type id Id below TBase, the members of
// at most one payload class (what the event names: a node, a pair, a state
// ...), and the constructors of the base and the payload, so that an event is
// made with its payload's arguments. A class adds members of its own only
// where no payload says what it carries.
template <int Id, class TBase, class... TPayload>
class CEventOf : public TBase, public TPayload...
{
	static_assert(sizeof...(TPayload) <= 1, "an event carries one payload at the most");
	KORVIX_EVENT_TYPE(CEventOf, Id, TBase)
public:
	CEventOf() = default;
	using TBase::TBase;
	using TPayload::TPayload...;
};

// Names an event class that is no more than its id, base and payload:
//   KORVIX_EVENT(CEventControlPressed, 45, CEventControlPress)
//   KORVIX_EVENT(CEventControlPress, 44, CEventScene, CNodePairPayload)
#define KORVIX_EVENT(ClassName, Id, ...)                      \
	class ClassName : public ::korvix::CEventOf<Id, __VA_ARGS__> \
	{                                                         \
	public:                                                   \
		using CEventOf::CEventOf;                             \
	};

} // namespace korvix
