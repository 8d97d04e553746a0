#pragma once

#include "engine/content/CContent.h"
#include "engine/core/CSmartPointer.h"
#include "engine/video/CVideoDevice.h"

#include <IImage.h>
#include <ITexture.h>
#include <cstdint>
#include <string>
#include <vector>

namespace korvix {

// A driver texture made from an image file ("itex", shared). Besides the
// texture it keeps what a 1.8 texture does not: the size of the image it was
// made from and, for pixel hit tests, which pixels are opaque. Nodes hold this
// object and read the texture when they draw, so a new device only replaces
// the texture here.
class TextureContent : public CContent
{
public:
	// Takes a reference to the texture (which may be null) made by the device
	// from the image (borrowed, read for the sizes and the alpha mask).
	TextureContent(const ContentId& id, const std::string& imageFileName, video::CVideoDevice* device,
		irr::video::ITexture* texture, irr::video::IImage* image);
	~TextureContent() override;

	ContentTypeCode getTypeCode() const override { return ECT_TEXTURE; }

	// Releases the held texture (out of its driver's cache too) and keeps the
	// new one, made by device from image; null clears it and keeps the sizes.
	void setTexture(video::CVideoDevice* device, irr::video::ITexture* texture, irr::video::IImage* image);

	// Borrowed; null while there is no driver.
	irr::video::ITexture* getTexture() const { return Texture; }
	const std::string& getImageFileName() const { return ImageFileName; }
	// The size of the decoded image.
	const irr::core::dimension2d<irr::u32>& getImageSize() const { return ImageSize; }
	// The texture's own size, which a driver may pad; the image's size where
	// the driver reports none (the null driver's textures are 0 x 0).
	const irr::core::dimension2d<irr::u32>& getTextureSize() const { return TextureSize; }
	// True when the pixel at texture coordinates (x, y) has an alpha above 20;
	// false outside the picture.
	bool isOpaqueAt(int32_t x, int32_t y) const;
	// The same for a pixel of the image (uvs times the image size).
	bool isImagePixelOpaque(int32_t x, int32_t y) const;

private:
	void releaseTexture();
	void takeImage(irr::video::IImage* image);

	CSmartPointer<video::CVideoDevice> Device;
	irr::video::ITexture* Texture = nullptr;
	std::string ImageFileName;
	irr::core::dimension2d<irr::u32> ImageSize;
	irr::core::dimension2d<irr::u32> TextureSize;
	// one bit per image pixel, rows packed one after the other
	std::vector<uint64_t> AlphaMask;
};

} // namespace korvix
