#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/nodes/BaseFont.h"
#include "engine/nodes/TextLines.h"
#include "engine/scene/BaseNode.h"
#include "engine/video/SQuadVertex.h"

#include <memory>
#include <string>
#include <vector>

namespace korvix {

// Shows a text in a bitmap font: resolves its dictionary keys, breaks it into
// lines (breaks and optional word wrap in the Bounds), aligns the lines in the
// Bounds, scales the glyphs from the font's original size to FontSize and
// keeps one quad per drawn character. Layout happens on changes only;
// drawing recolours the quads and hands them over, one draw per texture. In a
// clipped group the quads are cut on the CPU.
class TextNode : public BaseNode
{
	KORVIX_NODE_TYPE(TextNode, ENT_TEXT_NODE, BaseNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	enum EHAlign
	{
		EHA_LEFT = 1,
		EHA_CENTER = 2,
		EHA_RIGHT = 3,
		EHA_JUSTIFY = 4
	};
	enum EVAlign
	{
		EVA_TOP = 1,
		EVA_CENTER = 2,
		EVA_BOTTOM = 3
	};
	static constexpr float DefaultFontSize = 14.f;

	explicit TextNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);
	~TextNode() override;

	// Nothing when equal to the Text; otherwise a new layout.
	void setText(const std::wstring& text);
	const std::wstring& getText() const { return Text; }
	// Holds the font; the lines stay, the quads are built again.
	void setFont(BaseFont* font);
	// Lent.
	BaseFont* getFont() const { return Font.get(); }
	void setFontSize(float size);
	float getFontSize() const { return FontSize; }
	void setWordWrap(bool wrap);
	bool getWordWrap() const { return WordWrap; }
	void setKerning(const irr::core::vector2df& kerning);
	const irr::core::vector2df& getKerning() const { return Kerning; }
	void setTextHAlign(int32_t align);
	int32_t getTextHAlign() const { return TextHAlign; }
	void setTextVAlign(int32_t align);
	int32_t getTextVAlign() const { return TextVAlign; }
	// Off: the Text is shown as it is, its "%" keys not looked up, so that
	// edits by line and column work on the Text itself. On by default.
	void setTextResolution(bool resolve);
	bool getTextResolution() const { return ResolveTexts; }

	// The Text as shown: its keys resolved.
	const std::wstring& getShownText() const { return ShownText; }
	uint32_t getLineCount() const { return static_cast<uint32_t>(Lines.size()); }
	// Empty past the last line.
	const std::wstring& getLine(uint32_t line) const;
	bool lineEndsInBreak(uint32_t line) const { return line < Lines.size() && Lines[line].EndsInBreak; }
	// FontSize over the font's original size; 1 without a font or a size above 0.
	float getScale() const;
	float getTextHeight() const;
	// Rounded, in node units.
	float getLineTop(uint32_t line) const;
	float getLineLeft(uint32_t line) const;

	// The quad of a character in text order (breaks and characters without a
	// texture have none); past the quads, the empty rectangle at the start of
	// the first line.
	irr::core::rectf getCharRect(uint32_t index) const;
	// The quad of the character at (line, column); for a character without a
	// quad or the end of a line, the empty rectangle where it stands.
	irr::core::rectf getCharRectAt(uint32_t line, int32_t column) const;
	// The caret search: the line under the point (node space) and the column
	// of the character before the first one whose middle is at or right of
	// it; answers the number of quads before that position. -1 without a font
	// of some height, and for a point a line or more above the first line
	// (line 0, column -1 are written then).
	int32_t getCharIndexAt(const irr::core::vector2df& point, int32_t& line, int32_t& column) const;
	// Edits the Text at the character (line, column) of the shown lines.
	void deleteCharAt(uint32_t line, int32_t column);
	void insertCharAt(wchar_t character, uint32_t line, int32_t column);

	const std::vector<video::SQuad>& getQuads() const { return Quads; }
	const irr::video::SMaterial& getMaterial() const { return Material; }

	// --- BaseNode
	void collectRenderables(RenderList& list) override;
	void render(video::CVideoDevice* device, const irr::core::rectf* clip) override;
	bool hitTest(const irr::core::vector3df& point) override;
	void copyFrom(const BaseNode* source, INodeOwner* owner) override;
	bool onSceneAttached(CEventSceneAttached* event) override;

	void breakLines();
	void rebuildQuads();

private:
	struct STextureMaterial
	{
		CSmartPointer<TextureContent> Texture;
		irr::video::SMaterial Material;
	};
	// where a character of a line stands: its quad (-1: none) and its left and
	// right edges
	struct SCharPlace
	{
		int32_t Quad = -1;
		float Left = 0.f;
		float Right = 0.f;
	};

	irr::video::SMaterial* findMaterial(TextureContent* texture);
	std::vector<float> justifyExtras(uint32_t line) const;
	float getLineAdvance() const;
	size_t textIndexOf(uint32_t line, int32_t column) const;
	void drawQuads(video::CQuadBatch& batch, const irr::core::rectf* clip);

	CSmartPointer<BaseFont> Font;
	irr::core::vector2df Kerning{0.f, 0.f};
	float FontSize = DefaultFontSize;
	std::wstring Text;
	int32_t TextHAlign = EHA_LEFT;
	int32_t TextVAlign = EVA_TOP;
	bool WordWrap = false;
	bool ResolveTexts = true;
	std::wstring ShownText;
	std::vector<STextLine> Lines;
	irr::video::SMaterial Material;
	std::vector<video::SQuad> Quads;
	std::vector<uint32_t> DrawOrder;
	std::vector<std::unique_ptr<STextureMaterial>> Materials;
	std::vector<std::vector<SCharPlace>> Places;
	// the pen at the end of each line
	std::vector<float> LineEnds;
};

// The node as a TextNode, or null (null in, null out).
TextNode* asTextNode(BaseNode* node);

} // namespace korvix
