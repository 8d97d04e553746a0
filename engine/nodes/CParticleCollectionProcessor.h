#pragma once

#include "engine/content/IContentProcessor.h"
#include "engine/core/CSmartPointer.h"
#include "engine/io/IFileSystem.h"

namespace korvix {

// Loads particle collections ("prtc"), whose emitters join the content
// manager's cache as they are read; collections are never written.
class CParticleCollectionProcessor : public IContentProcessor
{
public:
	explicit CParticleCollectionProcessor(io::IFileSystem* fileSystem);

	ContentTypeCode getTypeCode() const override { return ECT_PARTICLE_COLLECTION; }
	// Null, with an error line, for a file that holds no element.
	CContent* load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id) override;
	// Logged; false.
	bool save(CContentManager* manager, CContent* content, irr::io::IWriteFile* file, int32_t extra) override;
	void handleAll(CEvent*, ContentMap&) override {}

	io::IFileSystem* getFileSystem() const { return FileSystem.get(); }

private:
	CSmartPointer<io::IFileSystem> FileSystem;
};

} // namespace korvix
