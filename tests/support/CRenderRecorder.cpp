/*
 * Makes collecting and drawing visible as text: nodes put entries in a render list and log a line
 * when drawn, and renderTree() runs both steps on a tree without a video device.
 */
#include "tests/support/CRenderRecorder.h"

#include <cstdio>

namespace korvix::test {

CRecordingDrawNode::CRecordingDrawNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: BaseNode(id, parent, owner)
{
}

void CRecordingDrawNode::collectRenderables(RenderList& list)
{
	// Leaving here drops the children's entries too, not just this node's own.
	if (!prepareRender())
		return;
	addRenderEntry(list, Order);
	collectChildRenderables(list);
}

void CRecordingDrawNode::render(video::CVideoDevice*, const irr::core::rectf* clip)
{
	if (!Log)
		return;
	std::string line = getName().toString();
	if (clip) {
		char text[96];
		// Whole numbers lose their decimals, so a clip from 0, 0 to 10.5, 20 reads "clip 0 0 10.5
		// 20".
		std::snprintf(text, sizeof(text), " clip %g %g %g %g", clip->UpperLeftCorner.X, clip->UpperLeftCorner.Y,
			clip->LowerRightCorner.X, clip->LowerRightCorner.Y);
		line += text;
	}
	Log->push_back(line);
}

std::vector<std::string> describeRenderList(const RenderList& list)
{
	std::vector<std::string> lines;
	for (uint32_t i = 0; i < list.size(); ++i) {
		char key[32];
		std::snprintf(key, sizeof(key), "%g", list[i].SortKey);
		lines.push_back(list[i].Node->getName().toString() + " " + key + " " + std::to_string(list[i].Order));
	}
	return lines;
}

std::vector<std::string> renderTree(BaseNode* root)
{
	RenderList list;
	root->collectRenderables(list);
	// Nodes are drawn with a null device and no clip, so a recording node logs its bare name here.
	for (uint32_t i = 0; i < list.size(); ++i)
		list[i].Node->render(nullptr, nullptr);
	return describeRenderList(list);
}

} // namespace korvix::test
