#pragma once

#include "engine/nodes/BaseFont.h"

namespace korvix {

// A font read from a ".kfnt" file: "Properties", "Texture" (atlas textures,
// relative to the font file), "c" (glyphs) and "k" (kerning pairs), at any
// depth and in any order.
class BitmapFont : public BaseFont
{
public:
	explicit BitmapFont(const ContentId& id) : BaseFont(id) {}

	// Reads up to the end of the document while the content manager has the
	// font file's folder on its stack. Always true.
	bool load(io::IXMLReader* reader, int32_t unused = 0) override;
	// Fonts are not written.
	bool save(io::IXMLWriter*, int32_t = 0) const override { return false; }

private:
	void readProperties(io::IXMLReader* reader);
	void readTexture(io::IXMLReader* reader);
	void readGlyph(io::IXMLReader* reader);
	void readKerning(io::IXMLReader* reader);
};

} // namespace korvix
