/*
 * Makes an atlas texture that covers a whole image: it asks the content manager for the texture of
 * the same file and wraps it, giving null when no texture comes back or its image is empty.
 */
#include "engine/nodes/CAtlasTextureProcessor.h"

#include "engine/content/CContentManager.h"
#include "engine/content/TextureContent.h"
#include "engine/core/CLogger.h"
#include "engine/nodes/AtlasTexture.h"

namespace korvix {

CAtlasTextureProcessor::CAtlasTextureProcessor(video::CVideoDevice* device) : CDeviceContentProcessor(device) {}

CContent* CAtlasTextureProcessor::load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id)
{
	if (!manager || !file)
		return nullptr;
	CContent* loaded = manager->getContent(ECT_TEXTURE, file);
	auto texture = CSmartPointer<TextureContent>(dynamic_cast<TextureContent*>(loaded));
	// getContent handed over a reference and the smart pointer took its own, so this one is given
	// back; that must come after the pointer is made, or the texture could be freed before use.
	if (loaded)
		loaded->drop();
	if (!texture)
		return nullptr;
	const std::string name = file->getFileName().c_str();
	const irr::core::dimension2d<irr::u32>& image = texture->getImageSize();
	if (image.Width == 0 || image.Height == 0) {
		getLogger()->logWithSource("Atlas texture of an empty image not made", name.c_str(), ELL_WARNING);
		return nullptr;
	}
	// uvs are fractions of the image: the whole image whatever size the driver
	// gave the texture
	auto* atlasTexture = new AtlasTexture(id, texture.get(), irr::core::rectf(0.f, 0.f, 1.f, 1.f),
		irr::core::vector2df(0.f, 0.f), irr::core::vector2df(0.f, 0.f));
	getLogger()->logWithSource("Loaded atlas texture", name.c_str(), ELL_INFORMATION);
	return atlasTexture;
}

} // namespace korvix
