/*
 * Connects the parts of a demo scene, looked up by name whenever they are needed, so a missing
 * part disables just its own feature. Attaching prepares the slider and the grid before the base
 * class goes on. After that the event map leads activations, value changes and box answers to
 * handlers, which return true for what they handled and false for the rest.
 */
#include "tests/support/CDemoScene.h"

#include "engine/content/CContentManager.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/BaseProgressBarNode.h"
#include "engine/nodes/ListNode.h"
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
	// The base gets a null parent and the node joins here, when virtual calls on it already reach
	// this class; inside the base constructor they would not.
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
	fillGrid();
	return SceneNode::onSceneAttached(event);
}

bool CDemoScene::onActivated(CEventControlActivated* event)
{
	BaseNode* control = event->getControl();
	// The null test matters: part() gives null for a missing button, which a null control would
	// otherwise equal.
	if (control && control == part("BoxButton")) {
		// The order of the labels has to agree with onBoxResult, which reads 0 as Yes and 1 as No.
		openTemplateScene(NameId("MessageBox2Buttons"), {L"Yes", L"No"}, L"A message box",
			L"Which answer reaches the scene below?");
		return true;
	}
	if (control && control == part("TabsButton")) {
		openSceneFile("demo/DemoTabs.kscn", true);
		return true;
	}
	if (control && control == part("NextPageButton")) {
		openSceneFile("demo/DemoPage2.kscn", true);
		return true;
	}
	return false;
}

bool CDemoScene::onChildStateDone(CEventNodeStateDone* event)
{
	++ChildStatesDone;
	return SceneNode::onChildStateDone(event);
}

void CDemoScene::fillGrid()
{
	ListNode* grid = asListNode(part("Grid"));
	// The pictures come from the manager that owns this scene's id; without one the grid is left
	// as it is.
	CContentManager* content = getContentId().getOwner();
	if (!grid || !content)
		return;
	const std::pair<const char*, const wchar_t*> cells[] = {
		{"demo/sun.png", L"Sun"}, {"demo/flag.png", L"Flag"}, {"demo/umbrella.png", L"Shade"}};
	// The rows must exist before they are filled, and the loop below takes its bound from this
	// count, 3 here.
	grid->setItemCount(static_cast<int32_t>(std::size(cells)));
	for (int32_t i = 0; i < grid->getItemCount(); ++i) {
		auto picture = CSmartPointer<AtlasTexture>::adopt(content->loadAtlasTexture(cells[i].first, false));
		grid->setItemImage(i, 0, picture.get());
		grid->setItemText(i, 0, cells[i].second);
	}
	grid->updateElements();
}

bool CDemoScene::onValueChanged(CEventValueChanged* event)
{
	auto* volume = nodeCast<SliderNode>(event->getControl());
	BaseProgressBarNode* progress = asBaseProgressBarNode(part("Progress"));
	// Other sliders, such as "Scroll", send this event too, so the sender is compared with
	// "Volume" itself and not just by its type.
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
	// Results other than 0 and 1 count as no answer.
	text->setText(result == 0 ? L"Answer: Yes" : result == 1 ? L"Answer: No" : L"No answer");
	return true;
}

} // namespace korvix::test
