#pragma once

#include "engine/content/IContentProcessor.h"
#include "engine/core/CSmartPointer.h"
#include "engine/video/CVideoDevice.h"

namespace korvix {

// "atex" asked for a name no collection registered: one atlas texture over
// the whole image of the "itex" content of the same file.
class CAtlasTextureProcessor : public IContentProcessor
{
public:
	// Holds a reference to the device (null allowed until event 10).
	explicit CAtlasTextureProcessor(video::CVideoDevice* device);

	ContentTypeCode getTypeCode() const override { return ECT_ATLAS_TEXTURE; }
	CContent* load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id) override;
	bool save(CContentManager*, CContent*, irr::io::IWriteFile*, int32_t) override { return false; }
	void handleAll(CEvent*, ContentMap&) override {}

	bool onVideoDriverDestroyed(CEvent* event) override;
	bool onVideoDriverCreated(CEvent* event) override;

	video::CVideoDevice* getVideoDevice() const { return Device.get(); }

private:
	CSmartPointer<video::CVideoDevice> Device;
};

} // namespace korvix
