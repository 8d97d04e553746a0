/*
 * Shared behaviour of values that refer to a loaded content object. Text is turned into an object
 * through loadContent() and back through relativeName(), both of which need Manager to do their
 * work. setContent() keeps Manager in step with the object held, so the other methods change
 * Content through it.
 */
#include "engine/properties/CPropertyDataContent.h"

#include "engine/content/CContentManager.h"

namespace korvix {

CPropertyDataContent::CPropertyDataContent(CContent* content, CContentManager* manager)
	: Manager(manager)
{
	setContent(content);
}

void CPropertyDataContent::setContent(CContent* content)
{
	Content = content;
	// Null skips this, leaving the manager from before for a later fromString().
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

bool CPropertyDataContent::assign(const IPropertyData* source)
{
	const auto* other = dynamic_cast<const CPropertyDataContent*>(source);
	// The cast also accepts other content kinds, such as a sound given to a font; the type id
	// rules them out.
	if (!other || other->getTypeId() != getTypeId())
		return false;
	// as the kind's constructor takes them
	Manager = other->Manager;
	// With an object, its own owner replaces the manager just copied; with null, the copied one
	// stays.
	setContent(other->Content.get());
	return true;
}

bool CPropertyDataContent::equals(const IPropertyData* other) const
{
	const auto* value = dynamic_cast<const CPropertyDataContent*>(other);
	return value && value->getTypeId() == getTypeId() && value->Content == Content.get();
}

CContent* CPropertyDataContent::loadContent(const std::string& path, bool useFolder) const
{
	return Manager ? Manager->getContent(getContentType(), path, useFolder) : nullptr;
}

std::string CPropertyDataContent::relativeName(const std::string& name) const
{
	return Manager ? Manager->relativeFolderPath(name) : name;
}

bool CPropertyDataContent::interpolateAtEnd(const IPropertyData* target, IPropertyData* output, float t) const
{
	const auto* to = dynamic_cast<const CPropertyDataContent*>(target);
	auto* out = dynamic_cast<CPropertyDataContent*>(output);
	if (!to || !out || to->getTypeId() != getTypeId() || out->getTypeId() != getTypeId())
		return false;
	// At t 0.99 this is still the value's own object, at 1 the target's, which may be null.
	CContent* chosen = t >= 1.f ? to->getContent() : getContent();
	if (out->getContent() == chosen)
		return false;
	out->setContent(chosen);
	return true;
}

} // namespace korvix
