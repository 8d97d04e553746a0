#pragma once

#include "engine/content/ContentTypeCode.h"
#include "engine/core/ContentId.h"
#include "engine/core/IEventListener.h"

#include <cstdint>

namespace korvix {

// Flags of a content class, set by its constructor.
enum EContentFlags : uint32_t
{
	// hand out the cached object itself
	ECF_SHARED = 1,
	// never put into the cache: every load gives the caller a new object
	ECF_NEVER_CACHED = 2
};

// Base of everything loaded from a file that may be shared.
class CContent : public IEventListener
{
public:
	explicit CContent(const ContentId& id) : Id(id) {}

	// A copy for a caller, who owns it; null when the class has none.
	virtual CContent* clone() { return nullptr; }
	virtual ContentTypeCode getTypeCode() const = 0;

	uint32_t getContentFlags() const { return Flags; }
	const ContentId& getContentId() const { return Id; }

protected:
	uint32_t Flags = 0;
	ContentId Id;
};

} // namespace korvix
