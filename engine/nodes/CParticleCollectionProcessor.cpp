#include "engine/nodes/CParticleCollectionProcessor.h"

#include "engine/content/CXmlContentFile.h"
#include "engine/core/CLogger.h"
#include "engine/nodes/ParticleCollection.h"

namespace korvix {

CParticleCollectionProcessor::CParticleCollectionProcessor(io::IFileSystem* fileSystem) : FileSystem(fileSystem) {}

CContent* CParticleCollectionProcessor::load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id)
{
	CXmlContentFile xml(manager, FileSystem.get(), file);
	if (!xml.getReader())
		return nullptr;
	auto collection = CSmartPointer<ParticleCollection>::adopt(new ParticleCollection(id));
	if (!xml.readInFolder([&] { return collection->load(xml.getReader()); }))
		return xml.refuse("No element in the particle collection");
	return xml.loaded(collection, "particle collection");
}

bool CParticleCollectionProcessor::save(CContentManager*, CContent*, irr::io::IWriteFile* file, int32_t)
{
	getLogger()->logWithSource(
		"Particle collection can't be saved", file ? file->getFileName().c_str() : "", ELL_WARNING);
	return false;
}

} // namespace korvix
