#include "engine/nodes/CAtlasTextureCollectionProcessor.h"

#include "engine/content/CContentManager.h"
#include "engine/core/CLogger.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"
#include "engine/nodes/AtlasTextureCollection.h"

namespace korvix {

CAtlasTextureCollectionProcessor::CAtlasTextureCollectionProcessor(io::IFileSystem* fileSystem)
	: FileSystem(fileSystem)
{
}

CContent* CAtlasTextureCollectionProcessor::load(CContentManager* manager, irr::io::IReadFile* file,
	const ContentId& id)
{
	if (!file)
		return nullptr;
	auto reader = CSmartPointer<io::IXMLReader>::adopt(
		FileSystem ? FileSystem->createXMLReader(file) : io::createXMLReader(file));
	if (!reader)
		return nullptr;
	const std::string name = file->getFileName().c_str();
	auto collection = CSmartPointer<AtlasTextureCollection>::adopt(new AtlasTextureCollection(id));
	if (manager)
		manager->pushFolder(name);
	const bool loaded = collection->load(reader.get());
	if (manager)
		manager->popFolder();
	if (!loaded) {
		getLogger()->logWithSource("Not an atlas texture collection", name.c_str(), ELL_ERROR);
		return nullptr;
	}
	getLogger()->logWithSource("Loaded atlas texture collection", name.c_str(), ELL_INFORMATION);
	return collection.release();
}

bool CAtlasTextureCollectionProcessor::save(CContentManager*, CContent* content, irr::io::IWriteFile* file,
	int32_t extra)
{
	auto* collection = dynamic_cast<AtlasTextureCollection*>(content);
	if (!collection || !file)
		return false;
	auto writer = CSmartPointer<io::IXMLWriter>::adopt(
		FileSystem ? FileSystem->createXMLWriter(file) : io::createXMLWriter(file));
	if (!writer)
		return false;
	writer->writeXMLHeader();
	return collection->save(writer.get(), extra);
}

} // namespace korvix
