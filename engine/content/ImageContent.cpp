/*
 * Makes images through the registry's factory driver and wraps them as shared content. Each
 * creator refuses bad input first; a converted image starts as a new one of the same size, into
 * which the source is copied.
 */
#include "engine/content/ImageContent.h"

#include "engine/content/CImageRegistry.h"

#include <IVideoDriver.h>

namespace korvix {

namespace {

ImageContent* wrap(const ContentId& id, irr::video::IImage* image)
{
	if (!image)
		return nullptr;
	auto* content = new ImageContent(id, image);
	// The content holds its own reference by now, so the one that came with the new image is given
	// up.
	image->drop();
	return content;
}

} // namespace

// images are handed out shared, like the textures made from them
ImageContent::ImageContent(const ContentId& id, irr::video::IImage* image) : CContent(id), Image(image)
{
	Flags = ECF_SHARED;
}

ImageContent* ImageContent::create(
	const ContentId& id, irr::video::ECOLOR_FORMAT format, const irr::core::dimension2d<irr::u32>& size)
{
	if (!isImageSizeAllowed(size.Width, size.Height))
		return nullptr;
	return wrap(id, getImageRegistry()->getImageFactory()->createImage(format, size));
}

ImageContent* ImageContent::createFromData(const ContentId& id, irr::video::ECOLOR_FORMAT format,
	const irr::core::dimension2d<irr::u32>& size, void* data, bool keepPointer, bool deleteMemory)
{
	// A refusal here leaves data untouched, even with deleteMemory set, so the caller still has to
	// free it.
	if (!data || !isImageSizeAllowed(size.Width, size.Height))
		return nullptr;
	return wrap(id, getImageRegistry()->getImageFactory()->createImageFromData(format, size, data, keepPointer,
		deleteMemory));
}

ImageContent* ImageContent::createConverted(const ContentId& id, irr::video::ECOLOR_FORMAT format,
	irr::video::IImage* other)
{
	if (!other)
		return nullptr;
	ImageContent* content = create(id, format, other->getDimension());
	if (content)
		other->copyTo(content->getImage());
	return content;
}

} // namespace korvix
