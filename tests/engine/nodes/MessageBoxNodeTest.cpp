#include "engine/core/SystemEvents.h"
#include "engine/nodes/ButtonNode.h"
#include "engine/nodes/MessageBoxNode.h"
#include "engine/nodes/TextNode.h"
#include "tests/support/CNodeEventRecorder.h"
#include "tests/support/CTemplatedScene.h"
#include "tests/support/CTestState.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace korvix;

using irr::core::vector3df;

namespace {

// A template "Box3" of 200 x 100 with a title, a body, three "Button"
// buttons (pictures of 40 x 20 at x 10, 60 and 110, y 60), and what must not
// be bound: a "Button" that is a plain control, a button named otherwise and
// a "Button" one level deeper. Its child "Slow" takes 100 ms to leave.
struct SBoxScene
{
	SBoxScene()
	{
		BaseNode* look = Scene.addTemplate("Box3");
		look->setBounds({200.f, 100.f, 0.f});
		Scene.addPart<TextNode>(look, "TitleText", {10.f, 10.f, 0.f}, {180.f, 20.f, 0.f});
		Scene.addPart<TextNode>(look, "BodyText", {10.f, 30.f, 0.f}, {180.f, 20.f, 0.f});
		for (float x : {10.f, 60.f, 110.f}) {
			auto* button = Scene.addPart<ButtonNode>(look, "Button", {x, 60.f, 0.f}, {40.f, 20.f, 0.f});
			Scene.addPart(button, "Picture", {}, {40.f, 20.f, 0.f});
		}
		Scene.addPart<ControlNode>(look, "Button", {160.f, 60.f, 0.f}, {30.f, 20.f, 0.f});
		Scene.addPart<ButtonNode>(look, "Other", {160.f, 10.f, 0.f}, {30.f, 20.f, 0.f});
		BaseNode* group = Scene.addPart<BaseNode>(look, "Group", {}, {1.f, 1.f, 0.f});
		Scene.addPart<ButtonNode>(group, "Button", {}, {10.f, 10.f, 0.f});
		BaseNode* slow = Scene.addPart<BaseNode>(look, "Slow", {}, {1.f, 1.f, 0.f});
		auto leaving = CSmartPointer<test::CTestState>::adopt(new test::CTestState(NameId("NavBackFrom"), 100));
		slow->addState(leaving.get());

		Recorder = test::CNodeEventRecorder::attach(Scene.Scene.get(), "below", Log);
		Recorder->Hook = [this](CEvent* event) {
			if (auto* result = dynamic_cast<CEventMessageBoxResult*>(event))
				Results.push_back(result->getResult());
		};
		Scene.show();
		Box = nodeCast<MessageBoxNode>(
			Scene.Scene->openTemplateScene(NameId("Box3"), {L"Yes", L"No"}, L"Title", L"Body"));
		Scene.update();
		Log.clear();
	}
	std::wstring captionOf(uint32_t index) const { return Box->getButton(index)->getText(); }
	bool boxIsOpen() const { return Box && Scene.Manager->getActiveScene() == Box; }

	test::CTemplatedScene Scene;
	MessageBoxNode* Box = nullptr;
	std::vector<std::string> Log;
	std::vector<int32_t> Results;
	CSmartPointer<test::CNodeEventRecorder> Recorder;
};

TEST(MessageBoxNodeTest, BindsTheDirectButtonsAndGivesMissingCaptionsNone)
{
	SBoxScene scene;
	ASSERT_NE(scene.Box, nullptr);
	EXPECT_EQ(scene.Box->getPosition(), vector3df(300.f, 250.f, 0.f));
	ASSERT_EQ(scene.Box->getButtonCount(), 3u);
	for (uint32_t i = 0; i < 3; ++i)
		EXPECT_EQ(scene.Box->getButton(i)->getParent(), scene.Box->getTemplateRoot());
	EXPECT_EQ(scene.captionOf(0), L"Yes");
	EXPECT_EQ(scene.captionOf(1), L"No");
	EXPECT_EQ(scene.captionOf(2), L"");
	ASSERT_NE(scene.Box->getTitleNode(), nullptr);
	ASSERT_NE(scene.Box->getBodyNode(), nullptr);
	EXPECT_EQ(scene.Box->getTitleNode()->getText(), L"Title");
	EXPECT_EQ(scene.Box->getBodyNode()->getText(), L"Body");
	// a title set while the box is shown is shown at once
	scene.Box->setTitleText(L"New title");
	EXPECT_EQ(scene.Box->getTitleNode()->getText(), L"New title");
	scene.Box->setButtonTexts({L"A"});
	EXPECT_EQ(scene.captionOf(0), L"A");
	EXPECT_EQ(scene.captionOf(1), L"");
}

// The press reaches the button through the box; the result reaches the scene
// below once the box's "NavBackFrom" has ended, and the box goes.
TEST(MessageBoxNodeTest, ThePressedButtonsPositionReachesTheSceneBelowAfterTheBoxLeft)
{
	SBoxScene scene;
	scene.Scene.click(300 + 65, 250 + 65);
	scene.Scene.update();
	EXPECT_FALSE(scene.boxIsOpen());
	EXPECT_EQ(scene.Results, std::vector<int32_t>{});
	scene.Scene.runScenes(50);
	scene.Scene.update();
	EXPECT_EQ(scene.Results, std::vector<int32_t>{});
	scene.Scene.runScenes(50);
	scene.Scene.update();
	EXPECT_EQ(scene.Results, std::vector<int32_t>{1});
	EXPECT_EQ(scene.Scene.Manager->getChildCount(), 1u);
	for (const char* id : {"below 37", "below 38", "below 39"})
		EXPECT_EQ(std::find(scene.Log.begin(), scene.Log.end(), id), scene.Log.end()) << id;
}

// The pointer over a button hovers it and (focus on hover) focuses it; the
// box passing its own hover and focus down does not take them back.
TEST(MessageBoxNodeTest, AButtonKeepsTheHoverAndFocusThePointerGave)
{
	SBoxScene scene;
	scene.Scene.input<CEventSystemMouseMove>(300 + 65, 250 + 65);
	ButtonNode* second = scene.Box->getButton(1);
	EXPECT_TRUE(second->isHovered());
	EXPECT_TRUE(second->isFocused());
	EXPECT_TRUE(scene.Box->isHovered());
	scene.Scene.input<CEventSystemMouseMove>(300 + 15, 250 + 65);
	EXPECT_FALSE(second->isHovered());
	EXPECT_TRUE(scene.Box->getButton(0)->isHovered());
}

// Only bound buttons close the box.
TEST(MessageBoxNodeTest, ControlsThatAreNotBoundButtonsDoNotCloseIt)
{
	SBoxScene scene;
	ControlNode* root = scene.Box->getTemplateRoot();
	std::vector<ControlNode*> others;
	for (uint32_t i = 0; i < root->getChildCount(); ++i) {
		auto* control = nodeCast<ControlNode>(root->getChild(i));
		const bool bound = nodeCast<ButtonNode>(control) && control->getName() == NameId("Button");
		if (control && !bound)
			others.push_back(control);
	}
	others.push_back(nodeCast<ControlNode>(root->findChild(NameId("Group"), 1)->getChild(0)));
	ASSERT_EQ(others.size(), 3u);
	for (ControlNode* control : others) {
		ASSERT_NE(control, nullptr);
		EXPECT_TRUE(control->click());
		scene.Scene.update();
		scene.Scene.runScenes(100);
		scene.Scene.update();
		EXPECT_TRUE(scene.boxIsOpen()) << control->getName().toString();
	}
	EXPECT_EQ(scene.Results, std::vector<int32_t>{});
}

// Closed without a button (by code), the box hands on -1, never a button's position.
TEST(MessageBoxNodeTest, ABoxClosedByCodeGivesNoButton)
{
	SBoxScene scene;
	ASSERT_TRUE(scene.Box->closeScenes(0));
	scene.Scene.runScenes(100);
	scene.Scene.update();
	EXPECT_EQ(scene.Results, std::vector<int32_t>{MessageBoxNode::NoButton});
}

} // namespace
