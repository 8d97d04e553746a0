// The demo's list and edit box in the real SDL window: pointer and key events
// pushed into SDL's queue reach them through the platform layer, the
// application and the scene manager.
#include "engine/app/CApplication.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/SystemEvents.h"
#include "engine/io/IFileSystem.h"
#include "engine/nodes/EditNode.h"
#include "engine/nodes/ListNode.h"
#include "engine/nodes/SliderNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/platform/CSdlWindowSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/app/GLoadFirstContent.h"
#include "tests/support/CRecordingListener.h"
#include "tests/support/WindowTestParameters.h"
#include "tests/support/WindowWaits.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace korvix {
namespace {

class DemoListsWindow : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Windows = CSmartPointer<platform::IWindowSystem>::adopt(platform::createSdlWindowSystem());
		SApplicationParameters parameters = test::windowTestParameters(Windows.get());
		parameters.Width = 1024;
		parameters.Height = 768;
		App = CSmartPointer<CApplication>::adopt(createApplication(parameters));
		ASSERT_TRUE(App) << "no window could be made: is an X server running?";
		Window = static_cast<Uint32>(App->getWindowHandle());
		ASSERT_TRUE(App->getFileSystem()->addArchive(BUILT_ASSETS_FOLDER));
		Content = CSmartPointer<CContentManager>::adopt(App->createContentManager());
		App->addEventListener(Content.get(), 1);
		Timers = CSmartPointer<CTimerManager>::adopt(App->createTimerManager());
		App->addEventListener(Timers.get(), 2);
		Scenes = CSmartPointer<SceneManager>::adopt(App->createSceneManager());
		Scenes->setTimerManager(Timers.get());
		App->addEventListener(Scenes.get(), 3);
		LoadedFirst = std::make_unique<quellbay::GLoadFirstContent>(App.get(), Content.get());
		ASSERT_TRUE(LoadedFirst->load("LoadFirst.xml"));
		Scenes->setTemplateCollection(LoadedFirst->getTemplateCollection());
		auto demo = CSmartPointer<CContent>::adopt(Content->getContent(ECT_SCENE_NODE, "demo/EngineDemo.kscn", false));
		LoadedAt = App->getRealTime();
		Demo = CSmartPointer<SceneNode>(dynamic_cast<SceneNode*>(demo.get()));
		ASSERT_TRUE(Demo);
		ASSERT_TRUE(Scenes->showScene(Demo.get()));
		Focus = CSmartPointer<test::CRecordingListener>::adopt(new test::CRecordingListener());
		App->addEventListener(Focus.get(), 0);
		App->beginLoop();
		// the window's own first messages (the focus is the last of them) and
		// the scene's transition, which keeps the pointer from it
		const std::string focused = std::to_string(CEventSystemFlowFocus::TypeId) + " 1";
		ASSERT_TRUE(runUntil([&] {
			const std::vector<std::string> focus = Focus->eventsOf({CEventSystemFlowFocus::TypeId});
			return std::find(focus.begin(), focus.end(), focused) != focus.end() &&
				!Scenes->isInTransition(Demo.get());
		})) << "the window did not get the focus, or the demo's transition did not end";
		// the edit box takes no keys until its delay after its text was set (at
		// the latest when the scene loaded) has run on the application's real clock
		ASSERT_TRUE(runUntil([&] { return App->getRealTime() - LoadedAt > EditNode::DefaultKeyDelayMs; }))
			<< "the real clock stands still";
	}
	void TearDown() override
	{
		if (!App)
			return;
		Demo = nullptr;
		if (Focus)
			App->removeEventListener(Focus.get());
		Scenes->showScene(nullptr);
		Timers->update(10);
		App->removeEventListener(Scenes.get());
		App->removeEventListener(Timers.get());
		LoadedFirst.reset();
		App->removeEventListener(Content.get());
		Content->releaseAllContent();
		Scenes = nullptr;
		Timers = nullptr;
		Content = nullptr;
		App = nullptr;
	}
	// Runs the loop until the condition holds: a loaded machine answers late,
	// and no fixed count of passes stands in for the answer.
	bool runUntil(const std::function<bool()>& condition)
	{
		// as a drawn frame does: hits are tested against current transforms
		return test::runPassesUntil(App.get(), condition, test::WindowDeadline, [this] { Scenes->updateAbsoluteTransform(); });
	}
	// Runs the loop until everything pushed before has been handled: a focus
	// message pushed behind it comes through last.
	void runUntilHandled()
	{
		const size_t seen = Focus->eventsOf({CEventSystemFlowFocus::TypeId}).size();
		SDL_Event focus{};
		focus.type = SDL_WINDOWEVENT;
		focus.window.windowID = Window;
		focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
		push(focus);
		ASSERT_TRUE(runUntil([&] { return Focus->eventsOf({CEventSystemFlowFocus::TypeId}).size() > seen; }))
			<< "what was pushed was not handled";
	}
	void push(SDL_Event& event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
	void clickAt(int x, int y)
	{
		SDL_Event move{};
		move.type = SDL_MOUSEMOTION;
		move.motion.windowID = Window;
		move.motion.x = x;
		move.motion.y = y;
		push(move);
		for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
			SDL_Event button{};
			button.type = type;
			button.button.windowID = Window;
			button.button.button = SDL_BUTTON_LEFT;
			button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
			button.button.x = x;
			button.button.y = y;
			push(button);
		}
		runUntilHandled();
	}
	void key(SDL_Keycode keycode, SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE, const char* text = nullptr)
	{
		SDL_Event event{};
		event.type = SDL_KEYDOWN;
		event.key.windowID = Window;
		event.key.state = SDL_PRESSED;
		event.key.keysym.sym = keycode;
		event.key.keysym.scancode = scancode;
		event.key.keysym.mod = modifiers;
		push(event);
		if (text) {
			SDL_Event input{};
			input.type = SDL_TEXTINPUT;
			input.text.windowID = Window;
			std::strncpy(input.text.text, text, sizeof(input.text.text) - 1);
			push(input);
		}
		event.type = SDL_KEYUP;
		event.key.state = SDL_RELEASED;
		push(event);
		runUntilHandled();
	}
	template <class TNode>
	TNode* part(const char* name) const
	{
		return nodeCast<TNode>(Demo->findChild(NameId(name), 1));
	}

	CSmartPointer<platform::IWindowSystem> Windows;
	CSmartPointer<CApplication> App;
	Uint32 Window = 0;
	CSmartPointer<CContentManager> Content;
	CSmartPointer<CTimerManager> Timers;
	CSmartPointer<SceneManager> Scenes;
	std::unique_ptr<quellbay::GLoadFirstContent> LoadedFirst;
	CSmartPointer<SceneNode> Demo;
	CSmartPointer<test::CRecordingListener> Focus;
	uint32_t LoadedAt = 0;
};

// A press at the right end of the scroll bar's track shows the last page of the
// circular list, not its first.
TEST_F(DemoListsWindow, TheFruitsScrollByTheirScrollBar)
{
	auto* fruits = part<ListNode>("Fruits");
	ASSERT_NE(fruits, nullptr);
	ASSERT_NE(fruits->getSlider(), nullptr);
	BaseNode* track = fruits->getSlider()->getSlidingArea();
	ASSERT_NE(track, nullptr);
	const irr::core::matrix4& place = track->getAbsoluteTransform();
	clickAt(static_cast<int>(place[12] + track->getBounds().X - 1.f), static_cast<int>(place[13] + track->getBounds().Y / 2));
	// the slider tells the list through a queued event, delivered on a later update
	runUntil([&] { return fruits->getTopItem() == fruits->getItemCount() - 3; });
	EXPECT_EQ(fruits->getTopItem(), fruits->getItemCount() - 3);
	auto* first = asTextNode(fruits->getElement(0)->findChild(NameId("Text"), 1));
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->getText(), L"Lemon");
}

TEST_F(DemoListsWindow, TheNameEditTakesKeysTypedInTheWindow)
{
	auto* edit = part<EditNode>("NameEdit");
	ASSERT_NE(edit, nullptr);
	const irr::core::matrix4& place = edit->getAbsoluteTransform();
	clickAt(static_cast<int>(place[12] + 170.f), static_cast<int>(place[13] + 14.f));
	ASSERT_TRUE(edit->isFocused());
	key(SDLK_END, SDL_SCANCODE_END);
	for (int i = 0; i < 5; ++i)
		key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
	key(SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, "A");
	key(SDLK_n, SDL_SCANCODE_N, KMOD_NONE, "n");
	key(SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_NONE, "-");
	key(SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, " ");
	key(SDLK_4, SDL_SCANCODE_4, KMOD_NONE, "4");
	key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
	EXPECT_EQ(edit->getText(), L"An 4");
	EXPECT_EQ(edit->getTextNode()->getText(), L"An 4");
	EXPECT_EQ(edit->getCaretColumn(), 3);
}

} // namespace
} // namespace korvix
