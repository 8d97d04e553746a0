#pragma once

#include "engine/content/IContentProcessor.h"
#include "engine/core/CSmartPointer.h"
#include "engine/io/IFileSystem.h"

namespace korvix {

// Loads one particle emitter ("pemt") from a file whose "ParticleEmitter"
// element names its class by "Type"; emitters are never written.
class CParticleEmitterProcessor : public IContentProcessor
{
public:
	explicit CParticleEmitterProcessor(io::IFileSystem* fileSystem);

	ContentTypeCode getTypeCode() const override { return ECT_PARTICLE_EMITTER; }
	// Null, with an error line, for a file without that element or of an
	// unknown type.
	CContent* load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id) override;
	// Logged; false.
	bool save(CContentManager* manager, CContent* content, irr::io::IWriteFile* file, int32_t extra) override;
	void handleAll(CEvent*, ContentMap&) override {}

	io::IFileSystem* getFileSystem() const { return FileSystem.get(); }

private:
	CSmartPointer<io::IFileSystem> FileSystem;
};

} // namespace korvix
