#pragma once

#include "engine/scene/SceneNode.h"

#include <string>
#include <vector>

namespace korvix {

// A scene made from a template and opened over another scene (a message
// box): closing it hands its result (the position of the pressed button) to
// the scene below instead of running a transition there. The full message
// box with its buttons derives from it.
class TemplateSceneNode : public SceneNode
{
	KORVIX_NODE_TYPE(TemplateSceneNode, ENT_MESSAGE_BOX_NODE, SceneNode)
public:
	explicit TemplateSceneNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr)
		: SceneNode(id, nullptr, owner)
	{
		if (parent)
			parent->addChild(this);
	}

	virtual void setButtonTexts(const std::vector<std::wstring>& captions) { Captions = captions; }
	virtual void setTitleText(const std::wstring& title) { Title = title; }
	virtual void setBodyText(const std::wstring& body) { Body = body; }
	const std::vector<std::wstring>& getButtonTexts() const { return Captions; }
	const std::wstring& getTitleText() const { return Title; }
	const std::wstring& getBodyText() const { return Body; }

	// -1 until a button was pressed.
	int32_t getResult() const { return Result; }
	void setResult(int32_t result) { Result = result; }

private:
	std::vector<std::wstring> Captions;
	std::wstring Title;
	std::wstring Body;
	int32_t Result = -1;
};

} // namespace korvix
