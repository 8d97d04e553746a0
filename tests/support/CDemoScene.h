#pragma once

#include "engine/scene/SceneNode.h"

namespace korvix::test {

// The engine demo's scene as the tests run it (the demo's root names the class
// "DemoScene"): "BoxButton" opens the message box "MessageBox2Buttons",
// "NextPageButton" opens demo/DemoPage2.kscn over the demo, "Progress"
// follows "Volume", "ResultText" shows the answer of the box, and "Scroll"
// shows a page of a quarter of its range; "TabsButton" opens demo/DemoTabs.kscn
// over the demo, and the pictures of the "Grid" list are filled in.
class CDemoScene : public SceneNode
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	static constexpr int NodeTypeId = ENT_FIRST_GAME_NODE + 901;
	// the factory's name, so that a saved demo loads back as one
	const wchar_t* getTypeName() const override { return L"DemoScene"; }
	const wchar_t* getClassName() const override { return L"DemoScene"; }
	int getTypeId() const override { return NodeTypeId; }
	bool isKindOf(int typeId) const override { return typeId == NodeTypeId || SceneNode::isKindOf(typeId); }

	static constexpr float ScrollPageSize = 25.f;

	explicit CDemoScene(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);

	// Makes the process's node factory make this class for "DemoScene".
	static void registerClass();

	bool onSceneAttached(CEventSceneAttached* event) override;
	bool onActivated(CEventControlActivated* event);
	bool onValueChanged(CEventValueChanged* event);
	bool onBoxResult(CEventMessageBoxResult* event);
	// Counts the ends of its children's states (71) before a scene handles them.
	bool onChildStateDone(CEventNodeStateDone* event) override;
	int getChildStatesDone() const { return ChildStatesDone; }

protected:
	BaseNode* createOfSameClass(const ContentId& id, BaseNode* parent, INodeOwner* owner) const override
	{
		return new CDemoScene(id, parent, owner);
	}

private:
	void fillGrid();
	BaseNode* part(const char* name) const { return findChild(NameId(name), 1); }

	int ChildStatesDone = 0;
};

} // namespace korvix::test
