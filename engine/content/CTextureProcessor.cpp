/*
 * Makes driver textures from image content and replaces them when the video driver is made again.
 * Loading asks the content manager for the image of the same file and turns it into a texture on
 * the current device. Cached objects stay in the cache through a driver change: the destroyed
 * event empties them, and the created event fills the same objects again from their stored image
 * file names.
 */
#include "engine/content/CTextureProcessor.h"

#include "engine/content/CContentManager.h"
#include "engine/content/TextureContent.h"
#include "engine/core/CLogger.h"
#include "engine/core/SystemEvents.h"

namespace korvix {

CTextureProcessor::CTextureProcessor(video::CVideoDevice* device) : CDeviceContentProcessor(device) {}

ImageContent* CTextureProcessor::getImage(CContentManager* manager, irr::io::IReadFile* file)
{
	if (!manager || !file)
		return nullptr;
	CContent* content = manager->getContent(ECT_IMAGE, file);
	auto* image = dynamic_cast<ImageContent*>(content);
	// Content of the wrong type still came with a reference, which has to be given back before
	// null is returned.
	if (!image && content)
		content->drop();
	return image;
}

ImageContent* CTextureProcessor::getImage(CContentManager* manager, const std::string& path)
{
	if (!manager)
		return nullptr;
	CContent* content = manager->getContent(ECT_IMAGE, path, false);
	auto* image = dynamic_cast<ImageContent*>(content);
	if (!image && content)
		content->drop();
	return image;
}

CContent* CTextureProcessor::load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id)
{
	video::CVideoDevice* device = getVideoDevice();
	if (!device || !file)
		return nullptr;
	auto image = CSmartPointer<ImageContent>::adopt(getImage(manager, file));
	if (!image)
		return nullptr;
	const std::string name = file->getFileName().c_str();
	irr::video::ITexture* texture = device->createTexture(image->getImage(), name);
	if (!texture)
		return nullptr;
	// The content takes its own reference to the texture, so the one from createTexture is dropped
	// afterwards.
	auto* content = new TextureContent(id, name, device, texture, image->getImage());
	texture->drop();
	getLogger()->logWithSource("Loaded texture", name.c_str(), ELL_INFORMATION);
	return content;
}

void CTextureProcessor::handleAll(CEvent* event, ContentMap& cache)
{
	if (!event)
		return;
	const int type = event->getTypeId();
	if (type == CEventSystemDeviceVideoDriverDestroyed::TypeId) {
		for (auto& entry : cache)
			if (auto* texture = dynamic_cast<TextureContent*>(entry.second))
				texture->setTexture(nullptr, nullptr, nullptr);
	} else if (type == CEventSystemDeviceVideoDriverCreated::TypeId) {
		// The base class must have taken the new device before this runs; with a null device each
		// entry is skipped and stays empty.
		video::CVideoDevice* device = getVideoDevice();
		for (auto& entry : cache) {
			auto* content = dynamic_cast<TextureContent*>(entry.second);
			if (!content || !device)
				continue;
			auto image = CSmartPointer<ImageContent>::adopt(
				getImage(content->getContentId().getOwner(), content->getImageFileName()));
			// An image that fails leaves its own entry without a texture and does not stop the
			// rest.
			if (!image)
				continue;
			irr::video::ITexture* texture = device->createTexture(image->getImage(), content->getImageFileName());
			if (!texture)
				continue;
			content->setTexture(device, texture, image->getImage());
			texture->drop();
		}
	}
}

} // namespace korvix
