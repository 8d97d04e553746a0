/*
 * Reads a list of images and named rectangles from XML, turns each usable rectangle into an
 * AtlasTexture offered to the content manager, and writes the list back. Image elements fill
 * ImageFiles in document order and rectangles refer to them by index, so an image has to precede
 * the rectangles that use it. Accepted rectangles are also kept as SaveRecords; save() writes from
 * these and ImageFiles, not from the atlas textures.
 */
#include "engine/nodes/AtlasTextureCollection.h"

#include "engine/content/CContentManager.h"
#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/FilePaths.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"
#include "engine/nodes/ParseRectInts.h"
#include "engine/properties/PropertyText.h"

#include <algorithm>
#include <climits>

namespace korvix {

namespace {

const wchar_t* const RootName = L"AtlasTextureCollection";

irr::core::vector2df readVector(const std::wstring& text)
{
	float values[2];
	parsePropertyFloatList(text, values, 2);
	return irr::core::vector2df(values[0], values[1]);
}

std::wstring formatVector(const irr::core::vector2df& value)
{
	const float values[2] = {value.X, value.Y};
	return fromUtf8(formatPropertyFloatList(values, 2));
}

void logSkipped(const std::string& name, const std::string& reason)
{
	const std::string text = "Atlas texture skipped: " + reason;
	getLogger()->logWithSource(text.c_str(), name.c_str(), ELL_WARNING);
}

} // namespace

AtlasTextureCollection::AtlasTextureCollection(const ContentId& id) : CContent(id) { Flags = ECF_NEVER_CACHED; }

AtlasTextureCollection::~AtlasTextureCollection() = default;

bool AtlasTextureCollection::load(io::IXMLReader* reader, int32_t)
{
	SaveRecords.clear();
	ImageFiles.clear();
	if (!Id.getOwner() || !reader)
		return false;
	bool inRoot = false;
	while (reader->read()) {
		const io::EXmlNode type = reader->getNodeType();
		const std::wstring& name = reader->getNodeName();
		if (type == io::EXML_ELEMENT_END && name == RootName)
			break;
		if (type != io::EXML_ELEMENT)
			continue;
		if (name == RootName)
			inRoot = true;
		else if (!inRoot)
			continue;
		else if (name == L"a")
			readImage(reader);
		else if (name == L"t")
			readRectangle(reader);
	}
	// Skipped rectangles do not fail the load; once reading has begun, only a missing root does.
	return inRoot;
}

void AtlasTextureCollection::readImage(io::IXMLReader* reader)
{
	// An empty name is stored too, since leaving it out would shift the index of every later
	// image.
	ImageFiles.push_back(toUtf8(reader->getAttributeValue(L"f")));
}

void AtlasTextureCollection::readRectangle(io::IXMLReader* reader)
{
	CContentManager* manager = Id.getOwner();
	SSaveRecord record;
	record.Name = toUtf8(reader->getAttributeValue(L"n"));
	record.TextureIndex = reader->getAttributeValueAsInt(L"i", 0);
	record.Rect = parseRectInts(reader->getAttributeValue(L"r"));
	record.Offset = readVector(reader->getAttributeValue(L"b"));
	record.Margin = readVector(reader->getAttributeValue(L"a"));
	if (record.Name.empty()) {
		logSkipped(Id.getName(), "a rectangle without a name");
		return;
	}
	// ImageFiles holds only the images read so far, so one that follows this rectangle does not
	// count.
	if (record.TextureIndex < 0 || static_cast<size_t>(record.TextureIndex) >= ImageFiles.size()) {
		logSkipped(record.Name, "no image of index " + std::to_string(record.TextureIndex));
		return;
	}
	const std::string& imageFile = ImageFiles[static_cast<size_t>(record.TextureIndex)];
	CContent* loaded = manager->getContent(ECT_TEXTURE, imageFile, true);
	// The smart pointer takes its own reference before the one from getContent is dropped; the
	// other way round the texture could be gone. Content of another type leaves the pointer null
	// but is still dropped.
	auto texture = CSmartPointer<TextureContent>(dynamic_cast<TextureContent*>(loaded));
	if (loaded)
		loaded->drop();
	if (!texture) {
		logSkipped(record.Name, "the image " + imageFile + " does not load");
		return;
	}
	const irr::core::dimension2d<irr::u32>& image = texture->getImageSize();
	if (image.Width == 0 || image.Height == 0) {
		logSkipped(record.Name, "the image " + imageFile + " is empty");
		return;
	}
	std::array<int32_t, 4>& r = record.Rect;
	// Equal edges pass; only reversed ones are replaced by the whole image. r refers into the
	// record, so save() writes the replacement, not the rectangle that was read.
	if (r[2] < r[0] || r[3] < r[1]) {
		getLogger()->logWithSource("WARN: image has wrong rectangle", record.Name.c_str(), ELL_WARNING);
		r = {0, 0, static_cast<int32_t>(std::min<irr::u32>(image.Width, INT_MAX)),
			static_cast<int32_t>(std::min<irr::u32>(image.Height, INT_MAX))};
	}
	const float width = static_cast<float>(image.Width);
	const float height = static_cast<float>(image.Height);
	// Pixels become fractions of the image: {64, 0, 128, 32} in 256 x 128 gives 0.25, 0, 0.5,
	// 0.25. The zero check above keeps these divisions valid.
	const irr::core::rectf uv(static_cast<float>(r[0]) / width, static_cast<float>(r[1]) / height,
		static_cast<float>(r[2]) / width, static_cast<float>(r[3]) / height);
	// The id gets the normalised name, while the record keeps the name as read for saving.
	const ContentId id(manager, io::normalizePath(record.Name));
	auto atlasTexture = CSmartPointer<AtlasTexture>::adopt(
		new AtlasTexture(id, texture.get(), uv, record.Offset, record.Margin));
	// The result decides only about the log line; the atlas texture is listed and recorded in
	// either case.
	if (manager->addContent(atlasTexture.get()))
		getLogger()->logWithSource("Added atlas texture", record.Name.c_str(), ELL_INFORMATION);
	AtlasTextures.push_back(atlasTexture);
	SaveRecords.push_back(record);
}

bool AtlasTextureCollection::save(io::IXMLWriter* writer, int32_t) const
{
	if (!writer)
		return false;
	writer->writeElement(RootName);
	writer->writeLineBreak();
	// All images are written, even those whose rectangles were skipped, so that the saved indices
	// still point at the same files.
	for (const std::string& file : ImageFiles) {
		writer->writeElement(L"a", true, L"f", fromUtf8(file).c_str());
		writer->writeLineBreak();
	}
	for (const SSaveRecord& record : SaveRecords) {
		const std::wstring rect = std::to_wstring(record.Rect[0]) + L"," + std::to_wstring(record.Rect[1]) + L"," +
			std::to_wstring(record.Rect[2]) + L"," + std::to_wstring(record.Rect[3]);
		writer->writeElement(L"t", true, {L"n", L"i", L"r", L"b", L"a"},
			{fromUtf8(record.Name), std::to_wstring(record.TextureIndex), rect, formatVector(record.Offset),
				formatVector(record.Margin)});
		writer->writeLineBreak();
	}
	writer->writeClosingTag(RootName);
	writer->writeLineBreak();
	return true;
}

} // namespace korvix
