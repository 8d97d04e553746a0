/*
 * Turns a content name into a number of the ContentId registry on construction, and back on
 * request.
 */
#include "engine/core/ContentId.h"

#include "engine/core/CNameRegistry.h"

namespace korvix {

ContentId::ContentId(CContentManager* owner, const std::string& name)
	: Owner(owner), Name(getContentIdRegistry()->intern(name))
{
}

const std::string& ContentId::getName() const { return getContentIdRegistry()->lookup(Name); }

} // namespace korvix
