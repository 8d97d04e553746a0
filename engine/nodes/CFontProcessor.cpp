#include "engine/nodes/CFontProcessor.h"

#include "engine/content/CXmlContentFile.h"
#include "engine/core/SystemEvents.h"
#include "engine/nodes/BitmapFont.h"

namespace korvix {

CFontProcessor::CFontProcessor(video::CVideoDevice* device, io::IFileSystem* fileSystem)
	: Device(device), FileSystem(fileSystem)
{
	CategoryMask |= EEC_DEVICE;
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
	xml.readInFolder([&] { font->load(xml.getReader()); });
	return xml.loaded(font, "font");
}

bool CFontProcessor::onVideoDriverDestroyed(CEvent*)
{
	Device = nullptr;
	return false;
}

bool CFontProcessor::onVideoDriverCreated(CEvent* event)
{
	auto* created = dynamic_cast<CEventSystemDeviceVideoDriverCreated*>(event);
	Device = created ? created->getVideoDevice() : nullptr;
	return false;
}

} // namespace korvix
