#pragma once

#include "engine/content/CContent.h"
#include "engine/content/TextureContent.h"
#include "engine/core/CSmartPointer.h"

#include <SColor.h>
#include <optional>
#include <rect.h>
#include <string>
#include <vector2d.h>

namespace korvix {

// A named picture on one driver texture ("atex", shared): a rectangle in
// texture coordinates, placed inside a larger frame by an offset before it
// and a margin after it. Its name splits into prefix, frame number and
// suffix, so numbered frames of one animation find each other.
class AtlasTexture : public CContent
{
public:
	// Takes a reference to the texture content (null allowed).
	AtlasTexture(const ContentId& id, TextureContent* texture, const irr::core::rectf& uvRect,
		const irr::core::vector2df& offset, const irr::core::vector2df& margin);
	~AtlasTexture() override;

	ContentTypeCode getTypeCode() const override { return ECT_ATLAS_TEXTURE; }

	// Lent; null when the atlas texture was made without one.
	TextureContent* getTextureContent() const { return Texture.get(); }
	// Left, top, right, bottom, 0 to 1 across the image the texture was made from.
	const irr::core::rectf& getUVRect() const { return UVRect; }
	// Pixels before the picture inside its frame (x from the left, y from the top).
	const irr::core::vector2df& getOffset() const { return Offset; }
	// Pixels after the picture inside its frame (x to the right, y below).
	const irr::core::vector2df& getMargin() const { return Margin; }
	// The picture's size in pixels of the image; 0 x 0 without a texture.
	irr::core::vector2df getPictureSize() const;

	const std::string& getNamePrefix() const { return Prefix; }
	const std::string& getNameSuffix() const { return Suffix; }
	// -1 when the name carries no frame number.
	int32_t getFrameNumber() const { return Frame; }

private:
	CSmartPointer<TextureContent> Texture;
	irr::core::rectf UVRect;
	irr::core::vector2df Offset;
	irr::core::vector2df Margin;
	std::string Prefix;
	std::string Suffix;
	int32_t Frame = -1;
};

// The render entry order of a node that draws the texture with the tint: the
// name of the texture content, so that entries of one depth and one texture
// come together. None without a texture content, or with a clear tint. An
// atlas texture keeps its content: only another texture changes this.
std::optional<uint32_t> atlasEntryOrder(const AtlasTexture* texture, irr::video::SColor tint);

} // namespace korvix
