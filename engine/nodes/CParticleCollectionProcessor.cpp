/*
 * Builds a particle collection from an XML file through the file system kept by the base class,
 * and refuses the file when the collection's own load reports failure.
 */
#include "engine/nodes/CParticleCollectionProcessor.h"

#include "engine/content/CXmlContentFile.h"
#include "engine/nodes/ParticleCollection.h"

namespace korvix {

CContent* CParticleCollectionProcessor::load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id)
{
	CXmlContentFile xml(manager, getFileSystem(), file);
	if (!xml.getReader())
		return nullptr;
	auto collection = CSmartPointer<ParticleCollection>::adopt(new ParticleCollection(id));
	if (!xml.readInFolder([&] { return collection->load(xml.getReader()); }))
		return xml.refuse("No element in the particle collection");
	return xml.loaded(collection, "particle collection");
}

} // namespace korvix
