#pragma once

#include "engine/content/IContentProcessor.h"
#include "engine/core/CSmartPointer.h"
#include "engine/sound/IAudioDriver.h"

namespace korvix {

// Loads sounds ("isnd") through the audio driver, and follows the driver
// across its destruction and re-creation.
class CSoundProcessor : public IContentProcessor
{
public:
	explicit CSoundProcessor(IAudioDriver* driver);

	uint32_t getPriority() const override { return 1; }
	ContentTypeCode getTypeCode() const override { return ECT_SOUND; }
	CContent* load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id) override;
	// Sounds are never written.
	bool save(CContentManager* manager, CContent* content, irr::io::IWriteFile* file, int32_t extra) override;
	// On the audio driver's destruction (11): every cached sound goes, so that
	// sounds are loaded again once a driver is back.
	void handleAll(CEvent* event, ContentMap& cache) override;

	bool onAudioDriverDestroyed(CEvent* event) override;
	bool onAudioDriverCreated(CEvent* event) override;

	IAudioDriver* getAudioDriver() const { return Driver.get(); }

private:
	CSmartPointer<IAudioDriver> Driver;
};

} // namespace korvix
