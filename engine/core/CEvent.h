#pragma once

#include "engine/core/CRefCounted.h"

#include <cstdint>

namespace korvix {

// Category bits: a listener skips every event whose category its mask misses.
enum EEventCategory : uint32_t
{
	EEC_DEVICE = 1,
	EEC_FLOW = 2,
	EEC_KEYBOARD = 4,
	EEC_MOUSE = 8,
	EEC_SCENE = 32,
	EEC_SOUND = 64,
	EEC_GAME = 4096
};

// Root of every event class. The type id and the ancestry test stand in for
// run-time type information. A sender creates the event, routes it and drops
// it; a receiver that keeps it grabs it.
class CEvent : public CRefCounted
{
public:
	static constexpr int TypeId = 0;

	virtual const wchar_t* getTypeName() const { return L"#thisClassName"; }
	virtual int getTypeId() const { return TypeId; }
	virtual bool isKindOf(int typeId) const { return typeId == TypeId; }

	uint32_t getCategory() const { return Category; }

protected:
	uint32_t Category = 0;
};

// Declares the type id and the ancestry test of an event class.
#define KORVIX_EVENT_TYPE(ClassName, Id, BaseClass)                               \
public:                                                                           \
	static constexpr int TypeId = Id;                                             \
	int getTypeId() const override { return TypeId; }                             \
	bool isKindOf(int typeId) const override                                      \
	{                                                                             \
		return typeId == TypeId || BaseClass::isKindOf(typeId);                   \
	}

} // namespace korvix
