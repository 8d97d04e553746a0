#pragma once

#include "engine/properties/CPropertyDataContent.h"

namespace korvix {

class BaseFont;

// A font content object ("font").
class CPropertyDataFont : public CPropertyDataContent
{
public:
	// Takes a reference to the content; its owner, when there is one, is
	// the content manager, else the one given.
	explicit CPropertyDataFont(CContent* content = nullptr, CContentManager* manager = nullptr)
		: CPropertyDataContent(content, manager)
	{
	}

	const std::wstring& getKeyword() const override;
	const std::wstring& getClassName() const override;
	int getTypeId() const override { return EPT_FONT; }
	IPropertyData* clone() const override { return new CPropertyDataFont(Content.get(), Manager); }
	// The target's content once t reaches 1; false when the output already holds it.
	bool interpolate(const IPropertyData* target, IPropertyData* output, float t, int extra = 0) const override;

	// Lent; null when the value holds none. BaseFont is only declared here
	// (it lives in the node library): the cast is made by the caller.
	template <class T = BaseFont>
	T* getFont() const
	{
		return dynamic_cast<T*>(getContent());
	}

protected:
	ContentTypeCode getContentType() const override { return ECT_FONT; }
};

} // namespace korvix
