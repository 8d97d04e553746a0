#pragma once

#include "engine/scene/BaseNode.h"

#include <string>
#include <vector>

namespace korvix::test {

// A drawing node for render tests: adds one entry {itself, its depth, Order}
// before its children's, and writes "<name>" or "<name> clip x1 y1 x2 y2"
// to the log each time it is rendered.
class CRecordingDrawNode : public BaseNode
{
public:
	explicit CRecordingDrawNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);

	void collectRenderables(RenderList& list) override;
	void render(video::CVideoDevice* device, const irr::core::rectf* clip) override;

	uint32_t Order = 7;
	std::vector<std::string>* Log = nullptr;
};

// The entries as "<name> <sort key> <order>", the key with up to 3 decimals.
std::vector<std::string> describeRenderList(const RenderList& list);

// Collects the root's entries and renders them in list order, as one pass of
// the scene manager does without sorting; answers the list's description.
std::vector<std::string> renderTree(BaseNode* root);

} // namespace korvix::test
