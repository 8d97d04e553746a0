/*
 * Loads a bitmap font from XML, checking the root element before a font is built and then letting
 * the font read the rest within its folder.
 */
#include "engine/nodes/CFontProcessor.h"

#include "engine/content/CXmlContentFile.h"
#include "engine/nodes/BitmapFont.h"

namespace korvix {

CFontProcessor::CFontProcessor(video::CVideoDevice* device, io::IFileSystem* fileSystem)
	: CDeviceContentProcessor(device), FileSystem(fileSystem)
{
}

CContent* CFontProcessor::load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id)
{
	CXmlContentFile xml(manager, FileSystem.get(), file);
	if (!xml.getReader())
		return nullptr;
	// the root decides what the file is
	if (!xml.isRoot(L"Font") || xml.getReader()->getAttributeValue(L"Type") != L"Bitmap")
		return xml.refuse("Not a bitmap font: no Font element of Type Bitmap");
	auto font = CSmartPointer<BitmapFont>::adopt(new BitmapFont(id));
	// The result is ignored because a font's load always gives true; the root check above is what
	// refuses files.
	xml.readInFolder([&] { font->load(xml.getReader()); });
	return xml.loaded(font, "font");
}

} // namespace korvix
