/*
 * Connects image content to the image registry: loading and saving are both passed on to it, with
 * null and type checks in front and a log line for each load outcome.
 */
#include "engine/content/CImageProcessor.h"

#include "engine/content/CImageRegistry.h"
#include "engine/core/CLogger.h"

namespace korvix {

CContent* CImageProcessor::load(CContentManager*, irr::io::IReadFile* file, const ContentId& id)
{
	if (!file)
		return nullptr;
	ImageContent* image = getImageRegistry()->loadImage(file, id);
	if (image)
		getLogger()->logWithSource("Loaded image", file->getFileName().c_str(), ELL_INFORMATION);
	else
		getLogger()->logWithSource("Can't load image", file->getFileName().c_str(), ELL_WARNING);
	return image;
}

bool CImageProcessor::save(CContentManager*, CContent* content, irr::io::IWriteFile* file, int32_t extra)
{
	auto* image = dynamic_cast<ImageContent*>(content);
	if (!image)
		return false;
	// extra goes by address, so 0 is a real quality of 0 and not the default of 100 that a null
	// pointer gives.
	return getImageRegistry()->writeImage(image->getImage(), file, &extra);
}

} // namespace korvix
