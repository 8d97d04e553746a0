#pragma once

#include "engine/content/CContent.h"
#include "engine/core/CSmartPointer.h"

#include <IImage.h>

namespace korvix {

// An image as content ("imag"): an Irrlicht image with a content identity.
class ImageContent : public CContent
{
public:
	// Holds a reference to the image, which must not be null.
	ImageContent(const ContentId& id, irr::video::IImage* image);

	// New images, with the reference for the caller; null when none can be made.
	static ImageContent* create(const ContentId& id, irr::video::ECOLOR_FORMAT format,
		const irr::core::dimension2d<irr::u32>& size);
	// With keepPointer the image uses data itself (freed with delete[] when
	// deleteMemory is set); otherwise it copies pitch x height bytes of it.
	static ImageContent* createFromData(const ContentId& id, irr::video::ECOLOR_FORMAT format,
		const irr::core::dimension2d<irr::u32>& size, void* data, bool keepPointer, bool deleteMemory);
	// A copy of other converted to the format.
	static ImageContent* createConverted(const ContentId& id, irr::video::ECOLOR_FORMAT format,
		irr::video::IImage* other);

	ContentTypeCode getTypeCode() const override { return ECT_IMAGE; }
	irr::video::IImage* getImage() const { return Image.get(); }

private:
	CSmartPointer<irr::video::IImage> Image;
};

} // namespace korvix
