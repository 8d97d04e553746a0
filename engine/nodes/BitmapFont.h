#pragma once

#include "engine/nodes/BaseFont.h"

namespace korvix {

// A font read from a ".kfnt" file: "Properties", "Texture" (atlas textures,
// relative to the font file), "c" (glyphs) and "k" (kerning pairs), at any
// depth and in any order:
//   <Font Type="Bitmap">
//     <Properties><float Name="OriginalSize" Value="14"/>
//       <vector2d Name="GlobalKerning" Value="0;0"/></Properties>
//     <Texture Filename="font.png"/>               texture 0
//     <c c="A" r="0,0,8,10" b="1,2" a="1,0" i="0"/>  rectangle, offset, room after, texture
//     <k c="AV" k="-1"/>                           the pair's extra room
//   </Font>
// A UTF-8 file needs its byte-order mark to hold characters beyond ASCII.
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
