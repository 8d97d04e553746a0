#pragma once

#include "engine/content/CContent.h"
#include "engine/core/CSmartPointer.h"
#include "engine/nodes/AtlasTexture.h"

#include <array>
#include <string>
#include <vector>

namespace korvix {

namespace io {
class IXMLReader;
class IXMLWriter;
}

// A list of sheet images and of named rectangles on them ("atxc", never
// cached). Loading registers each rectangle with the content manager as an
// atlas texture under its name, so that later "atex" loads of that name find
// it; the first registration of a name wins. The file:
//   <AtlasTextureCollection>
//     <a f="sheet.png"/>                        image 0, relative to the file
//     <t n="ui/button.png" i="0" r="0,0,64,32" b="1;2" a="3;4"/>
//   </AtlasTextureCollection>
// "r" is left, top, right, bottom in pixels of the image; "b" and "a" the
// offset before and the margin after the picture inside its frame.
class AtlasTextureCollection : public CContent
{
public:
	// One "t" element as read, for saving the collection again.
	struct SSaveRecord
	{
		std::string Name;
		int32_t TextureIndex = 0;
		std::array<int32_t, 4> Rect{0, 0, 0, 0};
		irr::core::vector2df Offset{0.f, 0.f};
		irr::core::vector2df Margin{0.f, 0.f};
	};

	explicit AtlasTextureCollection(const ContentId& id);
	~AtlasTextureCollection() override;

	ContentTypeCode getTypeCode() const override { return ECT_ATLAS_TEXTURE_COLLECTION; }

	// Reads the document the reader is on, while the content manager has the
	// collection file's folder on its stack. False when the collection has no
	// content manager, no reader or the document has no collection root.
	bool load(io::IXMLReader* reader, int32_t unused = 0);
	// Writes the form load reads: the images, then every rectangle read.
	bool save(io::IXMLWriter* writer, int32_t unused = 0) const;

	const std::vector<std::string>& getImageFiles() const { return ImageFiles; }
	const std::vector<SSaveRecord>& getSaveRecords() const { return SaveRecords; }
	// Every atlas texture made, also those whose name was taken already.
	const std::vector<CSmartPointer<AtlasTexture>>& getAtlasTextures() const { return AtlasTextures; }

private:
	void readImage(io::IXMLReader* reader);
	void readRectangle(io::IXMLReader* reader);

	std::vector<SSaveRecord> SaveRecords;
	std::vector<std::string> ImageFiles;
	std::vector<CSmartPointer<AtlasTexture>> AtlasTextures;
};

} // namespace korvix
