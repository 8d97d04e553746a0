/*
 * Checks when a sound node starts, stops and leaves alone the cue it names. The fixture builds an
 * application on fake windows and a fake clock, registers two looping cues and puts the node into
 * a scene. A test names a cue, shows the scene and draws it; the draw is what starts the sound,
 * and the result is counted among the sound manager's playing cues. Reading the manager and not
 * the node lets a test see copies that the node has let go.
 */
#include "engine/nodes/SoundNode.h"

#include "engine/app/CApplication.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/PropertyData.h"
#include "engine/nodes/NodeLibrary.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/sound/CSoundCue.h"
#include "engine/sound/CSoundManager.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CFakePlatform.h"
#include "tests/support/CFakeSound.h"
#include "tests/support/CShownScene.h"
#include "tests/support/SceneFileFixtures.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace korvix;


namespace {

// The application with real OpenAL Soft playing into nothing, a looping cue of
// a fake sound and a sound node in a shown scene.
struct SoundNodeFixture : public ::testing::Test
{
	void SetUp() override
	{
		// Set before the application is created, so that it is there when the sound device is
		// opened. The last argument 0 keeps a value the environment already has.
		setenv("ALSOFT_DRIVERS", "null", 0);
		SApplicationParameters parameters;
		parameters.DriverType = EDT_NULL_DRIVER;
		parameters.WindowSystem = Windows.get();
		parameters.Clock = Clock.get();
		Application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
		ASSERT_TRUE(Application);
		Sounds = Application->getSoundManager();
		ASSERT_NE(Sounds, nullptr);
		addCue("DemoLoop");
		addCue("Other");
		Node = Shown.Scene->addNewChild<SoundNode>();
		Node->setName(NameId("Music"));
	}
	void TearDown() override
	{
		// TearDown also runs after a failed assertion in SetUp, when Sounds may still be null.
		if (Sounds)
			Sounds->clear();
	}
	void addCue(const char* name)
	{
		auto cue = CSmartPointer<CSoundCue>::adopt(new CSoundCue(NameId(name)));
		// A looping cue does not run out by itself, so a count that drops means that something
		// stopped it.
		cue->setLoop(true);
		cue->addSound(test::makeFakeSound(name).get());
		ASSERT_TRUE(Sounds->registerCue(cue.get()));
	}
	size_t copiesOf(const char* name) const
	{
		size_t count = 0;
		// The state is checked besides the name because a stopped copy may still be in the list.
		for (const auto& copy : Sounds->getPlayingCues())
			count += copy->getName() == NameId(name) && copy->getState() == ESS_PLAYING ? 1 : 0;
		return count;
	}

	// Members are destroyed in reverse order: the scene goes before the application, and the
	// application before the window system and clock it was given as raw pointers.
	CSmartPointer<test::CFakeWindowSystem> Windows = CSmartPointer<test::CFakeWindowSystem>::adopt(new test::CFakeWindowSystem());
	CSmartPointer<test::CFakeClock> Clock = CSmartPointer<test::CFakeClock>::adopt(new test::CFakeClock());
	CSmartPointer<CApplication> Application;
	CSoundManager* Sounds = nullptr;
	test::CShownScene<> Shown;
	SoundNode* Node = nullptr;
};

TEST_F(SoundNodeFixture, PlaysWhenFirstDrawnInAScene)
{
	Node->setSoundCueName(NameId("DemoLoop"));
	EXPECT_EQ(Node->getCue(), nullptr);
	ASSERT_TRUE(Shown.show());
	// Showing the scene is not enough; the count stays 0 until the first draw.
	EXPECT_EQ(copiesOf("DemoLoop"), 0u);
	Shown.draw();
	EXPECT_EQ(copiesOf("DemoLoop"), 1u);
	EXPECT_TRUE(Node->isPlaying());
	auto played = makePropertyData(true);
	// Reads "Play" through the property table, the generic way in, which must agree with
	// isPlaying.
	EXPECT_TRUE(Node->getPropertyTable()[findPropertyRow(Node->getPropertyTable(), "Play")].Getter(*Node)->equals(
		played.get()));
	// Neither a further draw nor a second of updates may start another copy beside the one that
	// plays.
	Shown.draw();
	Shown.update(1000);
	EXPECT_EQ(copiesOf("DemoLoop"), 1u);
}

TEST_F(SoundNodeFixture, PlayFalseStopsAndTrueStartsANewCopy)
{
	Node->setSoundCueName(NameId("DemoLoop"));
	ASSERT_TRUE(Shown.show());
	Shown.draw();
	// Holding the first copy keeps it readable after the node drops it. It also keeps its address
	// from being used again, which the comparison with the new copy relies on.
	CSmartPointer<CSoundCue> first(Node->getCue());
	ASSERT_TRUE(first);
	Node->setPropertyByName("Play", makePropertyData(false).get());
	EXPECT_EQ(first->getState(), ESS_STOPPED);
	EXPECT_FALSE(Node->isPlaying());
	// The node has been drawn already, so the new copy starts within this call, without another
	// draw.
	Node->setPlay(true);
	ASSERT_NE(Node->getCue(), nullptr);
	EXPECT_NE(Node->getCue(), first.get());
	EXPECT_TRUE(Node->isPlaying());
	EXPECT_EQ(copiesOf("DemoLoop"), 1u);

	// a new name stops the old cue at once
	Node->setSoundCueName(NameId("Other"));
	EXPECT_EQ(copiesOf("DemoLoop"), 0u);
	EXPECT_EQ(copiesOf("Other"), 1u);
}

TEST_F(SoundNodeFixture, AHiddenNodePlaysOnceShown)
{
	auto* group = Shown.Scene->addNewChild<BaseNode>();
	Node->setParent(group);
	Node->setVisible(false);
	Node->setSoundCueName(NameId("DemoLoop"));
	ASSERT_TRUE(Shown.show());
	Shown.draw();
	EXPECT_EQ(copiesOf("DemoLoop"), 0u);
	Node->setVisible(true);
	// The node is visible itself here but its parent is not, and that alone must hold the sound
	// back.
	group->setVisible(false);
	Shown.draw();
	EXPECT_EQ(copiesOf("DemoLoop"), 0u);
	group->setVisible(true);
	Shown.draw();
	EXPECT_EQ(copiesOf("DemoLoop"), 1u);
	// hiding it again does not stop it
	Node->setVisible(false);
	Shown.draw();
	EXPECT_TRUE(Node->isPlaying());
}

TEST_F(SoundNodeFixture, AnUnknownCueIsLoggedOnceAndTriedOnEveryPass)
{
	test::CScopedLogCapture log;
	Node->setSoundCueName(NameId("Later"));
	ASSERT_TRUE(Shown.show());
	for (int i = 0; i < 3; ++i)
		Shown.draw();
	size_t lines = 0;
	// Three draws fail to find the cue, yet the exact text may appear just once.
	for (const auto& line : log.sink().Lines)
		lines += line.Text == "Sound node \"Music\": no sound cue \"Later\" to play" ? 1 : 0;
	EXPECT_EQ(lines, 1u);
	// Registered after the failed tries; the next draw finds it without the name being set again.
	addCue("Later");
	Shown.draw();
	EXPECT_EQ(copiesOf("Later"), 1u);
}

TEST_F(SoundNodeFixture, DestructionLeavesTheCuePlaying)
{
	Node->setSoundCueName(NameId("DemoLoop"));
	ASSERT_TRUE(Shown.show());
	Shown.draw();
	// Node may be gone after this, so what follows asks the manager alone.
	Shown.Scene->removeChild(Node);
	Shown.update(100);
	EXPECT_EQ(copiesOf("DemoLoop"), 1u);
}

// "Play" is written always, the name only when set; a file's node starts on its first frame.
TEST_F(SoundNodeFixture, SceneFilePropertiesRoundTrip)
{
	CPropertyContainer defaults;
	Node->saveProperties(defaults);
	// The cue name is unset and therefore missing; "Play" comes second, after the node's own name
	// from SetUp.
	ASSERT_EQ(defaults.getCount(), 2);
	EXPECT_EQ(defaults.getNameAt(1), "Play");
	EXPECT_TRUE(defaults.getBool("Play"));

	auto reader = test::readerAtFirstElement(R"(<SceneNode Type="SoundNode"><Properties>
  <string Name="SoundCueName" Value="DemoLoop"/>
  <bool Name="Play" Value="true"/>
</Properties></SceneNode>)");
	Node->load(reader.get(), nullptr);
	EXPECT_EQ(Node->getSoundCueName(), NameId("DemoLoop"));
	CPropertyContainer saved;
	Node->saveProperties(saved);
	EXPECT_EQ(saved.getString("SoundCueName"), "DemoLoop");
	ASSERT_TRUE(Shown.show());
	Shown.draw();
	EXPECT_EQ(copiesOf("DemoLoop"), 1u);

	auto copy = CSmartPointer<BaseNode>::adopt(Node->clone(nullptr, nullptr));
	auto* sound = nodeCast<SoundNode>(copy.get());
	ASSERT_NE(sound, nullptr);
	EXPECT_EQ(sound->getSoundCueName(), NameId("DemoLoop"));
	// A copy takes over the cue's name but not the playing cue; it has none until it starts its
	// own.
	EXPECT_EQ(sound->getCue(), nullptr);
}

TEST(SoundNodeTest, TheFactoryMakesIt)
{
	registerNodeLibrary(CNodeFactory::getInstance());
	auto node = CSmartPointer<BaseNode>::adopt(CNodeFactory::getInstance()->createNode(L"SoundNode", ContentId()));
	ASSERT_NE(node, nullptr);
	EXPECT_EQ(node->getTypeId(), 18);
	EXPECT_TRUE(node->isKindOf(0));
	EXPECT_FALSE(node->isKindOf(19));
}

} // namespace
