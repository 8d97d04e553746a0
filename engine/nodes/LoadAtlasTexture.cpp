/*
 * Looks content up as an atlas texture; content of another class is dropped, giving its reference
 * back, and yields null.
 */
#include "engine/content/CContentManager.h"
#include "engine/nodes/AtlasTexture.h"

namespace korvix {

AtlasTexture* CContentManager::loadAtlasTexture(const std::string& path, bool useFolder)
{
	CContent* content = getContent(ECT_ATLAS_TEXTURE, path, useFolder);
	auto* atlasTexture = dynamic_cast<AtlasTexture*>(content);
	if (!atlasTexture && content)
		content->drop();
	return atlasTexture;
}

} // namespace korvix
