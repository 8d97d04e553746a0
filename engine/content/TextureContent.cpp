/*
 * Keeps a driver texture together with the image size and a bit mask of its opaque pixels.
 * setTexture is the centre: it swaps the texture, lets takeImage rebuild the mask when an image is
 * given, and then settles the texture size. The two hit tests read only the mask and the sizes, so
 * they still answer after the texture has been cleared.
 */
#include "engine/content/TextureContent.h"

namespace korvix {

namespace {

constexpr irr::u32 OpaqueAlpha = 20;

} // namespace

TextureContent::TextureContent(const ContentId& id, const std::string& imageFileName, video::CVideoDevice* device,
	irr::video::ITexture* texture, irr::video::IImage* image)
	: CContent(id), ImageFileName(imageFileName)
{
	Flags = ECF_SHARED;
	setTexture(device, texture, image);
}

TextureContent::~TextureContent() { releaseTexture(); }

void TextureContent::releaseTexture()
{
	if (!Texture)
		return;
	// the driver's cache would keep the texture for ever
	if (Device)
		Device->releaseTexture(Texture);
	else
		Texture->drop();
	Texture = nullptr;
	Device = nullptr;
}

void TextureContent::setTexture(video::CVideoDevice* device, irr::video::ITexture* texture, irr::video::IImage* image)
{
	if (texture != Texture) {
		// The new texture is grabbed and its device held in keep before the old pair is released,
		// since releaseTexture clears Device and both textures may belong to the same device.
		if (texture)
			texture->grab();
		CSmartPointer<video::CVideoDevice> keep(device);
		releaseTexture();
		Texture = texture;
		Device = keep;
	}
	if (image)
		takeImage(image);
	// With a null texture the sizes are left alone.
	if (Texture) {
		const irr::core::dimension2d<irr::u32> size = Texture->getSize();
		TextureSize = size.Width > 0 && size.Height > 0 ? size : ImageSize;
	}
}

void TextureContent::takeImage(irr::video::IImage* image)
{
	ImageSize = image->getDimension();
	TextureSize = ImageSize;
	const uint64_t pixels = static_cast<uint64_t>(ImageSize.Width) * ImageSize.Height;
	// Rounds up to whole 64-bit words: 100 pixels need 2.
	AlphaMask.assign(static_cast<size_t>((pixels + 63) / 64), 0);
	const bool a8r8g8b8 = image->getColorFormat() == irr::video::ECF_A8R8G8B8;
	// Only this format is read straight from memory, with the alpha in the top byte; others go
	// through getPixel.
	const auto* data = static_cast<const uint8_t*>(a8r8g8b8 ? image->lock() : nullptr);
	const irr::u32 pitch = image->getPitch();
	uint64_t bit = 0;
	for (irr::u32 y = 0; y < ImageSize.Height; ++y) {
		for (irr::u32 x = 0; x < ImageSize.Width; ++x, ++bit) {
			irr::u32 alpha;
			if (data)
				alpha = reinterpret_cast<const irr::u32*>(data + static_cast<size_t>(y) * pitch)[x] >> 24;
			else
				alpha = image->getPixel(x, y).getAlpha();
			// Pixel 70 is bit 6 of word 1.
			if (alpha > OpaqueAlpha)
				AlphaMask[bit / 64] |= uint64_t(1) << (bit % 64);
		}
	}
	if (data)
		image->unlock();
}

bool TextureContent::isImagePixelOpaque(int32_t x, int32_t y) const
{
	if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= ImageSize.Width || static_cast<uint32_t>(y) >= ImageSize.Height)
		return false;
	const uint64_t bit = static_cast<uint64_t>(y) * ImageSize.Width + static_cast<uint64_t>(x);
	return bit / 64 < AlphaMask.size() && ((AlphaMask[bit / 64] >> (bit % 64)) & 1u);
}

bool TextureContent::isOpaqueAt(int32_t x, int32_t y) const
{
	if (x < 0 || y < 0 || TextureSize.Width == 0 || TextureSize.Height == 0 || ImageSize.Width == 0)
		return false;
	// a padded or scaled texture covers the same picture
	const uint64_t imageX = static_cast<uint64_t>(x) * ImageSize.Width / TextureSize.Width;
	const uint64_t imageY = static_cast<uint64_t>(y) * ImageSize.Height / TextureSize.Height;
	if (imageX >= ImageSize.Width || imageY >= ImageSize.Height)
		return false;
	const uint64_t bit = imageY * ImageSize.Width + imageX;
	return (AlphaMask[bit / 64] >> (bit % 64)) & 1u;
}

} // namespace korvix
