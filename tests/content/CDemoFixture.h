#pragma once

#include "engine/core/SystemEvents.h"
#include "tests/content/CContentCheckBed.h"
#include "tests/support/CDemoScene.h"

#include <gtest/gtest.h>

#include <utility>

namespace korvix::test {

// The engine demo of the built content, shown by the scene manager, with
// input going in through the manager as the application's does.
class CDemoFixture : public testing::Test
{
protected:
	void SetUp() override
	{
		CDemoScene::registerClass();
		ASSERT_TRUE(Bed.LoadedFirst.load("LoadFirst.xml"));
		ASSERT_NE(Bed.LoadedFirst.getTemplateCollection(), nullptr);
		Bed.Scenes->setTemplateCollection(Bed.LoadedFirst.getTemplateCollection());
		auto content = CSmartPointer<CContent>::adopt(Bed.Content->getContent(ECT_SCENE_NODE, "demo/EngineDemo.kscn", false));
		Demo = CSmartPointer<CDemoScene>(dynamic_cast<CDemoScene*>(content.get()));
		ASSERT_TRUE(Demo) << "the demo's root is no DemoScene";
		ASSERT_TRUE(Bed.Scenes->showScene(Demo.get()));
		Bed.advance(100);
	}

	template <class TNode>
	TNode* part(const char* name) const
	{
		return nodeCast<TNode>(Demo->findChild(NameId(name), 1));
	}
	template <class TEvent, class... TArgs>
	void input(TArgs&&... args)
	{
		// as after a drawn frame: hits are tested against current transforms
		Bed.Scenes->updateAbsoluteTransform();
		Bed.Scenes->sendDown(ERM_SELF_THEN_DOWN, CScopedEvent<TEvent>(std::forward<TArgs>(args)...).get());
	}
	// A press and release at the node's centre (or at the fraction of its box).
	void click(BaseNode* node, float across = 0.5f)
	{
		Bed.Scenes->updateAbsoluteTransform();
		const irr::core::matrix4& place = node->getAbsoluteTransform();
		const int x = static_cast<int>(place[12] + node->getBounds().X * across);
		const int y = static_cast<int>(place[13] + node->getBounds().Y * 0.5f);
		input<CEventSystemMouseMove>(x, y);
		input<CEventSystemMouseLeftDown>(x, y);
		input<CEventSystemMouseLeftUp>(x, y);
	}

	CContentCheckBed Bed{BUILT_ASSETS_FOLDER, std::wstring()};
	CSmartPointer<CDemoScene> Demo;
};

} // namespace korvix::test
