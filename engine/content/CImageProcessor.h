#pragma once

#include "engine/content/IContentProcessor.h"

namespace korvix {

// "imag": images through the image registry.
class CImageProcessor : public IContentProcessor
{
public:
	ContentTypeCode getTypeCode() const override { return ECT_IMAGE; }
	CContent* load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id) override;
	// The extra value is the writer's quality.
	bool save(CContentManager* manager, CContent* content, irr::io::IWriteFile* file, int32_t extra) override;
	void handleAll(CEvent*, ContentMap&) override {}
};

} // namespace korvix
