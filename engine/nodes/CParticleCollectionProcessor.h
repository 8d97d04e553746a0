#pragma once

#include "engine/nodes/CParticleContentProcessor.h"

namespace korvix {

// Loads particle collections ("prtc"), whose emitters join the content
// manager's cache as they are read; collections are never written.
class CParticleCollectionProcessor : public CParticleContentProcessor
{
public:
	explicit CParticleCollectionProcessor(io::IFileSystem* fileSystem) : CParticleContentProcessor(fileSystem) {}

	ContentTypeCode getTypeCode() const override { return ECT_PARTICLE_COLLECTION; }
	// Null, with an error line, for a file that holds no element.
	CContent* load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id) override;
};

} // namespace korvix
