/*
 * Holds a picture cut out of a texture and derives the values that drawing it needs. The name is
 * split once at construction and its parts are stored; picture size and entry order are worked out
 * from the texture content at each call, and both have an answer for a missing one.
 */
#include "engine/nodes/AtlasTexture.h"

#include "engine/properties/AtlasFrameName.h"

namespace korvix {

AtlasTexture::AtlasTexture(const ContentId& id, TextureContent* texture, const irr::core::rectf& uvRect,
	const irr::core::vector2df& offset, const irr::core::vector2df& margin)
	: CContent(id), Texture(texture), UVRect(uvRect), Offset(offset), Margin(margin)
{
	Flags = ECF_SHARED;
	const SAtlasFrameName name = splitAtlasFrameName(id.getName());
	Prefix = name.Prefix;
	Suffix = name.Suffix;
	Frame = name.Frame;
}

AtlasTexture::~AtlasTexture() = default;

irr::core::vector2df AtlasTexture::getPictureSize() const
{
	if (!Texture)
		return irr::core::vector2df(0.f, 0.f);
	// uvs are fractions of the image, whatever size the driver made the texture
	const irr::core::dimension2d<irr::u32>& image = Texture->getImageSize();
	// An image 256 wide with u from 0.25 to 0.5 gives 64 pixels.
	return irr::core::vector2df((UVRect.LowerRightCorner.X - UVRect.UpperLeftCorner.X) * static_cast<float>(image.Width),
		(UVRect.LowerRightCorner.Y - UVRect.UpperLeftCorner.Y) * static_cast<float>(image.Height));
}

std::optional<uint32_t> atlasEntryOrder(const AtlasTexture* texture, irr::video::SColor tint)
{
	const TextureContent* content = texture ? texture->getTextureContent() : nullptr;
	if (!content || tint.getAlpha() == 0)
		return std::nullopt;
	return static_cast<uint32_t>(content->getContentId().getNameId());
}

} // namespace korvix
