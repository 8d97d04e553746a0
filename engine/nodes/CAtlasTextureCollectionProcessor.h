#pragma once

#include "engine/content/IContentProcessor.h"
#include "engine/core/CSmartPointer.h"
#include "engine/io/IFileSystem.h"

namespace korvix {

// "atxc": atlas texture collection files, read and written.
class CAtlasTextureCollectionProcessor : public IContentProcessor
{
public:
	// Holds a reference to the file system (null: the readers and writers over files).
	explicit CAtlasTextureCollectionProcessor(io::IFileSystem* fileSystem);

	ContentTypeCode getTypeCode() const override { return ECT_ATLAS_TEXTURE_COLLECTION; }
	// Null, with an error line, for a file that is not a collection.
	CContent* load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id) override;
	bool save(CContentManager* manager, CContent* content, irr::io::IWriteFile* file, int32_t extra) override;
	void handleAll(CEvent*, ContentMap&) override {}

private:
	CSmartPointer<io::IFileSystem> FileSystem;
};

} // namespace korvix
