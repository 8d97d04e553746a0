#include "engine/nodes/CParticleCollectionProcessor.h"

#include "engine/content/CContentManager.h"
#include "engine/core/CLogger.h"
#include "engine/io/IXMLReader.h"
#include "engine/nodes/ParticleCollection.h"

namespace korvix {

CParticleCollectionProcessor::CParticleCollectionProcessor(io::IFileSystem* fileSystem) : FileSystem(fileSystem) {}

CContent* CParticleCollectionProcessor::load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id)
{
	if (!FileSystem || !file)
		return nullptr;
	const std::string fileName = file->getFileName().c_str();
	auto reader = CSmartPointer<io::IXMLReader>::adopt(FileSystem->createXMLReader(file));
	if (!reader) {
		getLogger()->logWithSource("Can't read the particle collection", fileName.c_str(), ELL_ERROR);
		return nullptr;
	}
	auto collection = CSmartPointer<ParticleCollection>::adopt(new ParticleCollection(id));
	if (manager)
		manager->pushFolder(fileName);
	const bool read = collection->load(reader.get());
	if (manager)
		manager->popFolder();
	reader = nullptr;
	if (!read) {
		getLogger()->logWithSource("No element in the particle collection", fileName.c_str(), ELL_ERROR);
		return nullptr;
	}
	getLogger()->logWithSource("Loaded particle collection", fileName.c_str(), ELL_INFORMATION);
	return collection.release();
}

bool CParticleCollectionProcessor::save(CContentManager*, CContent*, irr::io::IWriteFile* file, int32_t)
{
	getLogger()->logWithSource(
		"Particle collection can't be saved", file ? file->getFileName().c_str() : "", ELL_WARNING);
	return false;
}

} // namespace korvix
