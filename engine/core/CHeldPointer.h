#pragma once

#include "engine/core/CSmartPointer.h"

#include <IReferenceCounted.h>

namespace korvix {

// A typed pointer to an object that is only declared here, holding one
// reference to it: an event that is kept or queued keeps what it names alive.
template <class T>
class CHeldPointer
{
public:
	CHeldPointer() = default;
	// U is complete where the event is made.
	template <class U>
	explicit CHeldPointer(U* object) : Object(object), Reference(object)
	{
	}
	T* get() const { return Object; }

private:
	T* Object = nullptr;
	CSmartPointer<irr::IReferenceCounted> Reference;
};

} // namespace korvix
