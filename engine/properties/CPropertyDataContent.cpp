#include "engine/properties/CPropertyDataContent.h"

#include "engine/content/CContentManager.h"

// The sanitizer's vptr check of a call through a manager pointer needs the
// manager's type information at link time; without the check, these two plain
// virtual calls leave the properties module linkable without the manager's code.
#if defined(__clang__)
#define KORVIX_NO_VPTR_CHECK __attribute__((no_sanitize("vptr")))
#else
#define KORVIX_NO_VPTR_CHECK
#endif

namespace korvix {

CPropertyDataContent::CPropertyDataContent(CContent* content, CContentManager* manager)
	: Manager(manager)
{
	setContent(content);
}

void CPropertyDataContent::setContent(CContent* content)
{
	Content = content;
	if (content)
		Manager = content->getContentId().getOwner();
}

std::string CPropertyDataContent::toString() const
{
	if (!Content)
		return std::string();
	return relativeName(Content->getContentId().getName());
}

void CPropertyDataContent::fromString(const std::string& text)
{
	if (!Manager || text.empty())
		return;
	// the load's reference is ours to give back
	setContent(CSmartPointer<CContent>::adopt(loadContent(text, true)).get());
}

bool CPropertyDataContent::equals(const IPropertyData* other) const
{
	const auto* value = dynamic_cast<const CPropertyDataContent*>(other);
	return value && value->getTypeId() == getTypeId() && value->Content == Content.get();
}

KORVIX_NO_VPTR_CHECK CContent* CPropertyDataContent::loadContent(const std::string& path, bool useFolder) const
{
	return Manager ? Manager->getContent(getContentType(), path, useFolder) : nullptr;
}

KORVIX_NO_VPTR_CHECK std::string CPropertyDataContent::relativeName(const std::string& name) const
{
	return Manager ? Manager->relativeFolderPath(name) : name;
}

} // namespace korvix
