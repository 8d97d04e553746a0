#pragma once

#include "engine/content/CContent.h"
#include "engine/core/CSmartPointer.h"
#include "engine/properties/IPropertyData.h"

namespace korvix {

class CContentManager;

// Base of the kinds that hold a content object (atlas texture, font, sound).
// The text form is the content's name, relative to the content manager's
// current folder; reading a text loads the content by that name.
//
// The content classes themselves are only declared to this module: values
// hold them as CContent, and the typed getters of the kinds cast in the
// caller, who has the class's definition.
class CPropertyDataContent : public IPropertyData
{
public:
	// Lent; null for none.
	CContent* getContent() const { return Content.get(); }
	// Borrowed; null for none.
	CContentManager* getContentManager() const { return Manager; }
	// Holds the object and takes its content manager (the owner in its
	// ContentId). Null clears the value and keeps the manager, so a name that
	// failed to load can be read again later.
	void setContent(CContent* content);

	std::string toString() const override;
	// Nothing without a content manager or for empty text; a name that does
	// not load clears the value.
	void fromString(const std::string& text) override;
	// The same content object, not equal contents.
	bool equals(const IPropertyData* other) const override;
	// The content and manager of a value of the same kind.
	bool assign(const IPropertyData* source) override;

protected:
	CPropertyDataContent(CContent* content, CContentManager* manager);

	virtual ContentTypeCode getContentType() const = 0;
	// The target's content once t reaches 1, this one's before; false when the
	// output (of the same kind) already holds it.
	bool interpolateAtEnd(const IPropertyData* target, IPropertyData* output, float t) const;
	// The only roads to the content manager: the content with a reference
	// for the caller (null when there is no manager or it fails), and a name
	// relative to the manager's folder.
	virtual CContent* loadContent(const std::string& path, bool useFolder) const;
	virtual std::string relativeName(const std::string& name) const;

	CSmartPointer<CContent> Content;
	CContentManager* Manager;
};

} // namespace korvix
