#pragma once

#include "engine/content/IContentProcessor.h"
#include "engine/core/CSmartPointer.h"
#include "engine/io/IFileSystem.h"
#include "engine/sound/IAudioDriver.h"

namespace korvix {

// Loads sound packs ("sndp"); their sound files load relative to the pack's
// folder, their streaming types through the audio driver it was made with.
class CSoundPackProcessor : public IContentProcessor
{
public:
	// Holds a reference to both; either may be null.
	explicit CSoundPackProcessor(io::IFileSystem* fileSystem, IAudioDriver* driver = nullptr);

	ContentTypeCode getTypeCode() const override { return ECT_SOUND_PACK; }
	// A file without a "SoundPack" element gives null and an error line.
	CContent* load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id) override;
	// Packs are not written: answers false, so a save keeps the old file.
	bool save(CContentManager* manager, CContent* content, irr::io::IWriteFile* file, int32_t extra) override;
	void handleAll(CEvent* event, ContentMap& cache) override;

	io::IFileSystem* getFileSystem() const { return FileSystem.get(); }
	IAudioDriver* getAudioDriver() const { return Driver.get(); }

private:
	CSmartPointer<io::IFileSystem> FileSystem;
	CSmartPointer<IAudioDriver> Driver;
};

} // namespace korvix
