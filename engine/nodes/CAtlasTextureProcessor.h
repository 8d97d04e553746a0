#pragma once

#include "engine/content/CDeviceContentProcessor.h"

namespace korvix {

// "atex" asked for a name no collection registered: one atlas texture over
// the whole image of the "itex" content of the same file.
class CAtlasTextureProcessor : public CDeviceContentProcessor
{
public:
	// Holds a reference to the device (null allowed until event 10).
	explicit CAtlasTextureProcessor(video::CVideoDevice* device);

	ContentTypeCode getTypeCode() const override { return ECT_ATLAS_TEXTURE; }
	CContent* load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id) override;
	bool save(CContentManager*, CContent*, irr::io::IWriteFile*, int32_t) override { return false; }
	void handleAll(CEvent*, ContentMap&) override {}
};

} // namespace korvix
