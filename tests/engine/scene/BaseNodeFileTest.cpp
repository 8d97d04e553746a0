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
#include <functional>
#include <iterator>

using namespace korvix;

namespace {

// Loads without the content manager or a scene file processor: the reader already stands on the
// root element, which load() expects. The root is made here as a BaseNode, whatever Type its
// element names.
CSmartPointer<BaseNode> loadText(const std::string& text)
{
	auto reader = test::readerAtFirstElement(text);
	auto node = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	node->load(reader.get(), nullptr);
	return node;
}

// A missing node gives "(none)", so it cannot be mistaken for a node with an empty name.
std::string nameOf(const BaseNode* node) { return node ? node->getName().toString() : "(none)"; }

TEST(BaseNodeFileTest, ADefaultNodeIsTheElementWithItsTypeOnly)
{
	auto node = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	// Compares the whole output, so a property written at its default value or a byte-order mark
	// would fail the test. The text is UTF-16, low byte first, with CR LF line ends.
	EXPECT_EQ(test::saveToBytes(*node), test::utf16le("<SceneNode Type=\"BaseNode\">\r\n</SceneNode>\r\n"));
}

TEST(BaseNodeFileTest, AFileCutShortKeepsTheNodesBeforeTheCutAndSaysSo)
{
	// The text stops inside an attribute name of the third child.
	const std::string source = R"(<SceneNode Type="BaseNode"><Properties><string Name="Name" Value="root"/></Properties>
  <SceneNode Type="BaseNode"><Properties><string Name="Name" Value="a"/></Properties></SceneNode>
  <SceneNode Type="BaseNode"><Properties><string Name="Name" Value="b"/></Properties></SceneNode>
  <SceneNode Type="BaseNode"><Properties><string Name="Na)";
	test::CScopedLogCapture log;
	auto root = loadText(source);
	EXPECT_EQ(nameOf(root.get()), "root");
	// At least two, because the test leaves open whether the unfinished third child is kept.
	ASSERT_GE(root->getChildCount(), 2u);
	EXPECT_EQ(nameOf(root->getChild(0)), "a");
	EXPECT_EQ(nameOf(root->getChild(1)), "b");
	// The four are the root, the third child, its Properties and the string element whose tag was
	// cut.
	EXPECT_TRUE(log.contains("XML document ends with elements still open: read.kscn (4 open)", ELL_WARNING));
}

TEST(BaseNodeFileTest, ATreeWithStatesOfEveryElementKindLoadsBackAsSaved)
{
	// Holds start, running and end animators, a state with nothing in it, a hidden node and a
	// grandchild, so that one round trip passes through each of them.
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
	// The file names no target; loading gives the animator the node that owns the state.
	EXPECT_EQ(mover->getTarget(), first.get());
	auto* setStates = dynamic_cast<SetStates*>(show->getEndAnimators()[0].get());
	ASSERT_NE(setStates, nullptr);
	ASSERT_EQ(setStates->getEntries().size(), 2u);
	// The list "a;b" gives two names, and an empty Children gives an empty list, not one empty
	// name.
	EXPECT_EQ(setStates->getEntries()[0].Children.size(), 2u);
	EXPECT_TRUE(setStates->getEntries()[1].Children.empty());
	// The state listens to the animators it loaded, a link that is not in the file either.
	EXPECT_EQ(show->getStartAnimators()[0]->getListener(), show);

	// The source is laid out by hand, so the saved form is not compared with it. Saving, loading
	// and saving again must give the same bytes instead.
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
	// An unknown class loses its whole branch: "lost" must not become the root's name, and
	// "lostChild" must not move up to the root. An unknown ClassOverride is milder, since the node
	// is then made from its Type. The root's Properties come last, to show that they are read
	// after children too.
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
	// A node written as one closed tag has no end tag of its own. Had it waited for one, it would
	// have taken the following node as its child.
	EXPECT_EQ(node->getChild(0)->getChildCount(), 0u);
}

TEST(BaseNodeFileTest, TheFirstStateOfANameWinsAndUnknownElementsAreLeftOut)
{
	// The second "S" is dropped whole and does not overwrite NextState. The state without a name
	// is dropped as well, along with the animator inside it.
	CSmartPointer<BaseNode> node = loadText(R"(<SceneNode Type="BaseNode"><States>
  <State Name="S" NextState="First">
    <Animator Type="NoSuchElement"><KeyFrame t="5"/><Animator Type="KeyFrame" Name="Inside"/></Animator>
    <Animator Type="KeyFrame" Name="Kept"></Animator>
    <Other Type="SetProps"/>
    <EndAnimator Type="SetStates"><State Name="On"/><State Name=""/><Other Name="Off"/></EndAnimator>
  </State>
  <State><Animator Type="SetStates"><State Name="Ghost"/></Animator></State>
  <State Name="S" NextState="Second"/>
  <State Name="T" NextState=""/>
</States></SceneNode>)");
	// Only S and T remain.
	ASSERT_EQ(node->getStateCount(), 2u);
	State* s = node->getState(NameId("S"));
	ASSERT_NE(s, nullptr);
	EXPECT_EQ(s->getNextState(), NameId("First"));
	// "Inside" sits within an animator of unknown type and goes with it. The Other element is left
	// out although its Type is a known one.
	ASSERT_EQ(s->getAnimators().size(), 1u);
	EXPECT_EQ(s->getAnimators()[0]->getName(), NameId("Kept"));
	ASSERT_EQ(s->getEndAnimators().size(), 1u);
	auto* setStates = dynamic_cast<SetStates*>(s->getEndAnimators()[0].get());
	ASSERT_NE(setStates, nullptr);
	// Only "On" counts: an entry with an empty name and an element that is not a State are left
	// out.
	EXPECT_EQ(setStates->getEntries().size(), 1u);
	EXPECT_TRUE(node->getState(NameId("T"))->getNextState().isEmpty());
}

// nothing checks that an end tag closes the element it names
TEST(BaseNodeFileTest, AnEndTagOfAnotherNameDoesNotEndABlock)
{
	// Every kind of block here gets a stray end tag with more content after it. A reader that took
	// any end tag as the end of its block would lose the name, the second state, the frame or the
	// entry checked below.
	CSmartPointer<BaseNode> node = loadText(R"(<SceneNode Type="BaseNode"></Stray>
  <Properties><string Name="Name" Value="root"/></Properties>
  <States></Stray>
    <State Name="S"></Stray>
      <Animator Type="KeyFrame" Name="K"><Properties><vector3d Name="Position" Value="0;0;0"/></Properties></Stray>
        <KeyFrame t="0" Value0="1;0;0"/></Animator>
      <Animator Type="SetStates" Name="T"></Stray><State Name="On"/></Animator>
    </State></Stray>
    <State Name="Second"/>
  </States>
  <SceneNode Type="BaseNode"/>
</SceneNode>)");
	EXPECT_EQ(nameOf(node.get()), "root");
	EXPECT_EQ(node->getChildCount(), 1u);
	ASSERT_EQ(node->getStateCount(), 2u);
	State* s = node->getState(NameId("S"));
	ASSERT_NE(s, nullptr);
	ASSERT_EQ(s->getAnimators().size(), 2u);
	auto* frames = dynamic_cast<KeyFrame*>(s->findAnimator(NameId("K")));
	ASSERT_NE(frames, nullptr);
	EXPECT_EQ(frames->getFrames().size(), 1u);
	auto* setStates = dynamic_cast<SetStates*>(s->findAnimator(NameId("T")));
	ASSERT_NE(setStates, nullptr);
	EXPECT_EQ(setStates->getEntries().size(), 1u);
}

TEST(BaseNodeFileTest, AnEmptyBlockHoldsNothingAndTheReadingGoesOnAfterIt)
{
	// Rows differ only in which element is written as a single closed tag.
	struct SCase
	{
		const char* What;
		const char* Source;
	};
	// each block is empty and followed by what must still be read: a state "After" and a child
	const SCase cases[] = {
		{"States", R"(<SceneNode Type="BaseNode"><States/><SceneNode Type="BaseNode"/>
			<States><State Name="After"/></States></SceneNode>)"},
		{"State", R"(<SceneNode Type="BaseNode"><States><State Name="S"/><State Name="After"/></States>
			<SceneNode Type="BaseNode"/></SceneNode>)"},
		{"KeyFrame element", R"(<SceneNode Type="BaseNode"><States><State Name="S"><Animator Type="KeyFrame"/>
			</State><State Name="After"/></States><SceneNode Type="BaseNode"/></SceneNode>)"},
		{"SetStates", R"(<SceneNode Type="BaseNode"><States><State Name="S"><Animator Type="SetStates"/>
			</State><State Name="After"/></States><SceneNode Type="BaseNode"/></SceneNode>)"},
	};
	// Such an element brings no end tag, so a reader that looked for one would swallow the state
	// "After" or the child that follows.
	for (const SCase& c : cases) {
		CSmartPointer<BaseNode> node = loadText(c.Source);
		EXPECT_NE(node->getState(NameId("After")), nullptr) << c.What;
		EXPECT_EQ(node->getChildCount(), 1u) << c.What;
	}
}

TEST(BaseNodeFileTest, ListsLongerThanAReaderTakesAreCutAtTheLimitWithAWarning)
{
	// Source builds a file with the given number of items, and Count tells how many of them were
	// loaded, or 0 when something else went wrong.
	struct SCase
	{
		const char* What;
		size_t Limit;
		std::function<std::string(size_t)> Source;
		std::function<size_t(BaseNode&)> Count;
		const char* Warning;
	};
	const auto inState = [](const std::string& body) {
		return "<SceneNode Type=\"BaseNode\"><States><State Name=\"S\">" + body + "</State></States></SceneNode>";
	};
	// Returns null when the state or its animators are missing. The casts below pass that null on,
	// so the row counts 0 instead of crashing.
	const auto firstAnimator = [](BaseNode& node) -> Base* {
		State* state = node.getState(NameId("S"));
		return state && !state->getAnimators().empty() ? state->getAnimators()[0].get() : nullptr;
	};
	const SCase cases[] = {
		// the branch past the limit is skipped whole: its name is not taken and the root's last child is read
		{"nested nodes", 128,
			[](size_t n) {
				std::string text;
				for (size_t i = 0; i < n; ++i) {
					text += "<SceneNode Type=\"BaseNode\">";
					// Index 128 is the 129th node and exists only in the file one past the limit.
					// If its name turned up on its parent, the reader would have skipped the tag
					// but not what is inside.
					if (i == 128)
						text += "<Properties><string Name=\"Name\" Value=\"past\"/></Properties>";
				}
				// Closes every node but the root, so that the element added next becomes the
				// root's second child.
				for (size_t i = 1; i < n; ++i)
					text += "</SceneNode>";
				return text + "<SceneNode Type=\"BaseNode\"/></SceneNode>";
			},
			[](BaseNode& node) {
				// Walks down the first children and counts nodes, starting with the root as 1: a
				// chain of 128 nodes takes 127 steps and gives 128.
				size_t depth = 1;
				for (BaseNode* at = &node; at->getChildCount() > 0; ++depth) {
					at = at->getChild(0);
					if (nameOf(at) == "past")
						return size_t(0);
				}
				// The second child comes after the deep branch in the file, so finding it proves
				// that reading went on at the right place.
				return node.getChildCount() == 2 ? depth : 0;
			},
			"Scene nodes nested too deeply, the rest of the branch is skipped"},
		{"elements of a state", 1024,
			[&](size_t n) {
				std::string body;
				for (size_t i = 0; i < n; ++i)
					body += "<Animator Type=\"SetProps\"/>";
				return inState(body);
			},
			[](BaseNode& node) {
				State* state = node.getState(NameId("S"));
				return state ? state->getAnimators().size() : 0;
			},
			"State 'S': more elements than a state may hold, the rest is left out"},
		{"frames of a key frame", 4096,
			[&](size_t n) {
				std::string body = "<Animator Type=\"KeyFrame\"><Properties><vector3d Name=\"Position\" Value=\"0;0;0\"/>"
								   "</Properties>";
				// The frames all have the same time, and equal times are kept as separate frames,
				// so the count follows n up to the limit.
				for (size_t i = 0; i < n; ++i)
					body += "<KeyFrame t=\"1\" Value0=\"1;0;0\"/>";
				return inState(body + "</Animator>");
			},
			[&](BaseNode& node) {
				auto* frames = dynamic_cast<KeyFrame*>(firstAnimator(node));
				return frames ? frames->getFrames().size() : 0;
			},
			"Key frame: more frames than an element may hold, the rest is ignored"},
		{"entries of a SetStates", 1024,
			[&](size_t n) {
				std::string body = "<Animator Type=\"SetStates\">";
				// Entries of one name are kept too, unlike the states of a node, where the first
				// of a name wins.
				for (size_t i = 0; i < n; ++i)
					body += "<State Name=\"On\"/>";
				return inState(body + "</Animator>");
			},
			[&](BaseNode& node) {
				auto* setStates = dynamic_cast<SetStates*>(firstAnimator(node));
				return setStates ? setStates->getEntries().size() : 0;
			},
			"SetStates: too many entries, the rest is ignored"},
	};
	for (const SCase& c : cases) {
		// Exactly the limit must load whole and without a warning. One more loads the same number
		// and gives the warning.
		for (const size_t count : {c.Limit, c.Limit + 1}) {
			test::CScopedLogCapture log;
			CSmartPointer<BaseNode> node = loadText(c.Source(count));
			EXPECT_EQ(c.Count(*node), c.Limit) << c.What << ", " << count << " in the file";
			EXPECT_EQ(log.contains(c.Warning, ELL_WARNING), count > c.Limit) << c.What << ", " << count << " in the file";
		}
	}
}

TEST(BaseNodeFileTest, ADefaultStateStaysUntilABlockNamesAnother)
{
	// The second Properties block does not mention DefaultState, and reading it must not reset the
	// name to empty.
	CSmartPointer<BaseNode> node = loadText(R"(<SceneNode Type="BaseNode"><States>
  <Properties><string Name="DefaultState" Value="A"/></Properties>
  <Properties><bool Name="Other" Value="true"/></Properties>
  <State Name="A"/>
</States></SceneNode>)");
	EXPECT_EQ(node->getDefaultState(), NameId("A"));
}

TEST(BaseNodeFileTest, LoadingReplacesChildrenAndStates)
{
	auto node = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	// Held by the test through the load, so its address cannot be used again for the new child and
	// fool the pointer comparison below.
	auto old = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	node->addChild(old.get());
	// The temporary pointer is gone at the end of this statement, so the node has to hold its own
	// reference to the state.
	node->addState(CSmartPointer<State>::adopt(new State(NameId("Old"))).get());
	auto reader = test::readerAtFirstElement(R"(<SceneNode Type="BaseNode"><SceneNode Type="BaseNode"/></SceneNode>)");
	node->load(reader.get(), nullptr);
	EXPECT_EQ(node->getChildCount(), 1u);
	EXPECT_NE(node->getChild(0), old.get());
	// The file has no States element at all, and the old state is still removed.
	EXPECT_EQ(node->getStateCount(), 0u);
}

// Scene files read through the content manager and the "snod" processor.
class SceneFileIncludeTest : public ::testing::Test
{
protected:
	// The order matters: the processors are given the file system, and the manager is given both.
	void SetUp() override
	{
		Files = CSmartPointer<test::CMemoryFileSystem>::adopt(new test::CMemoryFileSystem());
		Processors = CSmartPointer<CContentProcessorsManager>::adopt(
			createEngineContentProcessors(nullptr, nullptr, Files.get(), CNodeFactory::getInstance()));
		Manager = CSmartPointer<CContentManager>::adopt(new CContentManager(nullptr, Files.get(), Processors.get()));
	}

	// Goes through the manager and so through the file header, root and include handling that
	// loadText() leaves out. A load that fails gives a null pointer, so tests check the result
	// before using it.
	CSmartPointer<BaseNode> load(const std::string& path)
	{
		return CSmartPointer<BaseNode>::adopt(
			dynamic_cast<BaseNode*>(Manager->getContent(ECT_SCENE_NODE, path, false)));
	}

	// The inner text is put in as it stands, after the Properties, so it has to be markup already.
	// Calls can be nested to build a tree.
	static std::string named(const std::string& name, const std::string& inside = "")
	{
		return "<SceneNode Type=\"BaseNode\"><Properties><string Name=\"Name\" Value=\"" + name +
			"\"/></Properties>" + inside + "</SceneNode>";
	}

	// Declared first, so it is made before SetUp() runs and destroyed after the manager, the
	// processors and the files.
	test::CScopedLogCapture Log;
	CSmartPointer<test::CMemoryFileSystem> Files;
	CSmartPointer<CContentProcessorsManager> Processors;
	CSmartPointer<CContentManager> Manager;
};

TEST_F(SceneFileIncludeTest, AFilePathIsRelativeToTheIncludingFile)
{
	// the content of an including element is not used
	Files->Files["scenes/Main.kscn"] = named("main",
		"<SceneNode File=\"parts/Box.kscn\"><SceneNode Type=\"BaseNode\"/></SceneNode>" + named("after"));
	Files->Files["scenes/parts/Box.kscn"] = named("box", named("lid"));
	// "parts/Box.kscn" is looked up next to scenes/Main.kscn, which makes it
	// scenes/parts/Box.kscn.
	CSmartPointer<BaseNode> root = load("scenes/Main.kscn");
	ASSERT_NE(root, nullptr);
	EXPECT_EQ(nameOf(root.get()), "main");
	// The included root takes the place of the including element, and the sibling after it is
	// still read.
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
	// The node is a plain BaseNode, as its Type says.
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
	// Only the include is refused; the file that holds it still loads.
	EXPECT_EQ(self->getChildCount(), 0u);
	EXPECT_TRUE(Log.contains("Scene file includes itself, not loaded again"));

	CSmartPointer<BaseNode> a = load("a.kscn");
	ASSERT_NE(a, nullptr);
	// The circle is longer here: a includes b, and b asks for a, which is still being read. The
	// chain is cut there, so b stays without children.
	ASSERT_EQ(a->getChildCount(), 1u);
	EXPECT_EQ(nameOf(a->getChild(0)), "b");
	EXPECT_EQ(a->getChild(0)->getChildCount(), 0u);
}

TEST_F(SceneFileIncludeTest, AnIncludeOutsideTheContentIsRefused)
{
	// One step up leaves scenes, and the second leaves the root of the content.
	Files->Files["scenes/Main.kscn"] = named("main", "<SceneNode File=\"../../etc/passwd\"/>");
	CSmartPointer<BaseNode> root = load("scenes/Main.kscn");
	ASSERT_NE(root, nullptr);
	EXPECT_EQ(root->getChildCount(), 0u);
	// A missing file would leave the root without children as well. The list of opened names shows
	// that the path was not even tried.
	for (const std::string& name : Files->Opened)
		EXPECT_EQ(name.find("passwd"), std::string::npos) << name;
}

TEST_F(SceneFileIncludeTest, OnlyAFileWithARootOfAKnownClassGivesANode)
{
	// A null Root means that no node may come back. What also serves as the file's name.
	struct SCase
	{
		const char* What;
		const char* Text;
		const char* Root;
		const char* Logged;
	};
	const SCase cases[] = {
		{"no scene node", "<Other Type=\"BaseNode\"/>", nullptr, "No SceneNode element in the scene file"},
		{"a root of an unknown class", "<SceneNode Type=\"NoSuchClass\"><SceneNode Type=\"BaseNode\"/></SceneNode>",
			nullptr, "Scene file's root class is not registered"},
		// the first scene node is the root, also after other elements
		{"a root after other elements",
			"<Header Type=\"BaseNode\"><Note/></Header><SceneNode Type=\"BaseNode\"><Properties>"
			"<string Name=\"Name\" Value=\"root\"/></Properties></SceneNode>",
			"root", "Loaded scene node"},
	};
	for (const SCase& c : cases) {
		// Each row captures its own messages, so a line logged for an earlier row cannot satisfy
		// this one.
		test::CScopedLogCapture log;
		const std::string path = std::string(c.What) + ".kscn";
		Files->Files[path] = c.Text;
		CSmartPointer<BaseNode> root = load(path);
		if (c.Root) {
			ASSERT_NE(root, nullptr) << c.What;
			EXPECT_EQ(nameOf(root.get()), c.Root) << c.What;
		} else {
			EXPECT_EQ(root, nullptr) << c.What;
		}
		if (c.Logged) {
			EXPECT_TRUE(log.contains(c.Logged)) << c.What;
		}
	}
}

TEST_F(SceneFileIncludeTest, IncludesStopAtTheirDepthLimit)
{
	// file i includes file i + 1; the last one includes nothing
	const auto chain = [this](const std::string& prefix, size_t files) {
		for (size_t i = 0; i < files; ++i) {
			const std::string include =
				i + 1 < files ? "<SceneNode File=\"" + prefix + std::to_string(i + 1) + ".kscn\"/>" : std::string();
			Files->Files[prefix + std::to_string(i) + ".kscn"] = named(prefix + std::to_string(i), include);
		}
		return prefix + "0.kscn";
	};
	// Thirty-two files load in full. With 33 the last one is refused, so the tree has the same
	// depth but the message appears.
	for (const size_t files : {size_t(32), size_t(33)}) {
		test::CScopedLogCapture log;
		// The number of files is part of the prefix, so the second chain does not mix with files
		// of the first.
		CSmartPointer<BaseNode> root = load(chain("chain" + std::to_string(files) + "_", files));
		ASSERT_NE(root, nullptr);
		size_t depth = 1;
		for (BaseNode* at = root.get(); at->getChildCount() > 0; at = at->getChild(0))
			++depth;
		EXPECT_EQ(depth, 32u) << files << " files";
		EXPECT_EQ(log.contains("Scene files included too deeply, not loaded"), files > 32) << files << " files";
	}
}

TEST_F(SceneFileIncludeTest, ASavedFileHasTheHeaderAndLoadsBack)
{
	// Saving writes to the disk while loading reads from memory, so the saved bytes are carried
	// over by hand below.
	test::CTemporaryFolder folder;
	Files->Files["a.kscn"] = named("a", named("child"));
	CSmartPointer<BaseNode> root = load("a.kscn");
	ASSERT_NE(root, nullptr);
	ASSERT_TRUE(Manager->saveContent(ECT_SCENE_NODE, root.get(), folder / "saved.kscn"));
	// Opened as binary, so that no line ends are changed in the UTF-16 text.
	std::ifstream in(folder / "saved.kscn", std::ios::binary);
	const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	ASSERT_GE(bytes.size(), 2u);
	// The mark for UTF-16 with the low byte first. It is part of a saved file, while saving only
	// the node leaves it out.
	EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
	Files->Files["saved.kscn"] = bytes;
	CSmartPointer<BaseNode> again = load("saved.kscn");
	ASSERT_NE(again, nullptr);
	ASSERT_EQ(again->getChildCount(), 1u);
	EXPECT_EQ(nameOf(again->getChild(0)), "child");
}

} // namespace
