// The demo's controls as the built content makes them, driven by pointer
// input through the scene manager and the tests' demo scene.
#include "engine/core/SystemEvents.h"
#include "engine/nodes/ButtonNode.h"
#include "engine/nodes/CheckBoxNode.h"
#include "engine/nodes/MessageBoxNode.h"
#include "engine/nodes/ProgressBarNode.h"
#include "engine/nodes/SliderNode.h"
#include "engine/nodes/TextNode.h"
#include "tests/content/CDemoFixture.h"

#include <gtest/gtest.h>

namespace korvix::test {
namespace {

class DemoControls : public CDemoFixture
{
protected:
	MessageBoxNode* activeBox() const { return nodeCast<MessageBoxNode>(Bed.Scenes->getActiveScene()); }
	// Scene time until the active scene is no longer the one given.
	bool advanceUntilLeft(const BaseNode* scene, int boundMs = 2000)
	{
		for (int elapsed = 0; elapsed < boundMs; elapsed += 10) {
			if (Bed.Scenes->getActiveScene() != scene)
				return true;
			Bed.advance(10);
		}
		return Bed.Scenes->getActiveScene() != scene;
	}
};

// The box button opens "MessageBox2Buttons"; its second button's position
// reaches the scene below once the box has left.
TEST_F(DemoControls, TheBoxAnswersTheSceneBelowAfterItLeft)
{
	click(part<ButtonNode>("BoxButton"));
	Bed.advance(500);
	MessageBoxNode* box = activeBox();
	ASSERT_NE(box, nullptr);
	ASSERT_EQ(box->getButtonCount(), 2u);
	EXPECT_EQ(box->getButton(0)->getText(), L"Yes");
	EXPECT_EQ(box->getButton(1)->getText(), L"No");
	ASSERT_NE(box->getTitleNode(), nullptr);
	EXPECT_EQ(box->getTitleNode()->getText(), L"A message box");
	ASSERT_NE(box->getBodyNode(), nullptr);

	click(box->getButton(1));
	ASSERT_TRUE(advanceUntilLeft(box));
	TextNode* result = part<TextNode>("ResultText");
	EXPECT_EQ(result->getText(), L"No answer yet");
	Bed.advance(500);
	EXPECT_EQ(result->getText(), L"Answer: No");
	EXPECT_EQ(Bed.Scenes->getActiveScene(), Demo.get());
	EXPECT_EQ(Bed.Scenes->getChildCount(), 1u);
}

// The game's box with fewer captions than buttons, and a title set while shown.
TEST_F(DemoControls, TheRealTemplateTakesCaptionsAndTitles)
{
	auto* box = nodeCast<MessageBoxNode>(Demo->openTemplateScene(NameId("MessageBox2Buttons"), {L"Only"}, L"", L"B"));
	ASSERT_NE(box, nullptr);
	ASSERT_EQ(box->getButtonCount(), 2u);
	EXPECT_EQ(box->getButton(1)->getText(), L"");
	box->setTitleText(L"Later");
	EXPECT_EQ(box->getTitleNode()->getText(), L"Later");
	// centred over the demo
	EXPECT_EQ(box->getPosition(), irr::core::vector3df(312.f, 289.f, 0.f));
	Bed.advance(500);
	ASSERT_TRUE(box->closeScenes(0));
	Bed.advance(500);
	EXPECT_EQ(part<TextNode>("ResultText")->getText(), L"No answer");
}

TEST_F(DemoControls, TheProgressBarFollowsTheVolume)
{
	auto* volume = part<SliderNode>("Volume");
	auto* progress = part<ProgressBarNode>("Progress");
	ASSERT_NE(volume->getKnob(), nullptr);
	EXPECT_EQ(volume->getValue(), 60.f);
	click(volume->getSlidingArea(), 0.2f);
	Bed.advance(10);
	EXPECT_NE(volume->getValue(), 60.f);
	EXPECT_EQ(progress->getValue(), volume->getValue());
	// the filling shows the same share of its track
	EXPECT_NEAR(progress->getKnob()->getBounds().X, 150.f * volume->getValue() / 100.f, 0.01f);
	const float before = volume->getValue();
	click(volume->getNextButton());
	Bed.advance(500);
	EXPECT_EQ(volume->getValue(), before + 5.f);
	EXPECT_EQ(progress->getValue(), before + 5.f);
}

TEST_F(DemoControls, TheCheckBoxTogglesAndTheScrollBarShowsItsPage)
{
	auto* check = part<CheckBoxNode>("Check");
	ASSERT_TRUE(check->isChecked());
	click(check, 0.1f);
	Bed.advance(200);
	EXPECT_FALSE(check->isChecked());
	auto* scroll = part<SliderNode>("Scroll");
	ASSERT_NE(scroll->getKnob(), nullptr);
	EXPECT_EQ(scroll->getPageSize(), CDemoScene::ScrollPageSize);
	EXPECT_FLOAT_EQ(scroll->getKnob()->getBounds().X, 200.f * CDemoScene::ScrollPageSize / 100.f);
}

// The second page opens over the demo and its back button returns.
TEST_F(DemoControls, TheSecondPageAndItsBackButton)
{
	click(part<ButtonNode>("NextPageButton"));
	Bed.advance(600);
	SceneNode* page = Bed.Scenes->getActiveScene();
	ASSERT_NE(page, nullptr);
	ASSERT_EQ(page->getName(), NameId("DemoPage2"));
	EXPECT_TRUE(Demo->isVisible());
	click(page->findChild(NameId("BackButton"), 1));
	ASSERT_TRUE(advanceUntilLeft(page));
	Bed.advance(600);
	EXPECT_EQ(Bed.Scenes->getActiveScene(), Demo.get());
	EXPECT_EQ(Bed.Scenes->getChildCount(), 1u);
}

} // namespace
} // namespace korvix::test
