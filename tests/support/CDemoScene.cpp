#include "tests/support/CDemoScene.h"

#include "engine/nodes/BaseProgressBarNode.h"
#include "engine/nodes/SliderNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/CNodeFactory.h"

namespace korvix::test {

KORVIX_EVENT_MAP(CDemoScene, SceneNode,
	map.on(CEventControlActivated::TypeId, &CDemoScene::onActivated);
	map.on(CEventValueChanged::TypeId, &CDemoScene::onValueChanged);
	map.on(CEventMessageBoxResult::TypeId, &CDemoScene::onBoxResult))

CDemoScene::CDemoScene(const ContentId& id, BaseNode* parent, INodeOwner* owner) : SceneNode(id, nullptr, owner)
{
	if (parent)
		parent->addChild(this);
}

void CDemoScene::registerClass()
{
	CNodeFactory::getInstance()->registerNode(L"DemoScene", &createNodeOfClass<CDemoScene>);
}

bool CDemoScene::onSceneAttached(CEventSceneAttached* event)
{
	// before the children take their templates, so the thumb shows the page at once
	if (auto* scroll = nodeCast<SliderNode>(part("Scroll")))
		scroll->setPageSize(ScrollPageSize);
	return SceneNode::onSceneAttached(event);
}

bool CDemoScene::onActivated(CEventControlActivated* event)
{
	BaseNode* control = event->getControl();
	if (control && control == part("BoxButton")) {
		openTemplateScene(NameId("MessageBox2Buttons"), {L"Yes", L"No"}, L"A message box",
			L"Which answer reaches the scene below?");
		return true;
	}
	if (control && control == part("NextPageButton")) {
		openSceneFile("demo/DemoPage2.kscn", true);
		return true;
	}
	return false;
}

bool CDemoScene::onValueChanged(CEventValueChanged* event)
{
	auto* volume = nodeCast<SliderNode>(event->getControl());
	BaseProgressBarNode* progress = asBaseProgressBarNode(part("Progress"));
	if (!volume || volume != part("Volume") || !progress)
		return false;
	progress->setValue(volume->getValue());
	return true;
}

bool CDemoScene::onBoxResult(CEventMessageBoxResult* event)
{
	auto* text = nodeCast<TextNode>(part("ResultText"));
	if (!text)
		return false;
	const int32_t result = event->getResult();
	text->setText(result == 0 ? L"Answer: Yes" : result == 1 ? L"Answer: No" : L"No answer");
	return true;
}

} // namespace korvix::test
