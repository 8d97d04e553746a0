/*
 * Drives a scene manager through its event queue, scene changes, closing and drawing, and checks
 * the results by names and event lines collected in a log. Time moves by hand at two levels: the
 * manager's own timer manager delivers queued events and lets closed scenes leave the child list,
 * while each shown scene has a timer manager that runs its transition states. A test that closes a
 * scene must therefore update the manager's timers before it counts children. The drawing tests
 * use Irrlicht's null driver, and the largest of them compares the recorded draws with a plain
 * heap sort of the same entries.
 */
#include "engine/app/CApplication.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/ListenerPriority.h"
#include "engine/core/SystemEvents.h"
#include "engine/nodes/NodeLibrary.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/CQuadBatch.h"
#include "engine/video/CVideoDevice.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CFakePlatform.h"
#include "tests/support/CNodeEventRecorder.h"
#include "tests/support/CRecordingBatchBackend.h"
#include "tests/support/CRenderRecorder.h"
#include "tests/support/CTestState.h"

#include <IrrlichtDevice.h>
#include <functional>
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <algorithm>

using namespace korvix;


namespace {

// Writes "<name>" for every event it is given; posts what Posts says while handling.
class CNamedListener : public IEventListener
{
public:
	// Keeps a reference to the log, not a copy, so the log must outlive the listener.
	CNamedListener(std::string name, std::vector<std::string>& log) : Name(std::move(name)), Log(log)
	{
		// Sets all 32 category bits, so no event is held back by its category.
		CategoryMask = 0xFFFFFFFFu;
	}
	bool onEvent(CEvent*) override
	{
		// Written before OnDelivery runs, so the log shows the order of delivery even when the
		// handler posts more events.
		Log.push_back(Name);
		if (OnDelivery)
			OnDelivery();
		return true;
	}
	std::function<void()> OnDelivery;

private:
	std::string Name;
	std::vector<std::string>& Log;
};

// Holds a manager with its own timers. Transitions are optional: scenes made without a duration
// change at once, which lets most tests skip the waiting.
struct SceneManagerFixture : public ::testing::Test
{
	// The queue is emptied when this timer manager is updated, so the manager needs it before a
	// test posts anything.
	void SetUp() override { Manager->setTimerManager(Timers.get()); }

	// A scene with one child that has transition states of the duration.
	CSmartPointer<SceneNode> makeScene(const char* name, uint32_t durationMs = 0)
	{
		// The transition states sit on the child, not on the scene, so a scene counts as in
		// transition while something beneath it still runs. With a duration of 0 no states are
		// added and the transition is over immediately.
		auto scene = CSmartPointer<SceneNode>::adopt(new SceneNode(ContentId()));
		scene->setName(NameId(name));
		auto* child = scene->addNewChild<BaseNode>();
		child->setName(NameId(std::string(name) + "Child"));
		if (durationMs) {
			for (const char* state : {"NavTo", "NavFrom", "NavBackTo", "NavBackFrom"}) {
				auto run = CSmartPointer<test::CTestState>::adopt(new test::CTestState(NameId(state), durationMs));
				child->addState(run.get());
			}
		}
		return scene;
	}
	// Advances the timer managers of the scenes, which is what ends transitions. The manager's own
	// Timers are not touched, so queued events and closed scenes wait.
	void updateScenes(uint32_t ms)
	{
		// Asks for the child count on each turn because an update may change the list. Children
		// that are not scenes, or have no timer manager, are passed over.
		for (uint32_t i = 0; i < Manager->getChildCount(); ++i) {
			if (auto* scene = nodeCast<SceneNode>(Manager->getChild(i)))
				if (scene->getTimerManager())
					scene->getTimerManager()->update(ms);
		}
	}
	// Lists the scenes from bottom to top: a scene opened over "First" comes after it.
	std::vector<std::string> childNames() const
	{
		std::vector<std::string> names;
		for (uint32_t i = 0; i < Manager->getChildCount(); ++i)
			names.push_back(Manager->getChild(i)->getName().toString());
		return names;
	}

	CSmartPointer<CTimerManager> Timers = CSmartPointer<CTimerManager>::adopt(new CTimerManager());
	CSmartPointer<SceneManager> Manager = CSmartPointer<SceneManager>::adopt(new SceneManager(ContentId()));
	std::vector<std::string> Log;
};


// A node that draws one 8 x 8 quad at its place, as a sprite does; with
// DrawsAlone it draws it between flushes of its own, with its own material.
class CQuadDrawNode : public BaseNode
{
public:
	using BaseNode::BaseNode;
	void collectRenderables(RenderList& list) override
	{
		// A node that is not to be drawn leaves out its children as well.
		if (!prepareRender())
			return;
		// Its own entry goes in ahead of those of its children, so without sorting a parent is
		// drawn first.
		addRenderEntry(list, Order);
		collectChildRenderables(list);
	}
	void render(video::CVideoDevice* device, const irr::core::rectf*) override
	{
		// Takes just the translation from the matrix, elements 12 to 14, so rotation and scale
		// have no effect on the quad.
		const irr::core::matrix4& m = getAbsoluteTransform();
		const irr::core::vector2df corners[4] = {{m[12], m[13]}, {m[12] + 8.f, m[13]}, {m[12] + 8.f, m[13] + 8.f},
			{m[12], m[13] + 8.f}};
		const irr::core::vector2df uv[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
		video::CQuadBatch* batch = device->getQuadBatch();
		// Sends off the quads gathered so far, so this node's quad cannot share a draw with them.
		// The second flush does the same towards the quads that follow.
		if (DrawsAlone)
			batch->flush();
		batch->addQuadFromCorners(DrawsAlone ? &aloneMaterial() : &sharedMaterial(), corners, uv, m[14],
			getAbsoluteTint());
		if (DrawsAlone)
			batch->flush();
	}
	// One static object for all nodes, so quads of different nodes carry the same material and can
	// be batched together.
	static const irr::video::SMaterial& sharedMaterial()
	{
		static irr::video::SMaterial material;
		return material;
	}
	static const irr::video::SMaterial& aloneMaterial()
	{
		static const irr::video::SMaterial material = [] {
			irr::video::SMaterial made;
			// Differs from the default thickness of 1, which makes the draws of these nodes
			// recognisable in a DrawList.
			made.Thickness = 2.f;
			return made;
		}();
		return material;
	}

	uint32_t Order = 0;
	bool DrawsAlone = false;
};

// Every draw as its material's thickness, then its vertices in index order.
using DrawList = std::vector<std::pair<float, std::vector<video::SQuadVertex>>>;

// Copies the draws out of the back end, so the result stays good after backend.Draws is cleared
// for the next pass.
DrawList drawsOf(const test::CRecordingBatchBackend& backend)
{
	DrawList draws;
	for (const auto& draw : backend.Draws)
		draws.emplace_back(draw.Material.Thickness, test::CRecordingBatchBackend::resolve(draw));
	return draws;
}

// The pass as the scene manager drew it before its own sort: the entries
// themselves heap-sorted by Irrlicht, then drawn in one batch.
DrawList drawnWithEntryHeapSort(BaseNode* scene, video::CVideoDevice* device, test::CRecordingBatchBackend& backend)
{
	// Throws away the draws recorded so far. A caller that wants to compare them must have copied
	// them with drawsOf first.
	backend.Draws.clear();
	RenderList entries;
	scene->collectRenderables(entries);
	// Sorts the entries directly, so equal ones come out in the order of Irrlicht's heap sort.
	// That order is what the manager's pass has to match.
	entries.sort();
	video::CQuadBatch* batch = device->getQuadBatch();
	batch->flush();
	batch->begin();
	for (uint32_t i = 0; i < entries.size(); ++i)
		entries[i].Node->render(device, nullptr);
	batch->end();
	return drawsOf(backend);
}

} // namespace

// Oldest first; of the events queued while one is delivered, the last queued first.
TEST_F(SceneManagerFixture, QueueDeliversNewerEventsOfADeliveryFirst)
{
	auto a = CSmartPointer<CNamedListener>::adopt(new CNamedListener("A", Log));
	auto b = CSmartPointer<CNamedListener>::adopt(new CNamedListener("B", Log));
	auto c = CSmartPointer<CNamedListener>::adopt(new CNamedListener("C", Log));
	auto d = CSmartPointer<CNamedListener>::adopt(new CNamedListener("D", Log));
	// The local event goes out of scope when the lambda returns, long before delivery, so the
	// queue has to keep what it needs.
	auto post = [this](IEventListener* to) {
		CScopedEvent<CEventScene> event;
		Manager->postEvent(to, ERM_SELF, event.get());
	};
	// Lets "A" post on its first delivery only, so the queue runs dry.
	bool once = true;
	a->OnDelivery = [&] {
		if (!once)
			return;
		once = false;
		post(c.get());
		post(d.get());
	};
	post(a.get());
	post(b.get());
	Timers->update(1);
	// The queue starts as A, B. Delivering A adds C and then D, and these two go ahead of B with
	// the newer one first, which gives A, D, C, B.
	EXPECT_EQ(Log, (std::vector<std::string>{"A", "D", "C", "B"}));
}

// A queued event holds its listener; handlers that queue on every delivery
// cannot hang the update.
TEST_F(SceneManagerFixture, QueueHoldsListenersAndBoundsADrain)
{
	auto* listener = new CNamedListener("gone", Log);
	CScopedEvent<CEventScene> event;
	Manager->postEvent(listener, ERM_SELF, event.get());
	// Gives up the test's reference while the event is still queued. The listener now lives only
	// through the queue, and its name in the log proves that it did.
	listener->drop();
	Timers->update(1);
	EXPECT_EQ(Log, (std::vector<std::string>{"gone"}));

	test::CScopedLogCapture capture;
	auto loop = CSmartPointer<CNamedListener>::adopt(new CNamedListener("loop", Log));
	// Each delivery queues the next one, so a drain that ran until the queue was empty would never
	// end.
	loop->OnDelivery = [&] { Manager->postEvent(loop.get(), ERM_SELF, event.get()); };
	Manager->postEvent(loop.get(), ERM_SELF, event.get());
	Timers->update(1);
	// The update stopped at its limit with the latest event still waiting; it is put off, not
	// lost.
	EXPECT_EQ(Manager->getQueuedEventCount(), 1u);
	EXPECT_TRUE(capture.contains("Scene manager: too many queued events in one update, the rest waits for the next"));
	// Breaks the chain, so the next update delivers the waiting event and leaves the queue empty.
	loop->OnDelivery = nullptr;
	Timers->update(1);
	EXPECT_EQ(Manager->getQueuedEventCount(), 0u);
}

// Walks one full round: show, open a second scene over it, close that again. At each stage it
// checks the state during the transition and after it.
TEST_F(SceneManagerFixture, ShowPushAndBackRunTransitionsAndHideTheSceneBelow)
{
	auto first = makeScene("First", 100);
	auto second = makeScene("Second", 100);
	auto recorder = test::CNodeEventRecorder::attach(first.get(), "first", Log);
	ASSERT_TRUE(Manager->showScene(first.get()));
	EXPECT_TRUE(Manager->isInTransition(first.get()));
	// A scene in transition cannot be shown again, not even the same one.
	EXPECT_FALSE(Manager->showScene(first.get()));
	updateScenes(100);
	EXPECT_FALSE(Manager->isInTransition(first.get()));
	EXPECT_TRUE(first->isFocused());

	// With false the scene below is to be hidden, but this takes effect only when the transition
	// ends; until then both scenes are in the child list.
	ASSERT_TRUE(first->openScene(second.get(), false));
	EXPECT_EQ(Manager->getActiveScene(), second.get());
	EXPECT_EQ(second->getSceneBelow(), first.get());
	EXPECT_EQ(childNames(), (std::vector<std::string>{"First", "Second"}));
	// input during the transition is dropped
	CScopedEvent<CEventSystemMouseLeftDown> down(1, 1);
	Log.clear();
	auto secondRecorder = test::CNodeEventRecorder::attach(second.get(), "second", Log);
	// The result is false because the event is dropped. The same event sent again after the
	// transition gives the line "second 22".
	EXPECT_FALSE(Manager->sendDown(ERM_SELF_THEN_DOWN, down.get()));
	EXPECT_TRUE(std::none_of(Log.begin(), Log.end(), [](const std::string& l) { return l == "second 22"; }));
	updateScenes(100);
	// Once covered, the first scene is hidden and its timers stand still, so nothing in it moves
	// on while it cannot be seen.
	EXPECT_FALSE(first->isVisible());
	EXPECT_FALSE(first->getTimerManager()->isEnabled());
	EXPECT_TRUE(second->isFocused());
	Manager->sendDown(ERM_SELF_THEN_DOWN, down.get());
	EXPECT_NE(std::find(Log.begin(), Log.end(), "second 22"), Log.end());

	// Closing shows the scene below and starts its timers again at once, before the way back has
	// finished; its transition could not run otherwise.
	ASSERT_TRUE(second->closeScenes(0));
	EXPECT_TRUE(first->isVisible());
	EXPECT_TRUE(first->getTimerManager()->isEnabled());
	EXPECT_EQ(Manager->getActiveScene(), first.get());
	updateScenes(100);
	// The closed scene stays a child until the manager's own timers are updated, so the child list
	// is checked after this.
	Timers->update(1);
	EXPECT_EQ(childNames(), (std::vector<std::string>{"First"}));
	EXPECT_TRUE(first->isFocused());
	// The manager holds one timer manager per open scene; that of the closed scene must be gone.
	EXPECT_EQ(Manager->getSceneTimerManagerCount(), 1u);
}

TEST_F(SceneManagerFixture, KeepVisibleLeavesTheSceneBelowDrawnAndRunning)
{
	auto first = makeScene("First");
	auto second = makeScene("Second");
	Manager->showScene(first.get());
	// The last argument keeps the scene below visible, and its timers running with it. The scenes
	// have no transition states, so the push is finished on return.
	ASSERT_TRUE(Manager->pushScene(first.get(), second.get(), NameId(), NameId(), true));
	EXPECT_TRUE(first->isVisible());
	EXPECT_TRUE(first->getTimerManager()->isEnabled());
	EXPECT_FALSE(Manager->isInTransition(second.get()));
}

// A push that would close a loop of scene-below links is refused.
TEST_F(SceneManagerFixture, PushThatMakesACycleIsRefused)
{
	test::CScopedLogCapture capture;
	auto first = makeScene("First");
	auto second = makeScene("Second");
	Manager->showScene(first.get());
	ASSERT_TRUE(Manager->pushScene(first.get(), second.get()));
	// "First" already lies below "Second". Opening it on top would make each the scene below the
	// other, and a walk down the stack would never end.
	EXPECT_FALSE(Manager->pushScene(second.get(), first.get()));
	// The shortest loop of all: a scene as its own scene below.
	EXPECT_FALSE(Manager->pushScene(second.get(), second.get()));
	EXPECT_TRUE(capture.contains("Scene not opened: it is already below the scene it would open over"));
}

// Every refused change says why in the log, as a push does.
TEST_F(SceneManagerFixture, RefusedShowsAndBacksAreLogged)
{
	auto first = makeScene("First", 100);
	auto second = makeScene("Second", 100);
	auto stray = makeScene("Stray");
	// Starts the 100 ms transition that the first two rows depend on. No scene timers are updated
	// in this test, so it lasts for all the rows.
	Manager->showScene(first.get());
	ASSERT_TRUE(Manager->isInTransition(first.get()));
	struct SCase
	{
		const char* Name;
		std::function<bool()> Change;
		const char* Line;
	};
	// A refused change alters nothing, so the rows can share one set of scenes. In the second row
	// "Second" is not below "First" either, but the running transition is what gets reported.
	const SCase cases[] = {
		{"show during a transition", [&] { return Manager->showScene(first.get()); },
			"Scene not shown: it is in a transition"},
		{"back during a transition", [&] { return Manager->navigateBack(first.get(), second.get()); },
			"Scene not left: a scene is in a transition"},
		{"back without a scene", [&] { return Manager->navigateBack(nullptr, first.get()); },
			"Scene not left: a scene to go back from and one to go back to are needed"},
		{"back to a scene not below", [&] { return Manager->navigateBack(second.get(), stray.get()); },
			"Scene not left: the scene to go back to is not below it"},
	};
	for (const SCase& c : cases) {
		// A new capture for each row, so a line logged by an earlier row cannot satisfy this one.
		test::CScopedLogCapture capture;
		EXPECT_FALSE(c.Change()) << c.Name;
		EXPECT_TRUE(capture.contains(c.Line)) << c.Name;
	}
}

// A push while the current scene's own transition runs stops that state at its end first.
TEST_F(SceneManagerFixture, PushCutsTheRunningTransitionShort)
{
	auto first = makeScene("First", 100);
	auto second = makeScene("Second", 100);
	Manager->showScene(first.get());
	ASSERT_TRUE(Manager->isInTransition(first.get()));
	// Unlike showScene, a push is accepted while the scene it starts from is still in transition.
	ASSERT_TRUE(Manager->pushScene(first.get(), second.get()));
	EXPECT_TRUE(first->isFocused() == false);
	// 100 ms is the length of one transition. Both scenes are done after it, so the cut-off one
	// added no time of its own.
	updateScenes(100);
	EXPECT_FALSE(Manager->isInTransition(first.get()));
	EXPECT_FALSE(Manager->isInTransition(second.get()));
}

TEST_F(SceneManagerFixture, ShowingNullClosesEveryScene)
{
	auto first = makeScene("First");
	auto recorder = test::CNodeEventRecorder::attach(first.get(), "first", Log);
	Manager->showScene(first.get());
	// Drops the lines from showing the scene, so the 37 and 39 found below come from closing it.
	Log.clear();
	ASSERT_TRUE(Manager->showScene(nullptr));
	EXPECT_NE(std::find(Log.begin(), Log.end(), "first 37"), Log.end());
	EXPECT_NE(std::find(Log.begin(), Log.end(), "first 39"), Log.end());
	// There is no active scene as soon as the call returns, while the child and its timer manager
	// are checked after the next update.
	EXPECT_EQ(Manager->getActiveScene(), nullptr);
	Timers->update(1);
	EXPECT_EQ(Manager->getChildCount(), 0u);
	EXPECT_EQ(Manager->getSceneTimerManagerCount(), 0u);
}

TEST_F(SceneManagerFixture, ShowingTheShownSceneKeepsIt)
{
	auto first = makeScene("First");
	Manager->showScene(first.get());
	// Accepted because the scene has no transition running. It must neither be closed nor be added
	// a second time.
	ASSERT_TRUE(Manager->showScene(first.get()));
	Timers->update(1);
	EXPECT_EQ(childNames(), (std::vector<std::string>{"First"}));
	EXPECT_EQ(Manager->getActiveScene(), first.get());
}

// A template scene opens over a scene without 37 or 39 there, and its result
// reaches the scene below as 40 when it closes: -1 when code closed it.
TEST_F(SceneManagerFixture, TemplateSceneHandsItsResultToTheSceneBelow)
{
	// Registers the library's node classes with the factory before the template scene opens; that
	// scene turns out to be an ENT_MESSAGE_BOX_NODE.
	registerNodeLibrary(CNodeFactory::getInstance());
	auto collection = CSmartPointer<TemplateCollectionNode>::adopt(new TemplateCollectionNode(ContentId()));
	auto* box = collection->addNewChild<BaseNode>();
	box->setName(NameId("Box"));
	// At 40 by 20 in a scene of 200 by 100, the box is expected in the centre: (200 - 40) / 2 = 80
	// and (100 - 20) / 2 = 40.
	box->setBounds({40.f, 20.f, 0.f});
	box->addNewChild<BaseNode>();
	collection->onLoaded();
	Manager->setTemplateCollection(collection.get());

	auto first = makeScene("First");
	first->setBounds({200.f, 100.f, 0.f});
	Manager->showScene(first.get());
	Timers->update(1);
	// An unknown template gives null and leaves the shown scene as it is.
	EXPECT_EQ(first->openTemplateScene(NameId("Missing"), {}, L"", L""), nullptr);
	// Attached after the scene was shown, so a 37 or 39 in the log could only come from the box
	// opening or closing.
	auto recorder = test::CNodeEventRecorder::attach(first.get(), "first", Log);
	std::vector<int32_t> results;
	// Picks the result events out of the stream; the log holds just their numbers, not the result
	// itself.
	recorder->Hook = [&results](CEvent* event) {
		if (auto* result = dynamic_cast<CEventMessageBoxResult*>(event))
			results.push_back(result->getResult());
	};
	SceneNode* opened = first->openTemplateScene(NameId("Box"), {L"Yes", L"No"}, L"Title", L"Body");
	ASSERT_NE(opened, nullptr);
	EXPECT_EQ(Manager->getActiveScene(), opened);
	EXPECT_EQ(opened->getPosition(), irr::core::vector3df(80.f, 40.f, 0.f));
	ASSERT_NE(opened->getTemplateRoot(), nullptr);
	EXPECT_EQ(opened->getTemplateRoot()->getChildCount(), 1u);
	EXPECT_EQ(opened->getTypeId(), ENT_MESSAGE_BOX_NODE);
	// No button was pressed, so the scene below must be told -1.
	ASSERT_TRUE(opened->closeScenes(0));
	Timers->update(1);
	EXPECT_EQ(results, std::vector<int32_t>{-1});
	for (const char* id : {"first 37", "first 39"})
		EXPECT_EQ(std::find(Log.begin(), Log.end(), id), Log.end()) << id;
	EXPECT_EQ(childNames(), (std::vector<std::string>{"First"}));
}

TEST_F(SceneManagerFixture, RenderFollowsTreeOrderOrDepth)
{
	// The null driver draws nothing and needs no window, so the pass can run anywhere.
	auto irrlicht = CSmartPointer<irr::IrrlichtDevice>::adopt(irr::createDevice(irr::video::EDT_NULL));
	auto device = CSmartPointer<video::CVideoDevice>::adopt(new video::CVideoDevice(irrlicht.get(), nullptr));
	auto scene = makeScene("Scene");
	std::vector<std::string> drawn;
	// "Near" is added first but has the larger z. Tree order therefore gives Near, Far and sorting
	// by rising depth gives Far, Near, so the two modes cannot be mistaken for each other.
	for (auto [name, z] : {std::pair<const char*, float>{"Near", 5.f}, {"Far", 1.f}}) {
		auto* node = scene->addNewChild<test::CRecordingDrawNode>();
		node->setName(NameId(name));
		node->setPosition({0.f, 0.f, z});
		node->Log = &drawn;
	}
	Manager->showScene(scene.get());
	Manager->render(device.get());
	EXPECT_EQ(drawn, (std::vector<std::string>{"Near", "Far"}));
	drawn.clear();
	Manager->setSortRenderables(true);
	Manager->render(device.get());
	EXPECT_EQ(drawn, (std::vector<std::string>{"Far", "Near"}));
	drawn.clear();
	// Rendering without a device draws nothing, and neither does rendering with a device once no
	// scene is left.
	Manager->render(nullptr);
	Manager->showScene(nullptr);
	Timers->update(1);
	Manager->render(device.get());
	EXPECT_TRUE(drawn.empty());
}

// Groups at a few depths with many equal depths and orders, clipped groups and
// nodes that draw alone: the sorted pass hands the back end the vertices of
// Irrlicht's heap sort of the entries, split into the same draws, when it
// sorts anew, when it keeps last frame's order and after a group moved; the
// unsorted pass draws the same quads.
TEST_F(SceneManagerFixture, SortedPassDrawsTheEntryHeapSortsVerticesAndDraws)
{
	auto irrlicht = CSmartPointer<irr::IrrlichtDevice>::adopt(irr::createDevice(irr::video::EDT_NULL));
	auto device = CSmartPointer<video::CVideoDevice>::adopt(new video::CVideoDevice(irrlicht.get(), nullptr));
	test::CRecordingBatchBackend backend;
	// The back end is a local declared after the device and so is destroyed before it. The device
	// must let go of it at the end of the test.
	device->setBatchBackend(&backend);
	auto scene = makeScene("Scene");
	std::vector<BaseNode*> groups;
	for (int g = 0; g < 24; ++g) {
		auto* group = scene->addNewChild<BaseNode>();
		// The depths repeat with a period of five, so several groups share each one.
		group->setPosition({static_cast<float>(g * 30 % 700), static_cast<float>(g * 17 % 500),
			static_cast<float>((g * 7) % 5)});
		group->setChildrenClipped(g % 6 == 5);
		group->setBounds({40.f, 40.f, 0.f});
		groups.push_back(group);
		for (int i = 0; i < 30; ++i) {
			auto* node = group->addNewChild<CQuadDrawNode>();
			// Together with Order this makes ties inside a group: nodes 0, 12 and 24 have the same
			// depth and the same order, and only the sort decides which comes first.
			node->setPosition({static_cast<float>(i % 6) * 9.f, static_cast<float>(i / 6) * 9.f,
				static_cast<float>(i % 3) * 0.5f});
			// Group and node number are both in the colour, with 230 and 232 as the largest parts,
			// so a swap of two equal entries shows in the vertices.
			node->setTintColor(irr::video::SColor(255, g * 10, i * 8, 0));
			node->Order = static_cast<uint32_t>(i % 4);
			// Hits the numbers 0, 97, 194 and so on up to 679, which is 8 of the 720 nodes, spread
			// over different groups.
			node->DrawsAlone = (g * 30 + i) % 97 == 0;
		}
	}
	Manager->showScene(scene.get());
	Manager->setSortRenderables(true);

	// The second pass repeats the first without a change to reach the kept order. The third takes
	// group 3 from depth 1 to 3, which must cause a new sort, and the fourth brings it back.
	for (const char* pass : {"sorted anew", "order kept", "a group moved", "moved back"}) {
		if (std::string(pass) == "a group moved")
			groups[3]->setPosition(groups[3]->getPosition() + irr::core::vector3df(0.f, 0.f, 2.f));
		if (std::string(pass) == "moved back")
			groups[3]->setPosition(groups[3]->getPosition() - irr::core::vector3df(0.f, 0.f, 2.f));
		// The comparison at the end of the loop leaves its own draws behind; they must not be
		// counted with this pass.
		backend.Draws.clear();
		Manager->render(device.get());
		// Has to be copied before drawnWithEntryHeapSort runs, as that clears the back end.
		const DrawList sorted = drawsOf(backend);
		// Guards against a comparison of two nearly empty lists: the 8 nodes that draw alone
		// already make 8 draws, and the others must add more.
		ASSERT_GT(sorted.size(), 8u) << pass;
		EXPECT_EQ(sorted, drawnWithEntryHeapSort(scene.get(), device.get(), backend)) << pass;
	}

	// Cuts the draws into quads of six vertices, two triangles each, and sorts them. Two passes
	// can then be compared by what they draw, whatever the order or the split into draws.
	auto quadsOf = [](const DrawList& draws) {
		std::vector<std::vector<float>> quads;
		for (const auto& draw : draws) {
			for (size_t v = 0; v + 6 <= draw.second.size(); v += 6) {
				std::vector<float> quad;
				for (size_t k = v; k < v + 6; ++k) {
					const video::SQuadVertex& vertex = draw.second[k];
					quad.insert(quad.end(), {vertex.Pos.X, vertex.Pos.Y, vertex.Pos.Z,
						static_cast<float>(vertex.Color.color), vertex.TCoords.X, vertex.TCoords.Y});
				}
				quads.push_back(quad);
			}
		}
		std::sort(quads.begin(), quads.end());
		return quads;
	};
	backend.Draws.clear();
	Manager->render(device.get());
	const auto sortedQuads = quadsOf(drawsOf(backend));
	Manager->setSortRenderables(false);
	backend.Draws.clear();
	Manager->render(device.get());
	EXPECT_EQ(quadsOf(drawsOf(backend)), sortedQuads);
	// 24 groups of 30 nodes, 720 quads. Clipped groups count in full, although their last column
	// starts at 45 and their bounds end at 40.
	EXPECT_EQ(sortedQuads.size(), 24u * 30u);
	device->setBatchBackend(nullptr);
}

// A manager inside another's scene is drawn as one entry of the outer pass and
// does not pass on 34, 35 and 36 from the outer tree.
TEST_F(SceneManagerFixture, NestedManagerDrawsAsOneEntryAndKeepsAttachEventsOut)
{
	auto irrlicht = CSmartPointer<irr::IrrlichtDevice>::adopt(irr::createDevice(irr::video::EDT_NULL));
	auto device = CSmartPointer<video::CVideoDevice>::adopt(new video::CVideoDevice(irrlicht.get(), nullptr));
	auto outerScene = makeScene("Outer");
	auto* inner = outerScene->addNewChild<SceneManager>();
	auto innerTimers = CSmartPointer<CTimerManager>::adopt(new CTimerManager());
	// The inner manager gets timers of its own; those of the outer one do not serve it.
	inner->setTimerManager(innerTimers.get());
	auto level = makeScene("Level");
	std::vector<std::string> drawn;
	auto* node = level->addNewChild<test::CRecordingDrawNode>();
	node->setName(NameId("Tile"));
	node->Log = &drawn;
	inner->showScene(level.get());
	Manager->showScene(outerScene.get());
	Manager->render(device.get());
	// The tile was drawn once through the outer pass, although it belongs to the inner manager's
	// scene.
	EXPECT_EQ(drawn, (std::vector<std::string>{"Tile"}));

	// Attached after both scenes were shown, so the log starts out empty.
	auto recorder = test::CNodeEventRecorder::attach(level.get(), "level", Log);
	CScopedEvent<CEventSceneAttached> attached(Manager.get());
	Manager->sendDown(ERM_SELF_THEN_DOWN, attached.get());
	EXPECT_TRUE(Log.empty());
	// The counter-check: an ordinary scene event sent the same way does arrive, so the empty log
	// above is due to the kind of event and not to a broken path.
	CScopedEvent<CEventScene> other;
	Manager->sendDown(ERM_SELF_THEN_DOWN, other.get());
	EXPECT_EQ(Log, (std::vector<std::string>{"level 7"}));
	innerTimers->update(1);
}

// closeScenes counts down the stack and stops at its bottom; closeToSceneType
// starts below the scene itself.
TEST_F(SceneManagerFixture, CloseScenesAndCloseToSceneTypeWalkTheStack)
{
	struct SCase
	{
		const char* What;
		// Is given the top scene "C" of the stack A, B, C and reaches the lower ones through
		// getSceneBelow.
		std::function<bool(SceneNode*)> Close;
		bool Result;
		std::vector<std::string> Left;
	};
	// An argument of 0 closes one scene. With 5 the walk closes "C" and "B" and stops, since "A"
	// has nothing below it; for the same reason closing from "A" returns false. closeToSceneType
	// finds "B" first because it skips "C" itself, and when no scene of the type is found it
	// closes nothing.
	const std::vector<SCase> cases = {
		{"closeScenes(0) from the second", [](SceneNode* s) { return s->getSceneBelow()->closeScenes(0); }, true,
			{"A", "C"}},
		{"closeScenes(0) from the top", [](SceneNode* s) { return s->closeScenes(0); }, true, {"A", "B"}},
		{"closeScenes(5) from the top", [](SceneNode* s) { return s->closeScenes(5); }, true, {"A"}},
		{"closeScenes on the bottom", [](SceneNode* s) { return s->getSceneBelow()->getSceneBelow()->closeScenes(0); },
			false, {"A", "B", "C"}},
		{"closeToSceneType of its own type", [](SceneNode* s) { return s->closeToSceneType(ENT_SCENE_NODE); }, true,
			{"A", "B"}},
		{"closeToSceneType of no scene below", [](SceneNode* s) { return s->closeToSceneType(ENT_CONTROL_NODE); },
			false, {"A", "B", "C"}},
	};
	for (const auto& c : cases) {
		// Each row gets a new manager, because the row before has taken its stack apart. The
		// fixture's Manager stays unused.
		auto manager = CSmartPointer<SceneManager>::adopt(new SceneManager(ContentId()));
		auto timers = CSmartPointer<CTimerManager>::adopt(new CTimerManager());
		manager->setTimerManager(timers.get());
		auto a = makeScene("A");
		auto b = makeScene("B");
		auto top = makeScene("C");
		manager->showScene(a.get());
		a->openScene(b.get(), true);
		b->openScene(top.get(), true);
		timers->update(1);
		EXPECT_EQ(c.Close(top.get()), c.Result) << c.What;
		// Closed scenes leave the child list in this update, so the names are collected after it.
		timers->update(1);
		std::vector<std::string> left;
		for (uint32_t i = 0; i < manager->getChildCount(); ++i)
			left.push_back(manager->getChild(i)->getName().toString());
		EXPECT_EQ(left, c.Left) << c.What;
	}
}

// A long session: every scene shown and closed gives back its timer manager.
TEST(SceneManagerLongRunTest, ThousandScenesLeaveListenersAndTimerManagersAsTheyWere)
{
	auto windows = CSmartPointer<test::CFakeWindowSystem>::adopt(new test::CFakeWindowSystem());
	auto clock = CSmartPointer<test::CFakeClock>::adopt(new test::CFakeClock());
	SApplicationParameters parameters;
	parameters.DriverType = EDT_NULL_DRIVER;
	parameters.WindowSystem = windows.get();
	parameters.Clock = clock.get();
	auto application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
	ASSERT_TRUE(application);
	auto manager = CSmartPointer<SceneManager>::adopt(application->createSceneManager());
	auto timers = CSmartPointer<CTimerManager>::adopt(application->createTimerManager());
	manager->setTimerManager(timers.get());
	// Makes the timers run on the application's update events, so the loop below moves time by
	// dispatching them.
	application->addEventListener(timers.get(), ELP_TIMER_MANAGER);
	// Counted after the timer manager was added, so the number at the end must match exactly; one
	// listener left per scene would show as a thousand too many.
	const size_t listeners = application->getEventListenerCount();
	for (int i = 0; i < 1000; ++i) {
		auto scene = CSmartPointer<SceneNode>::adopt(new SceneNode(ContentId()));
		scene->addNewChild<BaseNode>();
		// Even rounds replace whatever is open and odd rounds open a scene over the active one, so
		// both ways of changing scenes are used 500 times. Without an active scene there is
		// nothing to open from, and the scene is shown instead.
		if (i % 2 == 0 || !manager->getActiveScene())
			manager->showScene(scene.get());
		else
			manager->getActiveScene()->openScene(scene.get(), false);
		// Stands for one frame of 16 ms. Closed scenes get their chance to go in each round
		// instead of piling up until the end.
		CScopedEvent<CEventSystemFlowUpdate> update(16);
		application->dispatchEvent(ERM_SELF, update.get());
	}
	manager->showScene(nullptr);
	// The last scenes are closed by the call above but need one more update before their timer
	// managers can be counted as gone.
	timers->update(1);
	EXPECT_EQ(manager->getSceneTimerManagerCount(), 0u);
	EXPECT_EQ(application->getEventListenerCount(), listeners);
	application->removeEventListener(timers.get());
}
