/*
 * Turns an image path into a driver texture by opening, decoding and uploading it, with null as
 * soon as a step fails.
 */
#include "engine/content/TextureFiles.h"

#include "engine/content/CImageRegistry.h"
#include "engine/content/ImageContent.h"
#include "engine/io/IFileSystem.h"
#include "engine/video/CVideoDevice.h"

namespace korvix {

irr::video::ITexture* createTextureFromFile(video::CVideoDevice* device, const std::string& path)
{
	if (!device || !device->getVideoDriver() || !device->getFileSystem())
		return nullptr;
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(device->getFileSystem()->openFile(path));
	if (!file)
		return nullptr;
	// adopt takes over the reference, so the image is dropped on every return.
	auto image = CSmartPointer<ImageContent>::adopt(getImageRegistry()->loadImage(file.get(), ContentId()));
	if (!image)
		return nullptr;
	return device->createTexture(image->getImage(), path);
}

} // namespace korvix
