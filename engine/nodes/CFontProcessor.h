#pragma once

#include "engine/content/CDeviceContentProcessor.h"
#include "engine/core/CSmartPointer.h"
#include "engine/io/IFileSystem.h"

namespace korvix {

// "font": ".kfnt" files whose root is a "Font" of "Type" "Bitmap".
class CFontProcessor : public CDeviceContentProcessor
{
public:
	// Holds a reference to both; either may be null (the device until event 10).
	CFontProcessor(video::CVideoDevice* device, io::IFileSystem* fileSystem);

	ContentTypeCode getTypeCode() const override { return ECT_FONT; }
	// Null, with an error line, for a file that is not a bitmap font.
	CContent* load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id) override;
	bool save(CContentManager*, CContent*, irr::io::IWriteFile*, int32_t) override { return false; }
	void handleAll(CEvent*, ContentMap&) override {}

private:
	CSmartPointer<io::IFileSystem> FileSystem;
};

} // namespace korvix
