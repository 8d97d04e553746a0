/*
 * Asks the content manager for a scene node; content of another class is dropped and null
 * returned.
 */
#include "engine/content/CContentManager.h"
#include "engine/scene/BaseNode.h"

namespace korvix {

BaseNode* CContentManager::loadScene(const std::string& path, bool useFolder)
{
	CContent* content = getContent(ECT_SCENE_NODE, path, useFolder);
	auto* node = dynamic_cast<BaseNode*>(content);
	if (!node && content)
		content->drop();
	return node;
}

} // namespace korvix
