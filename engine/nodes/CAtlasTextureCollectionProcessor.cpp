/*
 * Turns atlas texture collection files into content and back: load lets a new collection read the
 * XML and refuses the file if that fails, and save has the collection write itself through an XML
 * writer.
 */
#include "engine/nodes/CAtlasTextureCollectionProcessor.h"

#include "engine/content/CXmlContentFile.h"
#include "engine/nodes/AtlasTextureCollection.h"

namespace korvix {

CAtlasTextureCollectionProcessor::CAtlasTextureCollectionProcessor(io::IFileSystem* fileSystem)
	: FileSystem(fileSystem)
{
}

CContent* CAtlasTextureCollectionProcessor::load(CContentManager* manager, irr::io::IReadFile* file,
	const ContentId& id)
{
	CXmlContentFile xml(manager, FileSystem.get(), file);
	if (!xml.getReader())
		return nullptr;
	// adopt takes over the reference that new made, so leaving by the refusal below frees the
	// collection.
	auto collection = CSmartPointer<AtlasTextureCollection>::adopt(new AtlasTextureCollection(id));
	if (!xml.readInFolder([&] { return collection->load(xml.getReader()); }))
		return xml.refuse("Not an atlas texture collection");
	return xml.loaded(collection, "atlas texture collection");
}

bool CAtlasTextureCollectionProcessor::save(CContentManager*, CContent* content, irr::io::IWriteFile* file,
	int32_t extra)
{
	auto* collection = dynamic_cast<AtlasTextureCollection*>(content);
	if (!collection)
		return false;
	auto writer = createXmlContentWriter(FileSystem.get(), file);
	return writer && collection->save(writer.get(), extra);
}

} // namespace korvix
