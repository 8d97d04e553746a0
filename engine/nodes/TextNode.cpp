/*
 * Lays out a text as one textured quad per visible character and draws the quads through the
 * device's quad batch. A change of text or setting leads to breakLines, which resolves the text
 * and fills Lines, and to rebuildQuads, which turns Lines into quads, materials and character
 * places; breakLines has to come first where both run. The caret queries read those places, and
 * the editing calls change Text and run both steps again. Quads stay in node space, so moving the
 * node needs no new layout: render applies the transform and the tint.
 */
#include "engine/nodes/TextNode.h"

#include "engine/content/CTextDictionary.h"
#include "engine/nodes/NodeMaterials.h"
#include "engine/nodes/NodeProperties.h"
#include "engine/nodes/QuadClipping.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/CPropertyDataFont.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/ISceneHost.h"
#include "engine/video/CVideoDevice.h"

#include <algorithm>
#include <cmath>

namespace korvix {

namespace {

// Rounds halves upwards, also below zero: 2.5 gives 3 and -2.5 gives -2.
float rnd(float value) { return std::floor(value + 0.5f); }

// Unchecked cast, valid because the tables below are declared for TextNode.
TextNode& asText(BaseNode& node) { return static_cast<TextNode&>(node); }
const TextNode& asText(const BaseNode& node) { return static_cast<const TextNode&>(node); }

CSmartPointer<IPropertyData> makeFontPropertyData(BaseFont* font)
{
	return CSmartPointer<IPropertyData>::adopt(new CPropertyDataFont(font));
}

} // namespace

KORVIX_PROPERTY_TABLE(TextNode, BaseNode,
	table.push_back({"Kerning",
		[](BaseNode& node, const IPropertyData* value) { asText(node).setKerning(propertyToVector2d(value)); },
		[](const BaseNode& node) { return makePropertyData(asText(node).Kerning); }});
	table.push_back({"FontSize",
		[](BaseNode& node, const IPropertyData* value) { asText(node).setFontSize(propertyToFloat(value)); },
		[](const BaseNode& node) { return makePropertyData(asText(node).FontSize); }});
	table.push_back({"TextHAlign",
		[](BaseNode& node, const IPropertyData* value) { asText(node).setTextHAlign(propertyToInt(value)); },
		[](const BaseNode& node) { return makePropertyData(asText(node).TextHAlign); }});
	table.push_back({"TextVAlign",
		[](BaseNode& node, const IPropertyData* value) { asText(node).setTextVAlign(propertyToInt(value)); },
		[](const BaseNode& node) { return makePropertyData(asText(node).TextVAlign); }});
	table.push_back({"WordWrap",
		[](BaseNode& node, const IPropertyData* value) { asText(node).setWordWrap(propertyToBool(value)); },
		[](const BaseNode& node) { return makePropertyData(asText(node).WordWrap); }});
	table.push_back({"Text",
		[](BaseNode& node, const IPropertyData* value) { asText(node).setText(propertyToStringW(value)); },
		[](const BaseNode& node) { return makePropertyData(asText(node).Text); }});
	table.push_back({"Font",
		[](BaseNode& node, const IPropertyData* value) { asText(node).setFont(propertyToFont(value)); },
		[](const BaseNode& node) { return makeFontPropertyData(asText(node).Font.get()); }}))

KORVIX_PROPERTY_FILE_TABLE(TextNode, BaseNode,
	table.push_back({"Kerning",
		[](const BaseNode& node) {
			// Kerning is saved as soon as one axis differs from 0.
			const irr::core::vector2df& kerning = asText(node).Kerning;
			return valueIf(kerning.X != 0.f || kerning.Y != 0.f, kerning);
		},
		[](BaseNode& node, const IPropertyData* value) { asText(node).setKerning(propertyToVector2d(value)); }});
	table.push_back({"FontSize", [](const BaseNode& node) { return unlessEqual(asText(node).FontSize, DefaultFontSize); },
		[](BaseNode& node, const IPropertyData* value) { asText(node).setFontSize(propertyToFloat(value)); }});
	table.push_back({"TextHAlign", [](const BaseNode& node) { return unlessEqual(asText(node).TextHAlign, int32_t(EHA_LEFT)); },
		[](BaseNode& node, const IPropertyData* value) { asText(node).setTextHAlign(propertyToInt(value)); }});
	table.push_back({"TextVAlign", [](const BaseNode& node) { return unlessEqual(asText(node).TextVAlign, int32_t(EVA_TOP)); },
		[](BaseNode& node, const IPropertyData* value) { asText(node).setTextVAlign(propertyToInt(value)); }});
	table.push_back({"WordWrap", [](const BaseNode& node) { return unlessEqual(asText(node).WordWrap, false); },
		[](BaseNode& node, const IPropertyData* value) { asText(node).setWordWrap(propertyToBool(value)); }});
	table.push_back({"Font",
		[](const BaseNode& node) {
			// Without a font the result is an empty pointer, not a property that holds a null
			// font.
			BaseFont* font = asText(node).Font.get();
			return font ? makeFontPropertyData(font) : CSmartPointer<IPropertyData>();
		},
		[](BaseNode& node, const IPropertyData* value) { asText(node).setFont(propertyToFont(value)); }});
	table.push_back({"Text", [](const BaseNode& node) { return valueIf(!asText(node).Text.empty(), asText(node).Text); },
		[](BaseNode& node, const IPropertyData* value) { asText(node).setText(propertyToStringW(value)); }}))

TextNode::TextNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: BaseNode(id, nullptr, owner), Lines(1), Material(makeTextMaterial())
{
	// joined only now, so that the parent sees a whole text node
	if (parent)
		parent->addChild(this);
}

TextNode::~TextNode() = default;

TextNode* asTextNode(BaseNode* node) { return nodeCast<TextNode>(node); }

void TextNode::setText(const std::wstring& text)
{
	// Setting the same text again costs no layout, but it also does not look the text up in the
	// dictionary again.
	if (text == Text)
		return;
	Text = text;
	breakLines();
	rebuildQuads();
}

void TextNode::setFont(BaseFont* font)
{
	if (font == Font.get())
		return;
	Font = font;
	rebuildQuads();
}

void TextNode::setFontSize(float size)
{
	FontSize = size;
	breakLines();
	rebuildQuads();
}

void TextNode::setWordWrap(bool wrap)
{
	WordWrap = wrap;
	breakLines();
	rebuildQuads();
}

void TextNode::setKerning(const irr::core::vector2df& kerning)
{
	Kerning = kerning;
	rebuildQuads();
}

void TextNode::setTextHAlign(int32_t align)
{
	TextHAlign = align;
	rebuildQuads();
}

void TextNode::setTextVAlign(int32_t align)
{
	TextVAlign = align;
	rebuildQuads();
}

void TextNode::setTextResolution(bool resolve)
{
	if (resolve == ResolveTexts)
		return;
	ResolveTexts = resolve;
	breakLines();
	rebuildQuads();
}

const std::wstring& TextNode::getLine(uint32_t line) const
{
	// Gives the returned reference something lasting to refer to when the line does not exist.
	static const std::wstring none;
	return line < Lines.size() ? Lines[line].Text : none;
}

// Font pixels to node units: size 24 with a font made at 32 gives 0.75. The negated test also
// sends a NaN original size to the fallback of 1.
float TextNode::getScale() const
{
	if (!Font || !(Font->getOriginalSize() > 0.f))
		return 1.f;
	return FontSize / Font->getOriginalSize();
}

// The distance from one line's top to the next. With scale 0.5, line height 40, font kerning 2 and
// node kerning 4 it is 23. Without a font only the node's own kerning is left, unscaled.
float TextNode::getLineAdvance() const
{
	if (!Font)
		return Kerning.Y;
	return getScale() * (Font->getLineHeight() + Font->getGlobalKerning().Y + Kerning.Y);
}

// Counts the spacing after the last line as well, so three lines with an advance of 23 give 69,
// while the block that getLineTop aligns leaves that last spacing out.
float TextNode::getTextHeight() const
{
	const float lines = static_cast<float>(Lines.size());
	if (!Font)
		return Kerning.Y * lines;
	const float s = getScale();
	return lines * ((Kerning.Y + Font->getGlobalKerning().Y) * s + s * Font->getLineHeight());
}

// Aligns the block of lines within the bounds and steps down to the line. Three lines with 20 of
// glyph height and 3 of spacing make a block of 20 + 2 * 23 = 66; in bounds of 100 it starts at 17
// when centred and at 34 at the bottom. A line that does not exist gets the top of the block.
float TextNode::getLineTop(uint32_t line) const
{
	const float s = getScale();
	const float glyphs = Font ? s * Font->getLineHeight() : 0.f;
	const float spacing = Font ? s * (Font->getGlobalKerning().Y + Kerning.Y) : Kerning.Y;
	const size_t count = Lines.size();
	float height = 0.f;
	if (TextVAlign == EVA_CENTER || TextVAlign == EVA_BOTTOM) {
		height = glyphs;
		if (count > 1)
			height += (glyphs + spacing) * static_cast<float>(count - 1);
	}
	const float bounds = getBounds().Y;
	const float top = TextVAlign == EVA_CENTER ? (bounds - height) * 0.5f : TextVAlign == EVA_BOTTOM ? bounds - height : 0.f;
	return line < count ? rnd(top + static_cast<float>(line) * (glyphs + spacing)) : rnd(top);
}

// Only centred and right-aligned lines are measured; the others start at 0. A line of 150 in
// bounds of 200 starts at 25 centred and at 50 on the right. One wider than the bounds gets a
// negative start.
float TextNode::getLineLeft(uint32_t line) const
{
	float width = 0.f;
	const bool aligned = TextHAlign == EHA_CENTER || TextHAlign == EHA_RIGHT;
	if (aligned && Font && line < Lines.size())
		width = getScale() * Font->getTextDimension(Lines[line].Text, Kerning).X;
	const float bounds = getBounds().X;
	const float left = TextHAlign == EHA_CENTER ? (bounds - width) * 0.5f : TextHAlign == EHA_RIGHT ? bounds - width : 0.f;
	return rnd(left);
}

void TextNode::breakLines()
{
	// Without a scene host or its dictionary the text is shown as it was set; onSceneAttached runs
	// this again later.
	const ISceneHost* host = findSceneHost();
	const CTextDictionary* dictionary = host ? host->getTextDictionary() : nullptr;
	ShownText = ResolveTexts && dictionary ? dictionary->resolve(Text) : Text;
	STextBreakSettings settings;
	settings.Font = Font.get();
	settings.WordWrap = WordWrap;
	settings.Width = getBounds().X;
	settings.Scale = getScale();
	settings.KerningX = Kerning.X;
	// Spaces at the ends would push a centred line off its middle, and in a justified one they
	// would take a share of the free width.
	settings.Trim = TextHAlign == EHA_CENTER || TextHAlign == EHA_JUSTIFY;
	Lines = breakTextLines(ShownText, settings);
}

// One material per texture, shared by all quads that use it. The slots are allocated singly
// because quads keep pointers to their materials, which must stay valid while the vector grows.
irr::video::SMaterial* TextNode::findMaterial(TextureContent* texture)
{
	for (const auto& slot : Materials)
		if (slot->Texture.get() == texture)
			return &slot->Material;
	auto slot = std::make_unique<STextureMaterial>();
	slot->Texture = texture;
	// A new slot starts from the node's own material; render puts the texture in.
	slot->Material = Material;
	Materials.push_back(std::move(slot));
	return &Materials.back()->Material;
}

// Gives the extra width for each space of a justified line, in order, or nothing. The last line
// and lines that end in an explicit break keep their natural width. Font is used without a test,
// so a caller must have checked it, as rebuildQuads does.
std::vector<float> TextNode::justifyExtras(uint32_t line) const
{
	std::vector<float> extras;
	if (TextHAlign != EHA_JUSTIFY || line + 1 >= Lines.size() || Lines[line].EndsInBreak || Lines[line].Text.empty())
		return extras;
	const std::wstring& text = Lines[line].Text;
	const auto spaces = static_cast<size_t>(std::count(text.begin(), text.end(), L' '));
	if (spaces == 0)
		return extras;
	// the free width in node units, spread over the spaces to the last pixel
	float free = getBounds().X - getScale() * Font->getTextDimension(text, Kerning).X;
	if (!(free > 0.f))
		return extras;
	// Each space takes its rounded share of what is left and the last one takes the remainder, so
	// the sum is exact: 10 over three spaces becomes 3, 4 and 3.
	for (size_t i = 0; i < spaces; ++i) {
		const float extra = i + 1 == spaces ? free : rnd(free / static_cast<float>(spaces - i));
		extras.push_back(extra);
		free -= extra;
	}
	return extras;
}

// Rebuilds everything drawing and the caret queries need from Lines. Quads point into Materials,
// so both are thrown away together and made again.
void TextNode::rebuildQuads()
{
	Materials.clear();
	Quads.clear();
	DrawOrder.clear();
	// Sized even without a font, so the caret queries can index any line.
	Places.assign(Lines.size(), {});
	LineEnds.assign(Lines.size(), 0.f);
	if (!Font)
		return;
	const float s = getScale();
	const float spacingX = Font->getGlobalKerning().X + Kerning.X;
	const float advance = getLineAdvance();
	float y = getLineTop(0);
	for (uint32_t k = 0; k < Lines.size(); ++k) {
		const std::wstring& line = Lines[k].Text;
		const std::vector<float> extras = justifyExtras(k);
		size_t nextExtra = 0;
		float x = getLineLeft(k);
		std::vector<SCharPlace>& places = Places[k];
		places.resize(line.size());
		for (size_t i = 0; i < line.size(); ++i) {
			const wchar_t c = line[i];
			// An empty place at the pen position, kept by characters that get no quad; the caret
			// still finds them there.
			places[i].Left = places[i].Right = x;
			const Glyph* glyph = Font->getGlyph(c);
			TextureContent* texture = glyph ? Font->getGlyphTexture(*glyph) : nullptr;
			const irr::core::dimension2d<irr::u32> image = texture ? texture->getImageSize() : irr::core::dimension2d<irr::u32>();
			// without a texture the character takes no room in the drawn line
			if (image.Width == 0 || image.Height == 0)
				continue;
			const float width = static_cast<float>(image.Width);
			const float height = static_cast<float>(image.Height);
			// The texture area grows by half a texel on each side, as the quad does by half a unit
			// below. In a texture 100 wide, Left 10 and Right 20 give 0.095 and 0.205.
			const float uL = (glyph->Left - 0.5f) / width, vT = (glyph->Top - 0.5f) / height;
			const float uR = (glyph->Right + 0.5f) / width, vB = (glyph->Bottom + 0.5f) / height;
			// The pen takes in the offset here and the rest of the advance after the quad. At
			// scale 1 from x 10, with offset 2, width 8, After.X 1, no spacing and a kerning of
			// -1, the quad spans 11.5 to 20.5 and the next character starts at 20. The half-unit
			// border does not count in the advance.
			x += s * glyph->Offset.X;
			const float left = x - 0.5f;
			const float top = y + s * glyph->Offset.Y - 0.5f;
			const float right = x + s * glyph->Width + 0.5f;
			const float bottom = y + s * glyph->Offset.Y + s * glyph->Height + 0.5f;
			video::SQuad quad;
			quad.Material = findMaterial(texture);
			const irr::core::vector2df corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
			const irr::core::vector2df uvs[4] = {{uL, vT}, {uR, vT}, {uR, vB}, {uL, vB}};
			for (int v = 0; v < 4; ++v) {
				quad.Vertices[v].Pos.set(corners[v].X, corners[v].Y, 0.f);
				quad.Vertices[v].Normal.set(0.f, 0.f, -1.f);
				quad.Vertices[v].TCoords = uvs[v];
			}
			// Pair kerning looks at the next character on the same line only; the last one has no
			// partner.
			const float kern = i + 1 < line.size() ? static_cast<float>(Font->getKerning(c, line[i + 1])) : 0.f;
			x += s * (glyph->After.X + glyph->Width + spacingX + kern);
			// Extras are handed out by counting spaces, in the order justifyExtras made them.
			if (c == L' ' && nextExtra < extras.size())
				x += extras[nextExtra++];
			// The index is taken before the quad is appended. Quads therefore stand in text order,
			// which getCharIndexAt relies on when it counts them.
			places[i] = {static_cast<int32_t>(Quads.size()), left, right};
			Quads.push_back(quad);
		}
		LineEnds[k] = x;
		y += advance;
	}
	// Sorts indices instead of quads, so character indices keep their meaning while quads of one
	// material are drawn together. The stable sort keeps text order within a material.
	DrawOrder.resize(Quads.size());
	for (uint32_t i = 0; i < DrawOrder.size(); ++i)
		DrawOrder[i] = i;
	if (Materials.size() > 1)
		std::stable_sort(DrawOrder.begin(), DrawOrder.end(),
			[this](uint32_t a, uint32_t b) { return Quads[a].Material < Quads[b].Material; });
}

// Corners 0 and 2 are the top left and the bottom right. An index past the last quad gives an
// empty rectangle at the start of the text.
irr::core::rectf TextNode::getCharRect(uint32_t index) const
{
	if (index < Quads.size()) {
		const video::SQuad& quad = Quads[index];
		return irr::core::rectf(quad.Vertices[0].Pos.X, quad.Vertices[0].Pos.Y, quad.Vertices[2].Pos.X,
			quad.Vertices[2].Pos.Y);
	}
	const float left = getLineLeft(0), top = getLineTop(0);
	return irr::core::rectf(left, top, left, top);
}

// The rectangle of a character, or an empty one where a caret can stand: before the line for a
// negative column, at its end for a column past it, and at the pen position for a character
// without a quad.
irr::core::rectf TextNode::getCharRectAt(uint32_t line, int32_t column) const
{
	// The quad count is one past the last index, so this asks getCharRect for its fallback.
	if (line >= Places.size())
		return getCharRect(static_cast<uint32_t>(Quads.size()));
	const float top = getLineTop(line);
	const std::vector<SCharPlace>& places = Places[line];
	if (column < 0) {
		const float left = places.empty() ? getLineLeft(line) : places.front().Left;
		return irr::core::rectf(left, top, left, top);
	}
	if (static_cast<size_t>(column) >= places.size())
		return irr::core::rectf(LineEnds[line], top, LineEnds[line], top);
	const SCharPlace& place = places[static_cast<size_t>(column)];
	if (place.Quad >= 0)
		return getCharRect(static_cast<uint32_t>(place.Quad));
	return irr::core::rectf(place.Left, top, place.Left, top);
}

// Finds the character before the point: column -1 means the start of the line. The result is the
// number of quads before that spot, over all lines. Without a font or a positive advance it
// returns -1 and leaves line and column as they were.
int32_t TextNode::getCharIndexAt(const irr::core::vector2df& point, int32_t& line, int32_t& column) const
{
	const float advance = getLineAdvance();
	if (!Font || !(advance > 0.f))
		return -1;
	const size_t count = Places.size();
	// truncated toward 0: less than a line above the first still finds it
	const float at = std::trunc((point.Y - getLineTop(0)) / advance);
	// NaN (a font with absurd metrics) finds no line, as a point above the first
	if (count == 0 || !(at >= 0.f)) {
		line = 0;
		column = -1;
		return -1;
	}
	// Below the last line the answer is the end of the text.
	if (at >= static_cast<float>(count)) {
		line = static_cast<int32_t>(count) - 1;
		column = static_cast<int32_t>(Places.back().size()) - 1;
		return static_cast<int32_t>(Quads.size());
	}
	const auto found = static_cast<size_t>(at);
	int32_t quadsBefore = 0;
	// Characters without a quad are skipped here, though they count as columns.
	for (size_t k = 0; k < found; ++k)
		for (const SCharPlace& place : Places[k])
			quadsBefore += place.Quad >= 0;
	size_t steps = 0;
	for (const SCharPlace& place : Places[found]) {
		// A character is passed once the point lies right of its middle. With places 0 to 10, 10
		// to 20 and 20 to 30, a point at 16 passes the middles 5 and 15 but not 25, which gives
		// column 1.
		if ((place.Left + place.Right) * 0.5f >= point.X)
			break;
		quadsBefore += place.Quad >= 0;
		++steps;
	}
	line = static_cast<int32_t>(found);
	column = static_cast<int32_t>(steps) - 1;
	return quadsBefore;
}

size_t TextNode::textIndexOf(uint32_t line, int32_t column) const
{
	if (line >= Lines.size())
		return std::wstring::npos;
	// Computed in a signed type because the column may be -1: on a line starting at 5 that means
	// index 4, on one starting at 0 there is no such character and npos comes back.
	const long long index = static_cast<long long>(Lines[line].Start) + column;
	return index < 0 ? std::wstring::npos : static_cast<size_t>(index);
}

void TextNode::deleteCharAt(uint32_t line, int32_t column)
{
	const size_t index = textIndexOf(line, column);
	// npos fails this test, so a place outside the text erases nothing.
	if (index < Text.size()) {
		// A CR goes together with the LF after it, as the two form one break.
		const bool pair = Text[index] == L'\r' && index + 1 < Text.size() && Text[index + 1] == L'\n';
		Text.erase(index, pair ? 2 : 1);
	}
	breakLines();
	rebuildQuads();
}

void TextNode::insertCharAt(wchar_t character, uint32_t line, int32_t column)
{
	const size_t index = textIndexOf(line, column);
	// An index equal to the size appends; npos is larger and inserts nothing.
	if (index <= Text.size())
		Text.insert(index, 1, character);
	breakLines();
	rebuildQuads();
}

void TextNode::collectRenderables(RenderList& list)
{
	if (!prepareRender())
		return;
	// A fully transparent or empty text makes no entry of its own, but its children are still
	// collected below. The key comes from the first texture in use, or is 0 when no character has
	// one.
	if (Font && !Text.empty() && getAbsoluteTint().getAlpha() != 0)
		addRenderEntry(list,
			Materials.empty() ? 0u : static_cast<uint32_t>(Materials.front()->Texture->getContentId().getNameId()));
	collectChildRenderables(list);
}

void TextNode::render(video::CVideoDevice* device, const irr::core::rectf* clip)
{
	video::CQuadBatch* batch = device ? device->getQuadBatch() : nullptr;
	if (!batch || Quads.empty())
		return;
	// Works on a copy of the transform with its translation rounded to whole pixels and its depth
	// flattened; the node's own transform stays as it is.
	irr::core::matrix4 world = getAbsoluteTransform();
	world[12] = rnd(world[12]);
	world[13] = rnd(world[13]);
	world[14] = 0.f;
	batch->setWorldTransform(world);
	// the textures are read now: a new device may have replaced them
	for (const auto& slot : Materials)
		slot->Material.setTexture(0, slot->Texture->getTexture());
	if (clip) {
		irr::core::matrix4 inverse;
		// without an inverse every corner maps to 0: nothing is kept
		if (!world.getInverse(inverse))
			for (int i = 0; i < 16; ++i)
				inverse[i] = 0.f;
		// The clip rectangle arrives in the space the transform leads to, while the quads are in
		// node space, so its corners are taken back through the inverse.
		irr::core::vector3df first(clip->UpperLeftCorner.X, clip->UpperLeftCorner.Y, 0.f);
		irr::core::vector3df second(clip->LowerRightCorner.X, clip->LowerRightCorner.Y, 0.f);
		inverse.transformVect(first);
		inverse.transformVect(second);
		irr::core::rectf local(first.X, first.Y, second.X, second.Y);
		// A mirrored or turned node can swap the corners; this puts them in order again for the
		// clipping.
		local.repair();
		drawQuads(*batch, &local);
	} else {
		drawQuads(*batch, nullptr);
	}
	// The batch keeps its world transform between calls, so this node's must not stay behind for
	// the next user.
	batch->setWorldTransform(irr::core::IdentityMatrix);
}

// Draws in DrawOrder, cutting each quad to the clip rectangle, which must be in node space, or
// drawing it whole when there is none.
void TextNode::drawQuads(video::CQuadBatch& batch, const irr::core::rectf* clip)
{
	const irr::video::SColor colour = getAbsoluteTint();
	for (uint32_t index : DrawOrder) {
		video::SQuad& quad = Quads[index];
		if (!quad.Material->getTexture(0))
			continue;
		// The tint is written at each draw, so a change of colour needs no rebuild.
		for (video::SQuadVertex& vertex : quad.Vertices)
			vertex.Color = colour;
		if (!clip) {
			batch.addQuad(quad);
			continue;
		}
		// Cuts a copy: the stored quad is needed whole for the next draw and for getCharRect.
		video::SQuad cut = quad;
		if (clipQuad(cut, *clip))
			batch.addQuad(cut);
	}
}

// The whole box of the node takes hits, not just the glyphs.
bool TextNode::hitTest(const irr::core::vector3df& point) { return isVisible() && isPointInside(point); }

void TextNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	BaseNode::copyFrom(source, owner);
	if (const auto* other = nodeCast<TextNode>(const_cast<BaseNode*>(source))) {
		// The fields are set directly, so the layout runs once at the end instead of once per
		// setter. Quads and material slots are not copied, because the source's quads point into
		// its own slots.
		Kerning = other->Kerning;
		FontSize = other->FontSize;
		TextHAlign = other->TextHAlign;
		TextVAlign = other->TextVAlign;
		WordWrap = other->WordWrap;
		ResolveTexts = other->ResolveTexts;
		Material = other->Material;
		Text = other->Text;
		Font = other->Font;
	}
	breakLines();
	rebuildQuads();
}

bool TextNode::onSceneAttached(CEventSceneAttached* event)
{
	// The base's result is dropped: this handler returns false in every case.
	BaseNode::onSceneAttached(event);
	// dictionary texts that were not loaded when the text was set come now
	breakLines();
	rebuildQuads();
	return false;
}

} // namespace korvix
