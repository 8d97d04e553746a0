#pragma once

#include "engine/content/IContentProcessor.h"
#include "engine/core/CSmartPointer.h"
#include "engine/io/IFileSystem.h"

namespace korvix {

// What the emitter and collection processors share: the file system their
// files are read through, and a save that refuses, since neither is written.
class CParticleContentProcessor : public IContentProcessor
{
public:
	// Logged; false.
	bool save(CContentManager* manager, CContent* content, irr::io::IWriteFile* file, int32_t extra) override;
	void handleAll(CEvent*, ContentMap&) override {}

	io::IFileSystem* getFileSystem() const { return FileSystem.get(); }

protected:
	explicit CParticleContentProcessor(io::IFileSystem* fileSystem);

private:
	CSmartPointer<io::IFileSystem> FileSystem;
};

} // namespace korvix
