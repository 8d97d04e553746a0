#pragma once

#include "engine/content/CContent.h"
#include "engine/core/CSmartPointer.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/Glyph.h"
#include "engine/scene/IPropertyIO.h"
#include "engine/scene/PropertyFileTable.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace korvix {

namespace io {
class IXMLReader;
class IXMLWriter;
}

// A font as glyph rectangles on atlas textures ("font", shared): characters
// (by code point) to glyphs, kerning pairs, the extra spacing of the whole
// font and the pixel size its glyphs were drawn at. Measures texts in
// unscaled font pixels.
class BaseFont : public IPropertyIO, public CContent
{
public:
	static constexpr float DefaultOriginalSize = 14.f;

	explicit BaseFont(const ContentId& id);
	~BaseFont() override;

	ContentTypeCode getTypeCode() const override { return ECT_FONT; }

	// "GlobalKerning" and "OriginalSize" where they differ from the defaults.
	using PropertyFileTableType = BasicPropertyFileTable<BaseFont>;
	static const PropertyFileTableType& classPropertyFileTable();
	void saveProperties(CPropertyContainer& container) const final;
	void loadProperties(const CPropertyContainer& container) final;

	// The glyph's (width, height); unless glyphOnly, the width with the room
	// before and after it and the font's spacing: what it takes in a line.
	virtual irr::core::vector2df getCharDimension(wchar_t character, bool glyphOnly) const;
	// Width and height of the text in unscaled font pixels, with the extra
	// spacing (a text node's Kerning) added to the font's.
	virtual irr::core::vector2df getTextDimension(const std::wstring& text,
		const irr::core::vector2df& extraKerning) const;
	virtual bool load(io::IXMLReader* reader, int32_t unused = 0) = 0;
	virtual bool save(io::IXMLWriter* writer, int32_t unused = 0) const = 0;

	// The character's glyph index, or the default glyph's.
	int32_t getGlyphIndex(wchar_t character) const;
	// The character's glyph; null only for a font without glyphs.
	const Glyph* getGlyph(wchar_t character) const;
	// The pair's amount; 0 when the pair is not listed.
	int32_t getKerning(wchar_t first, wchar_t second) const;
	// Drops the textures and empties textures, glyphs, characters and kerning.
	void clear();
	void updateLineHeight();

	const irr::core::vector2df& getGlobalKerning() const { return GlobalKerning; }
	void setGlobalKerning(const irr::core::vector2df& kerning) { GlobalKerning = kerning; }
	float getOriginalSize() const { return OriginalSize; }
	// A size not above 0 is logged; texts then draw unscaled.
	void setOriginalSize(float size);
	float getLineHeight() const { return LineHeight; }
	const std::vector<Glyph>& getGlyphs() const { return Glyphs; }
	// An entry is null where the font's texture did not load.
	const std::vector<CSmartPointer<AtlasTexture>>& getTextures() const { return Textures; }
	// The texture content of the glyph's texture; null when it has none.
	TextureContent* getGlyphTexture(const Glyph& glyph) const;

	// Building blocks of load: the first glyph of a character is the one used,
	// a later kerning pair replaces an earlier one.
	void addTexture(AtlasTexture* texture);
	void addGlyph(wchar_t character, const Glyph& glyph);
	void setKerning(wchar_t first, wchar_t second, int32_t amount);
	// The space's glyph, else glyph 0.
	void chooseDefaultGlyph();

protected:
	irr::core::vector2df GlobalKerning{0.f, 0.f};
	float OriginalSize = DefaultOriginalSize;
	float LineHeight = 0.f;
	std::vector<CSmartPointer<AtlasTexture>> Textures;
	std::vector<Glyph> Glyphs;
	std::map<wchar_t, int32_t> Characters;
	std::map<std::pair<wchar_t, wchar_t>, int32_t> KerningPairs;
	int32_t DefaultGlyph = 0;
};

} // namespace korvix
