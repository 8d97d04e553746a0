// Scene files: a node tree written by save and read back by load, "File"
// includes through the content manager, and the reader's handling of
// elements it cannot use.
#include "engine/app/EngineContentProcessors.h"
#include "engine/scene/BaseNode.h"

#include "engine/content/CContentManager.h"
#include "engine/content/CContentProcessorsManager.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/SetProps.h"
#include "engine/scene/SetStates.h"
#include "engine/scene/State.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CMemoryFileSystem.h"
#include "tests/support/CTemporaryFolder.h"
#include "tests/support/SceneFileFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace korvix;

namespace {

CSmartPointer<BaseNode> loadText(const std::string& text)
{
	auto reader = test::readerAtFirstElement(text);
	auto node = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	node->load(reader.get(), nullptr);
	return node;
}

std::string nameOf(const BaseNode* node) { return node ? node->getName().toString() : "(none)"; }

TEST(BaseNodeFileTest, ADefaultNodeIsTheElementWithItsTypeOnly)
{
	auto node = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	EXPECT_EQ(test::saveToBytes(*node), test::utf16le("<SceneNode Type=\"BaseNode\">\r\n</SceneNode>\r\n"));
}

TEST(BaseNodeFileTest, AFileCutShortKeepsTheNodesBeforeTheCutAndSaysSo)
{
	const std::string source = R"(<SceneNode Type="BaseNode"><Properties><string Name="Name" Value="root"/></Properties>
  <SceneNode Type="BaseNode"><Properties><string Name="Name" Value="a"/></Properties></SceneNode>
  <SceneNode Type="BaseNode"><Properties><string Name="Name" Value="b"/></Properties></SceneNode>
  <SceneNode Type="BaseNode"><Properties><string Name="Na)";
	test::CScopedLogCapture log;
	auto root = loadText(source);
	EXPECT_EQ(nameOf(root.get()), "root");
	ASSERT_GE(root->getChildCount(), 2u);
	EXPECT_EQ(nameOf(root->getChild(0)), "a");
	EXPECT_EQ(nameOf(root->getChild(1)), "b");
	EXPECT_TRUE(log.contains("XML document ends with elements still open: read.kscn (4 open)", ELL_WARNING));
}

TEST(BaseNodeFileTest, ATreeWithStatesOfEveryElementKindLoadsBackAsSaved)
{
	const std::string source = R"(<SceneNode Type="BaseNode">
  <Properties><string Name="Name" Value="root"/><vector3d Name="Position" Value="5;6;0"/></Properties>
  <States>
    <Properties><string Name="DefaultState" Value="Show"/></Properties>
    <State Name="Show" NextState="Idle">
      <StartAnimator Type="SetProps" Name="Reset"><bool Name="Visible" Value="false"/></StartAnimator>
      <Animator Type="KeyFrame" Name="Mover" Period="40" TimeShift="10">
        <Properties><vector3d Name="Position" Value="0;0;0"/></Properties>
        <KeyFrame t="0" Value0="0;0;0"/>
        <KeyFrame t="200" i="0" g="0" Value0="10;20;0"/>
      </Animator>
      <EndAnimator Type="SetStates"><State Name="Press" Children="a;b"/><State Name="Glow" Children=""/></EndAnimator>
    </State>
    <State Name="Idle"/>
  </States>
  <SceneNode Type="BaseNode"><Properties><string Name="Name" Value="a"/></Properties></SceneNode>
  <SceneNode Type="BaseNode"><Properties><string Name="Name" Value="b"/><bool Name="Visible" Value="false"/></Properties>
    <SceneNode Type="BaseNode"><Properties><string Name="Name" Value="b1"/></Properties></SceneNode>
  </SceneNode>
</SceneNode>)";
	auto first = loadText(source);
	EXPECT_EQ(nameOf(first.get()), "root");
	EXPECT_EQ(first->getPosition(), irr::core::vector3df(5.f, 6.f, 0.f));
	EXPECT_EQ(first->getDefaultState(), NameId("Show"));
	ASSERT_EQ(first->getChildCount(), 2u);
	EXPECT_EQ(nameOf(first->getChild(0)), "a");
	EXPECT_FALSE(first->getChild(1)->isVisible());
	EXPECT_EQ(nameOf(first->getChild(1)->getChild(0)), "b1");
	ASSERT_EQ(first->getStateCount(), 2u);
	State* show = first->getState(NameId("Show"));
	ASSERT_NE(show, nullptr);
	EXPECT_EQ(show->getNextState(), NameId("Idle"));
	ASSERT_EQ(show->getStartAnimators().size(), 1u);
	ASSERT_EQ(show->getAnimators().size(), 1u);
	ASSERT_EQ(show->getEndAnimators().size(), 1u);
	auto* mover = dynamic_cast<KeyFrame*>(show->findAnimator(NameId("Mover")));
	ASSERT_NE(mover, nullptr);
	EXPECT_EQ(mover->getPeriod(), 40u);
	EXPECT_EQ(mover->getTimeShift(), 10);
	ASSERT_EQ(mover->getFrames().size(), 2u);
	EXPECT_EQ(mover->getFrames()[1].G, 0);
	EXPECT_EQ(mover->getFrames()[1].I, 0);
	EXPECT_EQ(mover->getTarget(), first.get());
	auto* setStates = dynamic_cast<SetStates*>(show->getEndAnimators()[0].get());
	ASSERT_NE(setStates, nullptr);
	ASSERT_EQ(setStates->getEntries().size(), 2u);
	EXPECT_EQ(setStates->getEntries()[0].Children.size(), 2u);
	EXPECT_TRUE(setStates->getEntries()[1].Children.empty());
	EXPECT_EQ(show->getStartAnimators()[0]->getListener(), show);

	const std::string saved = test::saveToBytes(*first);
	auto second = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	// the byte-order mark comes with the header, which the processor writes
	auto reader = test::readerAtFirstElement("\xFF\xFE" + saved);
	second->load(reader.get(), nullptr);
	EXPECT_EQ(test::saveToBytes(*second), saved);
	ASSERT_EQ(second->getChildCount(), 2u);
	EXPECT_EQ(second->getStateCount(), 2u);
}

TEST(BaseNodeFileTest, UnusableChildElementsAreSkippedWithEverythingInside)
{
	CSmartPointer<BaseNode> node = loadText(R"(<SceneNode Type="BaseNode">
  <SceneNode Type="NoSuchClass">
    <Properties><string Name="Name" Value="lost"/></Properties>
    <SceneNode Type="BaseNode"><Properties><string Name="Name" Value="lostChild"/></Properties></SceneNode>
  </SceneNode>
  <SceneNode Type="BaseNode"/>
  <SceneNode ClassOverride="NoSuchClass" Type="BaseNode"><Properties><string Name="Name" Value="fallback"/></Properties></SceneNode>
  <Properties><string Name="Name" Value="root"/></Properties>
</SceneNode>)");
	EXPECT_EQ(nameOf(node.get()), "root");
	ASSERT_EQ(node->getChildCount(), 2u);
	EXPECT_EQ(nameOf(node->getChild(0)), "");
	EXPECT_EQ(nameOf(node->getChild(1)), "fallback");
	EXPECT_EQ(node->getChild(0)->getChildCount(), 0u);
}

TEST(BaseNodeFileTest, TheFirstStateOfANameWinsAndUnknownElementsAreLeftOut)
{
	CSmartPointer<BaseNode> node = loadText(R"(<SceneNode Type="BaseNode"><States>
  <State Name="S" NextState="First">
    <Animator Type="NoSuchElement"><KeyFrame t="5"/></Animator>
    <Animator Type="KeyFrame" Name="Kept"></Animator>
  </State>
  <State Name="S" NextState="Second"/>
  <State Name="T" NextState=""/>
</States></SceneNode>)");
	ASSERT_EQ(node->getStateCount(), 2u);
	State* s = node->getState(NameId("S"));
	ASSERT_NE(s, nullptr);
	EXPECT_EQ(s->getNextState(), NameId("First"));
	ASSERT_EQ(s->getAnimators().size(), 1u);
	EXPECT_EQ(s->getAnimators()[0]->getName(), NameId("Kept"));
	EXPECT_TRUE(node->getState(NameId("T"))->getNextState().isEmpty());
}

TEST(BaseNodeFileTest, LoadingReplacesChildrenAndStates)
{
	auto node = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	auto old = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	node->addChild(old.get());
	node->addState(CSmartPointer<State>::adopt(new State(NameId("Old"))).get());
	auto reader = test::readerAtFirstElement(R"(<SceneNode Type="BaseNode"><SceneNode Type="BaseNode"/></SceneNode>)");
	node->load(reader.get(), nullptr);
	EXPECT_EQ(node->getChildCount(), 1u);
	EXPECT_NE(node->getChild(0), old.get());
	EXPECT_EQ(node->getStateCount(), 0u);
}

// Scene files read through the content manager and the "snod" processor.
class SceneFileIncludeTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Files = CSmartPointer<test::CMemoryFileSystem>::adopt(new test::CMemoryFileSystem());
		Processors = CSmartPointer<CContentProcessorsManager>::adopt(
			createEngineContentProcessors(nullptr, nullptr, Files.get(), CNodeFactory::getInstance()));
		Manager = CSmartPointer<CContentManager>::adopt(new CContentManager(nullptr, Files.get(), Processors.get()));
	}

	CSmartPointer<BaseNode> load(const std::string& path)
	{
		return CSmartPointer<BaseNode>::adopt(
			dynamic_cast<BaseNode*>(Manager->getContent(ECT_SCENE_NODE, path, false)));
	}

	static std::string named(const std::string& name, const std::string& inside = "")
	{
		return "<SceneNode Type=\"BaseNode\"><Properties><string Name=\"Name\" Value=\"" + name +
			"\"/></Properties>" + inside + "</SceneNode>";
	}

	test::CScopedLogCapture Log;
	CSmartPointer<test::CMemoryFileSystem> Files;
	CSmartPointer<CContentProcessorsManager> Processors;
	CSmartPointer<CContentManager> Manager;
};

TEST_F(SceneFileIncludeTest, AFilePathIsRelativeToTheIncludingFile)
{
	Files->Files["scenes/Main.kscn"] = named("main", "<SceneNode File=\"parts/Box.kscn\"/>" + named("after"));
	Files->Files["scenes/parts/Box.kscn"] = named("box", named("lid"));
	CSmartPointer<BaseNode> root = load("scenes/Main.kscn");
	ASSERT_NE(root, nullptr);
	EXPECT_EQ(nameOf(root.get()), "main");
	ASSERT_EQ(root->getChildCount(), 2u);
	EXPECT_EQ(nameOf(root->getChild(0)), "box");
	EXPECT_EQ(nameOf(root->getChild(0)->getChild(0)), "lid");
	EXPECT_EQ(nameOf(root->getChild(1)), "after");
	EXPECT_TRUE(Log.contains("Loaded scene node"));
}

TEST_F(SceneFileIncludeTest, ARootOfAnUnknownOverrideIsMadeFromItsType)
{
	Files->Files["a.kscn"] = "<SceneNode ClassOverride=\"GNoSuchNode\" Type=\"BaseNode\"/>";
	CSmartPointer<BaseNode> root = load("a.kscn");
	ASSERT_NE(root, nullptr);
	EXPECT_EQ(root->getTypeId(), 0);
	EXPECT_NE(Processors->findProcessor(ECT_SCENE_NODE), nullptr);
}

TEST_F(SceneFileIncludeTest, AFileThatIncludesItselfIsRefused)
{
	Files->Files["self.kscn"] = named("self", "<SceneNode File=\"self.kscn\"/>");
	Files->Files["a.kscn"] = named("a", "<SceneNode File=\"b.kscn\"/>");
	Files->Files["b.kscn"] = named("b", "<SceneNode File=\"a.kscn\"/>");
	CSmartPointer<BaseNode> self = load("self.kscn");
	ASSERT_NE(self, nullptr);
	EXPECT_EQ(self->getChildCount(), 0u);
	EXPECT_TRUE(Log.contains("Scene file includes itself, not loaded again"));

	CSmartPointer<BaseNode> a = load("a.kscn");
	ASSERT_NE(a, nullptr);
	ASSERT_EQ(a->getChildCount(), 1u);
	EXPECT_EQ(nameOf(a->getChild(0)), "b");
	EXPECT_EQ(a->getChild(0)->getChildCount(), 0u);
}

TEST_F(SceneFileIncludeTest, AnIncludeOutsideTheContentIsRefused)
{
	Files->Files["scenes/Main.kscn"] = named("main", "<SceneNode File=\"../../etc/passwd\"/>");
	CSmartPointer<BaseNode> root = load("scenes/Main.kscn");
	ASSERT_NE(root, nullptr);
	EXPECT_EQ(root->getChildCount(), 0u);
	for (const std::string& name : Files->Opened)
		EXPECT_EQ(name.find("passwd"), std::string::npos) << name;
}

TEST_F(SceneFileIncludeTest, ASavedFileHasTheHeaderAndLoadsBack)
{
	test::CTemporaryFolder folder;
	Files->Files["a.kscn"] = named("a", named("child"));
	CSmartPointer<BaseNode> root = load("a.kscn");
	ASSERT_NE(root, nullptr);
	ASSERT_TRUE(Manager->saveContent(ECT_SCENE_NODE, root.get(), folder / "saved.kscn"));
	std::ifstream in(folder / "saved.kscn", std::ios::binary);
	const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	ASSERT_GE(bytes.size(), 2u);
	EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
	Files->Files["saved.kscn"] = bytes;
	CSmartPointer<BaseNode> again = load("saved.kscn");
	ASSERT_NE(again, nullptr);
	ASSERT_EQ(again->getChildCount(), 1u);
	EXPECT_EQ(nameOf(again->getChild(0)), "child");
}

} // namespace
