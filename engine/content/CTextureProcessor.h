#pragma once

#include "engine/content/CDeviceContentProcessor.h"
#include "engine/content/ImageContent.h"

#include <string>

namespace korvix {

// "itex": driver textures made from the "imag" content of the same file, and
// made again from their image files when the video device is made again.
class CTextureProcessor : public CDeviceContentProcessor
{
public:
	// Holds a reference to the device (null allowed until event 10).
	explicit CTextureProcessor(video::CVideoDevice* device);

	uint32_t getPriority() const override { return 1; }
	ContentTypeCode getTypeCode() const override { return ECT_TEXTURE; }
	CContent* load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id) override;
	bool save(CContentManager*, CContent*, irr::io::IWriteFile*, int32_t) override { return false; }
	// 9: every cached texture is released; 10: every one is made again.
	void handleAll(CEvent* event, ContentMap& cache) override;

protected:
	// The "imag" content of the open file, and of a path without the folder
	// stack, asked of the content manager; a reference for the caller or null.
	virtual ImageContent* getImage(CContentManager* manager, irr::io::IReadFile* file);
	virtual ImageContent* getImage(CContentManager* manager, const std::string& path);
};

} // namespace korvix
