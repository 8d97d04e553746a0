/*
 * Maps characters to glyph indices and adds up glyph boxes, spacing and kerning to measure texts.
 * A load starts with clear, fills the font through addTexture, addGlyph and setKerning, and ends
 * with chooseDefaultGlyph and updateLineHeight, whose results the measuring methods use. Glyphs
 * refer to textures by index, so the order of the textures must not change.
 */
#include "engine/nodes/BaseFont.h"

#include "engine/core/CLogger.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/PropertyTable.h"

#include <algorithm>
#include <string>

namespace korvix {

BaseFont::BaseFont(const ContentId& id) : CContent(id) { Flags = ECF_SHARED; }

BaseFont::~BaseFont() { clear(); }

KORVIX_PROPERTY_FILE_TABLE_FROM(BaseFont, rootPropertyFileTable<BaseFont>(),
	table.push_back({"GlobalKerning",
		[](const BaseFont& font) {
			// Each component is compared exactly, so even a tiny spacing is saved.
			const irr::core::vector2df& kerning = font.GlobalKerning;
			return valueIf(kerning.X != 0.f || kerning.Y != 0.f, kerning);
		},
		[](BaseFont& font, const IPropertyData* value) { font.GlobalKerning = propertyToVector2d(value); }});
	table.push_back({"OriginalSize", [](const BaseFont& font) { return unlessEqual(font.OriginalSize, DefaultOriginalSize); },
		[](BaseFont& font, const IPropertyData* value) { font.setOriginalSize(propertyToFloat(value)); }}))

void BaseFont::saveProperties(CPropertyContainer& container) const
{
	savePropertyRows(classPropertyFileTable(), *this, container);
}

void BaseFont::loadProperties(const CPropertyContainer& container)
{
	loadPropertyRows(classPropertyFileTable(), *this, container);
}

void BaseFont::setOriginalSize(float size)
{
	OriginalSize = size;
	// The size is already stored at this point; the negated test reports NaN as well.
	if (!(size > 0.f)) {
		const std::string text = "Font OriginalSize " + std::to_string(size) + " is not above 0; texts draw unscaled";
		getLogger()->logWithSource(text.c_str(), Id.getName().c_str(), ELL_WARNING);
	}
}

int32_t BaseFont::getGlyphIndex(wchar_t character) const
{
	const auto found = Characters.find(character);
	return found == Characters.end() ? DefaultGlyph : found->second;
}

const Glyph* BaseFont::getGlyph(wchar_t character) const
{
	const int32_t index = getGlyphIndex(character);
	// a font without glyphs has a default glyph that names none
	if (index < 0 || static_cast<size_t>(index) >= Glyphs.size())
		return nullptr;
	return &Glyphs[static_cast<size_t>(index)];
}

int32_t BaseFont::getKerning(wchar_t first, wchar_t second) const
{
	const auto found = KerningPairs.find({first, second});
	return found == KerningPairs.end() ? 0 : found->second;
}

irr::core::vector2df BaseFont::getCharDimension(wchar_t character, bool glyphOnly) const
{
	const Glyph* glyph = getGlyph(character);
	if (!glyph)
		return irr::core::vector2df(glyphOnly ? 0.f : GlobalKerning.X, 0.f);
	irr::core::vector2df size(glyph->Width, glyph->Height);
	// A glyph 10 wide with 1 before it, 2 after it and a spacing of 1 takes 14 in a line.
	if (!glyphOnly)
		size.X += glyph->After.X + glyph->Offset.X + GlobalKerning.X;
	return size;
}

irr::core::vector2df BaseFont::getTextDimension(const std::wstring& text, const irr::core::vector2df& extraKerning) const
{
	// Two glyphs taking 10 and 12 with spacing 1 and pair kerning -2 sum to 10 + 1 - 2 + 12 + 1 =
	// 22; endLine removes the last spacing, which leaves 21. An empty text is 0 wide and one line
	// high.
	const float spacingX = GlobalKerning.X + extraKerning.X;
	const float spacingY = GlobalKerning.Y + extraKerning.Y;
	float width = 0.f;
	float height = LineHeight;
	float lineSum = 0.f;
	size_t lineCharacters = 0;
	const auto endLine = [&] {
		// Spacing was added after each character, so the last one is taken back; an empty line has
		// none to give.
		if (lineCharacters > 0)
			lineSum -= spacingX;
		if (lineSum > width)
			width = lineSum;
		lineSum = 0.f;
		lineCharacters = 0;
	};
	for (size_t i = 0; i < text.size() && text[i] != L'\0'; ++i) {
		const wchar_t c = text[i];
		if (c == L'\r' || c == L'\n') {
			// A carriage return with a line feed is one break, not two.
			if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
				++i;
			// A break at the very end still adds a line to the height.
			height += LineHeight + spacingY;
			endLine();
			continue;
		}
		if (const Glyph* glyph = getGlyph(c))
			lineSum = lineSum + glyph->Offset.X + glyph->Width + glyph->After.X;
		lineSum += spacingX;
		if (i + 1 < text.size() && text[i + 1] != L'\0')
			lineSum += static_cast<float>(getKerning(c, text[i + 1]));
		++lineCharacters;
	}
	endLine();
	return irr::core::vector2df(width, height);
}

void BaseFont::clear()
{
	// GlobalKerning and OriginalSize are settings, not glyph data, and stay as they are.
	Textures.clear();
	Glyphs.clear();
	Characters.clear();
	KerningPairs.clear();
	DefaultGlyph = 0;
	LineHeight = 0.f;
}

void BaseFont::updateLineHeight()
{
	// Starting from 0 lets the height shrink after a reload and gives 0 for a font without glyphs.
	LineHeight = 0.f;
	for (const Glyph& glyph : Glyphs)
		LineHeight = std::max(LineHeight, glyph.Height + glyph.Offset.Y + glyph.After.Y);
}

TextureContent* BaseFont::getGlyphTexture(const Glyph& glyph) const
{
	// The sign is tested first, because a negative index cast to size_t would become a huge one.
	if (glyph.TextureIndex < 0 || static_cast<size_t>(glyph.TextureIndex) >= Textures.size())
		return nullptr;
	const AtlasTexture* texture = Textures[static_cast<size_t>(glyph.TextureIndex)].get();
	return texture ? texture->getTextureContent() : nullptr;
}

void BaseFont::addTexture(AtlasTexture* texture) { Textures.emplace_back(texture); }

void BaseFont::addGlyph(wchar_t character, const Glyph& glyph)
{
	// emplace keeps the first entry of a character. The index is taken before the push, so it
	// names the glyph about to be added; a duplicate is still stored and counts towards the line
	// height.
	Characters.emplace(character, static_cast<int32_t>(Glyphs.size()));
	Glyphs.push_back(glyph);
}

void BaseFont::setKerning(wchar_t first, wchar_t second, int32_t amount) { KerningPairs[{first, second}] = amount; }

void BaseFont::chooseDefaultGlyph()
{
	const auto space = Characters.find(L' ');
	DefaultGlyph = space == Characters.end() ? 0 : space->second;
}

} // namespace korvix
