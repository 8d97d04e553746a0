// The main loop's allocations on the engine's side: the engine demo runs
// through the application's frames, and every operator new of the main
// thread while it runs settled is counted (AllocationCounter).
#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/ListenerPriority.h"
#include "engine/core/SystemEvents.h"
#include "engine/io/IFileSystem.h"
#include "engine/nodes/SoundNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/sound/CSoundManager.h"
#include "engine/sound/CSoundPack.h"
#include "engine/video/CQuadBatch.h"
#include "engine/video/CVideoDevice.h"
#include "tests/engine/alloc/AllocationCounter.h"
#include "tests/support/CDemoScene.h"
#include "tests/support/CFakePlatform.h"

#include <gtest/gtest.h>
#include <irrlicht.h>
#include <sstream>
#include <thread>
#include <vector>

namespace korvix {
namespace {

// Frames before counting: the scene's transition ends, the particle systems
// fill up, every animation has gone round once (the longest, the ticker of
// the clipped text, takes 16.5 s).
constexpr int WarmUpFrames = 1200;
// Frames counted: a lap of the walker, whose end ends its state, and several
// rounds of the other animations.
constexpr int CountedFrames = 1000;
// one update and one draw per pass
constexpr uint32_t FrameMs = 15;

// Draws the scene manager on every draw event, as a program does.
class CScenePainter : public IEventListener
{
public:
	CScenePainter(CApplication* application, SceneManager* scenes) : Application(application), Scenes(scenes)
	{
		CategoryMask = EEC_FLOW;
	}

	bool onEvent(CEvent* event) override
	{
		if (event->getTypeId() != CEventSystemFlowDraw::TypeId)
			return false;
		video::CVideoDevice* device = Application->getVideoDevice();
		irr::video::IVideoDriver* driver = Application->getVideoDriver();
		if (!driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0)))
			return false;
		Scenes->render(device);
		if (video::CQuadBatch* batch = device->getQuadBatch())
			batch->flush();
		driver->endScene();
		++Frames;
		return false;
	}

	CApplication* Application;
	SceneManager* Scenes;
	int Frames = 0;
};

// What is opened over the demo before the frames run; null opens nothing.
// A node's pre- and post-listener, as game code adds them: asked for every
// event the node takes, consuming none.
class CWatchingListener : public IEventListener
{
public:
	bool onEvent(CEvent*) override
	{
		++Asked;
		return false;
	}

	int Asked = 0;
};

struct SSceneCase
{
	const char* Name;
	SceneNode* (*Open)(test::CDemoScene& demo);
};

// The engine demo of the built content on the null video driver, shown by a
// scene manager that the application's main loop updates and draws.
class MainLoopAllocationTest : public testing::TestWithParam<SSceneCase>
{
protected:
	void SetUp() override
	{
		SApplicationParameters parameters;
		// the fake window system makes a null device for every driver, with a window
		parameters.DriverType = EDT_OPENGL_DRIVER;
		parameters.Width = 1024;
		parameters.Height = 768;
		parameters.WindowSystem = Windows.get();
		parameters.Clock = Clock.get();
		Application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
		ASSERT_TRUE(Application);
		ASSERT_EQ(Application->getVideoDriver()->getDriverType(), irr::video::EDT_NULL);
		ASSERT_TRUE(Application->getFileSystem()->addArchive(BUILT_ASSETS_FOLDER));
		Application->setUpdateStep(FrameMs);

		Content = CSmartPointer<CContentManager>::adopt(Application->createContentManager());
		Application->addEventListener(Content.get(), ELP_CONTENT_MANAGER);
		Timers = CSmartPointer<CTimerManager>::adopt(Application->createTimerManager());
		Application->addEventListener(Timers.get(), ELP_TIMER_MANAGER);
		Scenes = CSmartPointer<SceneManager>::adopt(Application->createSceneManager());
		Scenes->setTimerManager(Timers.get());
		Scenes->setSortRenderables(true);
		Application->addEventListener(Scenes.get(), ELP_SCENE_MANAGER);
		Painter = CSmartPointer<CScenePainter>::adopt(new CScenePainter(Application.get(), Scenes.get()));
		Application->addEventListener(Painter.get(), ELP_OVERLAY);

		// what the demo needs loaded first
		ASSERT_TRUE(Application->getTextDictionary()->load("strings/Dictionary.xml"));
		for (const auto& [type, path] : {std::pair{ECT_ATLAS_TEXTURE_COLLECTION, "demo/DemoBackground.xml"},
				 std::pair{ECT_ATLAS_TEXTURE_COLLECTION, "demo/DemoAtlas.xml"},
				 std::pair{ECT_SOUND_PACK, "demo/sounds/DemoSoundPack.xml"},
				 std::pair{ECT_PARTICLE_COLLECTION, "demo/DemoParticles.xml"},
				 std::pair{ECT_SCENE_NODE, "demo/DemoTemplates.kscn"}}) {
			auto content = CSmartPointer<CContent>::adopt(Content->getContent(type, path, true));
			ASSERT_TRUE(content) << path;
			if (auto* pack = dynamic_cast<CSoundPack*>(content.get()))
				pack->registerCues(Application->getSoundManager());
			if (auto* templates = nodeCast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(content.get())))
				Scenes->setTemplateCollection(templates);
			Loaded.push_back(content);
		}
		ASSERT_TRUE(Scenes->getTemplateCollection());

		test::CDemoScene::registerClass();
		auto demo = CSmartPointer<CContent>::adopt(Content->getContent(ECT_SCENE_NODE, "demo/EngineDemo.kscn", false));
		Demo = CSmartPointer<test::CDemoScene>(dynamic_cast<test::CDemoScene*>(demo.get()));
		ASSERT_TRUE(Demo) << "the demo's root is no DemoScene";
		ASSERT_TRUE(Scenes->showScene(Demo.get()));
		Demo->addPreListener(Watcher.get());
		Demo->addPostListener(Watcher.get());
		Application->beginLoop();
		Shown = Demo.get();
		if (GetParam().Open) {
			// over the demo once its own transition has ended
			runFrames(100);
			Shown = GetParam().Open(*Demo);
			ASSERT_TRUE(Shown);
		}
	}

	void TearDown() override
	{
		if (Application) {
			Application->removeEventListener(Painter.get());
			Application->removeEventListener(Scenes.get());
		}
		if (Demo) {
			Demo->removePreListener(Watcher.get());
			Demo->removePostListener(Watcher.get());
		}
		if (Scenes) {
			Scenes->showScene(nullptr);
			Timers->update(1);
		}
		Demo = nullptr;
		Scenes = nullptr;
		Loaded.clear();
		if (Application) {
			Application->removeEventListener(Timers.get());
			Application->removeEventListener(Content.get());
		}
		if (Content)
			Content->releaseAllContent();
		Content = nullptr;
		Timers = nullptr;
		Painter = nullptr;
		Application = nullptr;
	}

	// Passes of the main loop, each one update of FrameMs and one draw.
	void runFrames(int frames)
	{
		for (int i = 0; i < frames; ++i) {
			Clock->Now += FrameMs;
			Application->runPass();
		}
	}

	CSmartPointer<test::CFakeWindowSystem> Windows = CSmartPointer<test::CFakeWindowSystem>::adopt(new test::CFakeWindowSystem());
	CSmartPointer<test::CFakeClock> Clock = CSmartPointer<test::CFakeClock>::adopt(new test::CFakeClock());
	CSmartPointer<CApplication> Application;
	CSmartPointer<CContentManager> Content;
	CSmartPointer<CTimerManager> Timers;
	CSmartPointer<SceneManager> Scenes;
	CSmartPointer<CScenePainter> Painter;
	std::vector<CSmartPointer<CContent>> Loaded;
	CSmartPointer<test::CDemoScene> Demo;
	CSmartPointer<CWatchingListener> Watcher = CSmartPointer<CWatchingListener>::adopt(new CWatchingListener());
	// the scene on top; lent
	SceneNode* Shown = nullptr;
};

std::string describe(const test::SAllocationCount& count)
{
	std::ostringstream text;
	text << count.Count << " allocations, " << count.Bytes << " bytes; the first of";
	for (size_t i = 0; i < count.Count && i < count.FirstSizes.size(); ++i)
		text << " " << count.FirstSizes[i];
	text << " bytes (break on korvix::test::onCountedAllocation to see where)";
	return text.str();
}

TEST_P(MainLoopAllocationTest, SettledScenesAllocateNothingPerFrame)
{
	const int framesBefore = Painter->Frames;
	runFrames(WarmUpFrames);
	ASSERT_FALSE(Scenes->isInTransition(Demo.get())) << "the demo's transition has not ended";
	ASSERT_FALSE(Scenes->isInTransition(Shown)) << "the transition of the scene on top has not ended";
	ASSERT_EQ(Scenes->getActiveScene(), Shown);
	auto* music = nodeCast<SoundNode>(Demo->findChild(NameId("Music"), 1));
	ASSERT_TRUE(music);
	EXPECT_TRUE(music->isPlaying()) << "the demo's music does not play: the sound path is not measured";

	const int statesDoneBefore = Demo->getChildStatesDone();
	const int askedBefore = Watcher->Asked;

	test::CAllocationCounter counter;
	counter.start();
	runFrames(CountedFrames);
	const test::SAllocationCount count = counter.stop();
	EXPECT_EQ(Painter->Frames, framesBefore + WarmUpFrames + CountedFrames);
	// the quads of the last frame reached the driver
	EXPECT_GT(Application->getVideoDriver()->getPrimitiveCountDrawn(), 100u);
	// the walker's lap ends its state, which enters itself again
	EXPECT_GT(Demo->getChildStatesDone(), statesDoneBefore) << "no state ended: their events are not measured";
	EXPECT_GT(Watcher->Asked, askedBefore + CountedFrames) << "the demo's listeners were not asked every frame";
	EXPECT_EQ(count.Count, 0u) << describe(count);
}

const SSceneCase SceneCases[] = {
	{"Demo", nullptr},
	{"TabPagesOverTheDemo", [](test::CDemoScene& demo) { return demo.openSceneFile("demo/DemoTabs.kscn", true); }},
	{"MessageBoxOverTheDemo",
		[](test::CDemoScene& demo) {
			return demo.openTemplateScene(NameId("MessageBox2Buttons"), {L"Yes", L"No"}, L"A message box",
				L"Which answer reaches the scene below?");
		}},
};

INSTANTIATE_TEST_SUITE_P(Scenes, MainLoopAllocationTest, testing::ValuesIn(SceneCases),
	[](const testing::TestParamInfo<SSceneCase>& info) { return std::string(info.param.Name); });

// A new int that the compiler may not fold away with its delete.
void allocateAndFree()
{
	int* value = new int(1);
	asm volatile("" : : "r"(value) : "memory");
	delete value;
}

} // namespace

// Outside the anonymous namespace: their symbols are exported, as the engine's are.
__attribute__((noinline)) void allocateInExcludedCaller()
{
	int* value = new int(5);
	asm volatile("" : : "r"(value) : "memory");
	delete value;
}

__attribute__((noinline)) void allocateForCaller()
{
	auto* value = new double(6);
	asm volatile("" : : "r"(value) : "memory");
	delete value;
}

__attribute__((noinline)) void allocateThroughHelper()
{
	allocateForCaller();
	// no tail call: this frame stays on the stack
	asm volatile("" : : : "memory");
}

namespace {

// The counter itself: a missed allocation would make the test above pass for nothing.
TEST(AllocationCounter, CountsThisThreadsAllocationsOutsideTheExcludedCallers)
{
	test::CAllocationCounter counter;
	counter.start({{"korvix::allocateForCaller("},
		{{"korvix::allocateInExcludedCaller(", "the case's own"}, {"korvix::allocateThroughHelper(", "the case's own"}}});
	allocateAndFree();
	std::vector<char> block(100);
	allocateInExcludedCaller();
	allocateThroughHelper();
	allocateForCaller();
	std::thread([] { allocateAndFree(); }).join();
	const test::SAllocationCount& count = counter.stop();
	allocateAndFree();
	// the int, the vector's block, the helper's own double and the thread
	// object's state; not the excluded ones, nor those of the other thread or
	// after the stop
	EXPECT_EQ(count.Count, 4u);
	EXPECT_EQ(count.FirstSizes[0], sizeof(int));
	EXPECT_EQ(count.FirstSizes[1], 100u);
	EXPECT_EQ(count.FirstSizes[2], sizeof(double));
	EXPECT_EQ(count.Excluded, 2u);
	EXPECT_EQ(counter.getCount().Count, count.Count);
}

} // namespace
} // namespace korvix
