#pragma once

#include "engine/nodes/CParticleContentProcessor.h"

namespace korvix {

// Loads one particle emitter ("pemt") from a file whose "ParticleEmitter"
// element names its class by "Type"; emitters are never written.
class CParticleEmitterProcessor : public CParticleContentProcessor
{
public:
	explicit CParticleEmitterProcessor(io::IFileSystem* fileSystem) : CParticleContentProcessor(fileSystem) {}

	ContentTypeCode getTypeCode() const override { return ECT_PARTICLE_EMITTER; }
	// Null, with an error line, for a file without that element or of an
	// unknown type.
	CContent* load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id) override;
};

} // namespace korvix
