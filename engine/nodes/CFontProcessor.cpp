#include "engine/nodes/CFontProcessor.h"

#include "engine/content/CContentManager.h"
#include "engine/core/CLogger.h"
#include "engine/core/SystemEvents.h"
#include "engine/io/IXMLReader.h"
#include "engine/nodes/BitmapFont.h"

namespace korvix {

CFontProcessor::CFontProcessor(video::CVideoDevice* device, io::IFileSystem* fileSystem)
	: Device(device), FileSystem(fileSystem)
{
	CategoryMask |= EEC_DEVICE;
}

CContent* CFontProcessor::load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id)
{
	if (!file)
		return nullptr;
	auto reader = CSmartPointer<io::IXMLReader>::adopt(
		FileSystem ? FileSystem->createXMLReader(file) : io::createXMLReader(file));
	if (!reader)
		return nullptr;
	const std::string name = file->getFileName().c_str();
	CSmartPointer<BitmapFont> font;
	while (reader->read()) {
		const io::EXmlNode type = reader->getNodeType();
		if (type == io::EXML_ELEMENT_END && reader->getNodeName() == L"Font")
			break;
		if (type != io::EXML_ELEMENT)
			continue;
		// the root decides what the file is
		if (reader->getNodeName() != L"Font")
			break;
		if (!font && reader->getAttributeValue(L"Type") == L"Bitmap")
			font = CSmartPointer<BitmapFont>::adopt(new BitmapFont(id));
		if (!font)
			break;
		if (manager)
			manager->pushFolder(name);
		font->load(reader.get());
		if (manager)
			manager->popFolder();
	}
	if (!font) {
		getLogger()->logWithSource("Not a bitmap font: no Font element of Type Bitmap", name.c_str(), ELL_ERROR);
		return nullptr;
	}
	getLogger()->logWithSource("Loaded font", name.c_str(), ELL_INFORMATION);
	return font.release();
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
