/*
 * Keeps one text node as a child of the scene and rewrites its text while the scene ticks.
 * Becoming the target of a scene change builds that node, places it and gives it a font; the tick
 * only formats fresh figures into it. Before the first such change, or without a video driver, a
 * tick has nothing to write.
 */
#include "game/frontend/GDebugStatsScene.h"

#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/nodes/BaseFont.h"
#include "engine/scene/CNodeFactory.h"
#include "game/app/GGameApplication.h"

#include <IVideoDriver.h>

namespace quellbay {

using namespace korvix;

GDebugStatsScene::GDebugStatsScene(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GBaseSceneNode(id, parent, owner)
{
	// ticks once per update
	setInterval(0);
}

GDebugStatsScene::~GDebugStatsScene() = default;

std::wstring GDebugStatsScene::makeStatsText(int framesPerSecond, int stepMs, uint32_t primitivesDrawn)
{
	// At 60 frames, a 16 ms step and 300 primitives the lines read "fps: 60", "ms:16" and "150".
	// The halving is an integer division, so an odd count is rounded down.
	return L"fps: " + std::to_wstring(framesPerSecond) + L"\nms:" + std::to_wstring(stepMs) + L"\n" +
		std::to_wstring(primitivesDrawn / 2);
}

void GDebugStatsScene::copyFrom(const BaseNode* source, INodeOwner* owner) { GBaseSceneNode::copyFrom(source, owner); }

bool GDebugStatsScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	GBaseSceneNode::onActiveSceneChanged(event);
	if (event->getToScene() != this)
		return false;
	// Entering again drops the earlier node first, so that the scene does not gather one text
	// child per visit.
	if (StatsText) {
		removeChild(StatsText.get());
		StatsText = nullptr;
	}
	CContentManager* content = getContentId().getOwner();
	auto made = CSmartPointer<BaseNode>::adopt(
		CNodeFactory::getInstance()->createNode(L"TextNode", ContentId(content, "")));
	StatsText = CSmartPointer<TextNode>(nodeCast<TextNode>(made.get()));
	if (!StatsText)
		return true;
	addChild(StatsText.get());
	StatsText->setPivotPoint(irr::core::vector2df(0, 0));
	StatsText->setPosition(irr::core::vector3df(0, 0, 0));
	StatsText->setText(L"0");
	if (content) {
		auto font = CSmartPointer<CContent>::adopt(content->getContent(ECT_FONT, FontPath, true));
		StatsText->setFont(dynamic_cast<BaseFont*>(font.get()));
	}
	return true;
}

bool GDebugStatsScene::onControlPressed(CEventControlActivated* event) { return GBaseSceneNode::onControlPressed(event); }

bool GDebugStatsScene::onTick(uint32_t milliseconds)
{
	GBaseSceneNode::onTick(milliseconds);
	CApplication* application = findApplication();
	irr::video::IVideoDriver* driver = application ? application->getVideoDriver() : nullptr;
	if (StatsText && driver) {
		// Without a game application the step line shows 0 and the driver's figures still appear.
		StatsText->setText(makeStatsText(driver->getFPS(), gGameApplication ? gGameApplication->getLastStep() : 0,
			driver->getPrimitiveCountDrawn(0)));
	}
	return true;
}

} // namespace quellbay
