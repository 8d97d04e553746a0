/*
 * Fills the font in one pass over the XML, sending each known element to its read method whatever
 * its depth and passing over other elements. Glyphs name textures by their place in the file, so
 * every Texture element must take up one entry.
 */
#include "engine/nodes/BitmapFont.h"

#include "engine/content/CContentManager.h"
#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/PropertyText.h"

namespace korvix {

namespace {

irr::core::vector2df readVector(const std::wstring& text)
{
	float values[2];
	parsePropertyFloatList(text, values, 2);
	return irr::core::vector2df(values[0], values[1]);
}

} // namespace

bool BitmapFont::load(io::IXMLReader* reader, int32_t)
{
	// Clearing comes first, so a second load does not mix two fonts; a null reader leaves an empty
	// font and still answers true.
	clear();
	if (reader) {
		while (reader->read()) {
			if (reader->getNodeType() != io::EXML_ELEMENT)
				continue;
			const std::wstring& name = reader->getNodeName();
			if (name == L"Properties")
				readProperties(reader);
			else if (name == L"Texture")
				readTexture(reader);
			else if (name == L"c")
				readGlyph(reader);
			else if (name == L"k")
				readKerning(reader);
		}
	}
	// Both steps look at the complete set of glyphs, so they wait for the end of the document.
	chooseDefaultGlyph();
	updateLineHeight();
	return true;
}

void BitmapFont::readProperties(io::IXMLReader* reader)
{
	auto container = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer(Id.getOwner()));
	container->readXml(reader);
	loadProperties(*container);
}

void BitmapFont::readTexture(io::IXMLReader* reader)
{
	const std::string fileName = toUtf8(reader->getAttributeValue(L"Filename"));
	CContentManager* manager = Id.getOwner();
	AtlasTexture* texture = manager ? manager->loadAtlasTexture(fileName, true) : nullptr;
	if (!texture)
		getLogger()->logWithSource(("Font texture " + fileName + " does not load").c_str(), Id.getName().c_str(),
			ELL_WARNING);
	// a failed texture keeps its place, so later indices stay right
	addTexture(texture);
	// The font's list holds its own reference, so the one that came from the load is given back.
	if (texture)
		texture->drop();
}

void BitmapFont::readGlyph(io::IXMLReader* reader)
{
	const std::wstring& character = reader->getAttributeValue(L"c");
	float rect[4];
	parsePropertyFloatList(reader->getAttributeValue(L"r"), rect, 4);
	Glyph glyph;
	glyph.Left = rect[0];
	glyph.Top = rect[1];
	glyph.Right = rect[2];
	glyph.Bottom = rect[3];
	glyph.Offset = readVector(reader->getAttributeValue(L"b"));
	glyph.After = readVector(reader->getAttributeValue(L"a"));
	glyph.TextureIndex = reader->getAttributeValueAsInt(L"i", 0);
	// Width and height are derived from the edges: "2,3,12,19" gives 10 by 16.
	glyph.Width = glyph.Right - glyph.Left;
	glyph.Height = glyph.Bottom - glyph.Top;
	// Only the first wchar_t counts; a missing or empty attribute files the glyph under the null
	// character.
	addGlyph(character.empty() ? L'\0' : character[0], glyph);
}

void BitmapFont::readKerning(io::IXMLReader* reader)
{
	const std::wstring& pair = reader->getAttributeValue(L"c");
	// A pair is exactly two wchar_t, first then second; an entry of another length is ignored.
	if (pair.size() != 2)
		return;
	setKerning(pair[0], pair[1], reader->getAttributeValueAsInt(L"k", 0));
}

} // namespace korvix
