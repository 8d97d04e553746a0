/*
 * Checks a node outside the event and state protocols: how transforms, tints and bounds are worked
 * out, how children are added, moved and found, how hits and render lists walk the tree, and what
 * a clone takes along. The tests build small trees with the makers below, which return a reference
 * of the test's own, so that reference counts show exactly who holds a node. Absolute values are
 * worked out from the root down, so a test first updates or collects from the root and then reads
 * the nodes below. Small node classes defined here stand for nodes that take hits or draw, as a
 * plain node does neither.
 */
#include "engine/core/CScopedEvent.h"
#include "engine/scene/BaseNode.h"

#include "engine/core/CLogger.h"
#include "engine/scene/State.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CNodeEventRecorder.h"
#include "tests/support/CRenderRecorder.h"
#include "tests/support/CStubNodeOwner.h"
#include "tests/support/CStubScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvix;
using irr::core::vector2df;
using irr::core::vector3df;

namespace {

// The parent is set before the name, so the node is already in the tree when it gets named. With a
// parent the node has two references, the parent's and the returned one.
CSmartPointer<BaseNode> makeNode(const char* name, BaseNode* parent = nullptr)
{
	auto node = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	if (parent)
		parent->addChild(node.get());
	node->setName(NameId(name));
	return node;
}

// A node that takes a hit inside its box.
class CHitNode : public BaseNode
{
	// Gives the class its type id and its base. isKindOf and nodeCast follow this chain, so the
	// base named here must be the real one.
	KORVIX_NODE_TYPE(CHitNode, 1001, BaseNode)
public:
	explicit CHitNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr) : BaseNode(id, parent, owner) {}
	bool hitTest(const vector3df& point) override { return isPointInside(point); }
};

CSmartPointer<CHitNode> makeHitNode(const char* name, BaseNode* parent)
{
	auto node = CSmartPointer<CHitNode>::adopt(new CHitNode(ContentId()));
	if (parent)
		parent->addChild(node.get());
	node->setName(NameId(name));
	return node;
}

// A subclass of CHitNode, for the ancestry test and clone.
class CDerivedHitNode : public CHitNode
{
	// Names CHitNode as the base and not BaseNode; otherwise a node of this class would not count
	// as 1001.
	KORVIX_NODE_TYPE(CDerivedHitNode, 1002, CHitNode)
public:
	explicit CDerivedHitNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr) : CHitNode(id, parent, owner) {}
};

// Adds its entry when Drawn, with Order, and keeps the decision for its
// parent; counts the passes that asked it.
class CPlainDrawNode : public BaseNode
{
public:
	explicit CPlainDrawNode(const ContentId& id) : BaseNode(id) {}
	// prepareRender says whether to go on at all, so a hidden node adds nothing. The class named
	// in the template argument matters: an object of a subclass is not treated as a plain entry
	// and is asked anew each pass. The 3 is the order, the last number in lines such as "node 2
	// 3".
	void collectRenderables(RenderList& list) override
	{
		++Asked;
		if (prepareRender())
			collectPlainEntry<CPlainDrawNode>(list, Drawn, 3);
	}
	// The parent may hold an earlier decision and would go on using it, so a change to what
	// decides the entry has to drop it.
	void setDrawn(bool drawn)
	{
		Drawn = drawn;
		dropPlainEntry();
	}
	// Stays still on passes where the parent adds the entry by itself, which is how the tests tell
	// a kept decision from a fresh one.
	int Asked = 0;

private:
	bool Drawn = true;
};

// Collects as its base does, and counts that it was asked.
class CDerivedPlainDrawNode : public CPlainDrawNode
{
public:
	using CPlainDrawNode::CPlainDrawNode;
	void collectRenderables(RenderList& list) override
	{
		++OwnAsked;
		CPlainDrawNode::collectRenderables(list);
	}
	int OwnAsked = 0;
};

// Starts from an empty list each time, so the result is one pass. Each line gives name, depth and
// order.
std::vector<std::string> collected(BaseNode* root)
{
	RenderList list;
	root->collectRenderables(list);
	return test::describeRenderList(list);
}

std::vector<std::string> childNames(const BaseNode* node)
{
	std::vector<std::string> names;
	for (uint32_t i = 0; i < node->getChildCount(); ++i)
		names.push_back(node->getChild(i)->getName().toString());
	return names;
}

// The defaults change nothing, so a case need only write the leading members it cares about. An
// explicit {} is not the same as leaving a member out: it gives a zero vector, which is harmless
// for a rotation but would flatten the scale, so the scale is written out as {1, 1, 1}.
struct SSettings
{
	vector3df Position{0.f, 0.f, 0.f};
	vector3df Rotation{0.f, 0.f, 0.f};
	vector3df Scale{1.f, 1.f, 1.f};
	vector2df Pivot{0.f, 0.f};
	vector3df Bounds{100.f, 100.f, 0.f};
};

void apply(BaseNode& node, const SSettings& settings)
{
	node.setPosition(settings.Position);
	node.setRotation(settings.Rotation);
	node.setScale(settings.Scale);
	node.setPivotPoint(settings.Pivot);
	node.setBounds(settings.Bounds);
}

// The point is in screen coordinates, not in those of the node.
struct SProbe
{
	vector3df Point;
	bool Inside;
};

// Local is a point in the last node of the chain, and Screen is where it must land after all
// parents have been applied.
struct STransformCase
{
	const char* Name;
	std::vector<SSettings> Chain; // root first; the last one is the node tested
	vector3df Local;
	vector3df Screen;
	std::vector<SProbe> Probes;
};

} // namespace

// The same absolute transform serves both ways: forwards to map a local point to the screen, and
// backwards through its inverse to test whether a screen point is inside.
TEST(BaseNodeTest, TransformsAndHitTestsFollowTheParentChain)
{
	// A point goes through pivot, scale, rotation and position in that order. For the rotation
	// about the centre, (0, 0) less the pivot (50, 25) is (-50, -25), a quarter turn makes it (25,
	// -50), and the position (200, 100) gives (225, 50). The edges do not count as inside: with
	// defaults 0 and 100 are out and 99.9 is in. A zero scale has no inverse, so no probe is
	// inside.
	const std::vector<STransformCase> cases = {
		{"defaults", {SSettings{}}, {10, 20, 0}, {10, 20, 0},
			{{{50, 50, 0}, true}, {{0, 50, 0}, false}, {{100, 50, 0}, false}, {{50, 0, 0}, false},
				{{50, 100, 0}, false}, {{99.9f, 99.9f, 0}, true}, {{-1, 50, 0}, false}}},
		{"position with depth", {SSettings{{30, 40, 5}}}, {10, 20, 0}, {40, 60, 5},
			{{{31, 41, 0}, true}, {{30, 41, 0}, false}, {{129, 139, 0}, true}, {{131, 50, 0}, false}}},
		{"rotation about the centre", {SSettings{{200, 100, 0}, {0, 0, 90}, {1, 1, 1}, {50, 25}, {100, 50, 0}}},
			{0, 0, 0}, {225, 50, 0},
			{{{200, 100, 0}, true}, {{220, 140, 0}, true}, {{200, 145, 0}, true}, {{240, 100, 0}, false},
				{{200, 155, 0}, false}}},
		{"scale", {SSettings{{10, 10, 0}, {0, 0, 0}, {2, 3, 1}}}, {5, 5, 0}, {20, 25, 0},
			{{{205, 300, 0}, true}, {{215, 50, 0}, false}, {{50, 315, 0}, false}}},
		{"scale with pivot", {SSettings{{0, 0, 0}, {0, 0, 0}, {2, 2, 1}, {10, 10}}}, {20, 10, 0}, {20, 0, 0},
			{{{-15, -15, 0}, true}, {{-21, 0, 0}, false}}},
		{"zero scale has no inverse", {SSettings{{0, 0, 0}, {0, 0, 0}, {0, 1, 1}}}, {50, 50, 0}, {0, 50, 0},
			{{{50, 50, 0}, false}, {{0, 50, 0}, false}}},
		{"rotated parent", {SSettings{{100, 0, 2}, {0, 0, 90}}, SSettings{{10, 0, 3}, {}, {1, 1, 1}, {}, {20, 20, 0}}},
			{5, 0, 0}, {100, 15, 5}, {{{90, 20, 0}, true}, {{101, 20, 0}, false}, {{90, 31, 0}, false}}},
		{"scaled grandparent", {SSettings{{0, 0, 0}, {}, {2, 2, 1}}, SSettings{{10, 10, 0}}, SSettings{{5, 5, 0}}},
			{0, 0, 0}, {30, 30, 0}, {{{31, 31, 0}, true}, {{229, 229, 0}, true}, {{231, 100, 0}, false}}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.Name);
		std::vector<CSmartPointer<BaseNode>> chain;
		for (const auto& settings : c.Chain) {
			// Each node becomes the child of the one before it; the first has no parent.
			chain.push_back(makeNode("n", chain.empty() ? nullptr : chain.back().get()));
			apply(*chain.back(), settings);
		}
		// One update from the root brings the whole chain up to date, so the last node needs no
		// call of its own.
		chain.front()->updateAbsoluteTransform();
		BaseNode& node = *chain.back();
		// transformVect changes its argument in place, hence the copy of the local point.
		vector3df screen = c.Local;
		node.getAbsoluteTransform().transformVect(screen);
		EXPECT_NEAR(screen.X, c.Screen.X, 0.0001f);
		EXPECT_NEAR(screen.Y, c.Screen.Y, 0.0001f);
		EXPECT_NEAR(screen.Z, c.Screen.Z, 0.0001f);
		for (const auto& probe : c.Probes)
			EXPECT_EQ(node.isPointInside(probe.Point), probe.Inside) << probe.Point.X << ", " << probe.Point.Y;
	}
}

TEST(BaseNodeTest, CompositionCopiesOrKeepsTheElementsAsWritten)
{
	// under an identity parent the whole relative matrix is taken, 3D rotation included
	auto parent = makeNode("parent");
	auto child = makeNode("child", parent.get());
	child->setRotation(vector3df(30, 0, 45));
	child->setPosition(vector3df(1, 2, 3));
	parent->updateAbsoluteTransform();
	irr::core::matrix4 expected;
	expected.setRotationDegrees(vector3df(30, 0, 45));
	expected.setTranslation(vector3df(1, 2, 3));
	// Compared exactly and not within a tolerance: the matrix is copied, so no rounding from a
	// multiplication may appear.
	for (int i = 0; i < 16; ++i)
		EXPECT_EQ(child->getAbsoluteTransform()[i], expected[i]) << i;

	// under any other parent only the 2D elements and the depth are composed
	auto other = makeNode("other");
	other->setPosition(vector3df(10, 0, 0));
	auto moved = makeNode("moved", other.get());
	moved->setRotation(vector3df(30, 0, 0));
	other->updateAbsoluteTransform();
	// A turn of 30 about X would put its cosine, about 0.87, into element 10. It stays 1 because
	// that part of the rotation is not composed here.
	EXPECT_EQ(moved->getAbsoluteTransform()[10], 1.f);
	EXPECT_EQ(moved->getAbsoluteTransform()[12], 10.f);

	// scale within 0.000001 of 1 is left out; the pivot only when exactly 0
	auto nearlyOne = makeNode("nearly");
	nearlyOne->setScale(vector3df(1.0000005f, 1, 1));
	nearlyOne->updateAbsoluteTransform();
	EXPECT_EQ(nearlyOne->getAbsoluteTransform()[0], 1.f);
}

// Each channel is multiplied and divided by 255, with the fraction cut off. For the child, green
// is 51 * 100 / 255 = 20 and blue is 2 * 50 / 255 = 0. The grandchild has no tint of its own and
// takes over the result.
TEST(BaseNodeTest, TintsMultiplyDownTheTreeWhenDirty)
{
	auto root = makeNode("root");
	auto child = makeNode("child", root.get());
	auto grandchild = makeNode("grandchild", child.get());
	root->setTintColor(irr::video::SColor(255, 200, 100, 50));
	child->setTintColor(irr::video::SColor(128, 255, 51, 2));
	RenderList list;
	root->collectRenderables(list);
	EXPECT_EQ(root->getAbsoluteTint(), irr::video::SColor(255, 200, 100, 50));
	EXPECT_EQ(child->getAbsoluteTint(), irr::video::SColor(128, 200, 20, 0));
	EXPECT_EQ(grandchild->getAbsoluteTint(), irr::video::SColor(128, 200, 20, 0));
	EXPECT_FALSE(grandchild->isTintDirty());

	// Only the root changes, yet the grandchild must follow: the change has to reach nodes two
	// levels down, though their own tint is as before.
	root->setTintColor(irr::video::SColor(0xFFFFFFFF));
	root->collectRenderables(list);
	EXPECT_EQ(grandchild->getAbsoluteTint(), irr::video::SColor(128, 255, 51, 2));
}

TEST(BaseNodeTest, AMovedNodeIsRecomputedUnderItsNewParent)
{
	auto red = makeNode("red");
	red->setTintColor(irr::video::SColor(255, 255, 0, 0));
	red->setPosition(vector3df(100, 0, 0));
	auto plain = makeNode("plain");
	auto node = makeNode("node", red.get());
	RenderList list;
	red->collectRenderables(list);
	// Collected before the move so that the new parent has nothing left to recompute. The node
	// must then be refreshed because it moved, not because its parent changed.
	plain->collectRenderables(list);
	ASSERT_EQ(node->getAbsoluteTransform()[12], 100.f);

	plain->addChild(node.get());
	plain->collectRenderables(list);
	EXPECT_EQ(node->getAbsoluteTransform()[12], 0.f);
	EXPECT_EQ(node->getAbsoluteTint(), irr::video::SColor(0xFFFFFFFF));
}

// A negative width becomes 0, and the depth is dropped as bounds are flat.
TEST(BaseNodeTest, BoundsAreClampedAndFlat)
{
	auto node = makeNode("n");
	node->setBounds(vector3df(-5, 20, 7));
	EXPECT_EQ(node->getBounds(), vector3df(0, 20, 0));
}

TEST(BaseNodeTest, InsertAndAddPlaceChildren)
{
	struct SCase
	{
		const char* Name;
		// A plain function pointer, so the lambdas may capture nothing and get their nodes as
		// arguments. The middle child b is not among them, as no case acts on it.
		void (*Operation)(BaseNode& parent, BaseNode& a, BaseNode& c, BaseNode& x, BaseNode& stranger);
		std::vector<std::string> Expected;
	};
	// The second argument of insertChild is the sibling to stand behind: null means the front, and
	// one that is not a child of this parent means the end. A node that is already a child is
	// moved and never listed twice, so "a", "b", "c" becomes "c", "a", "b" when c goes behind
	// null.
	const std::vector<SCase> cases = {
		{"insert after null goes first", [](BaseNode& p, BaseNode&, BaseNode&, BaseNode& x, BaseNode&) { p.insertChild(&x, nullptr); },
			{"x", "a", "b", "c"}},
		{"insert after the last goes last", [](BaseNode& p, BaseNode&, BaseNode& c, BaseNode& x, BaseNode&) { p.insertChild(&x, &c); },
			{"a", "b", "c", "x"}},
		{"insert after the first", [](BaseNode& p, BaseNode& a, BaseNode&, BaseNode& x, BaseNode&) { p.insertChild(&x, &a); },
			{"a", "x", "b", "c"}},
		{"insert after a stranger goes last",
			[](BaseNode& p, BaseNode&, BaseNode&, BaseNode& x, BaseNode& s) { p.insertChild(&x, &s); }, {"a", "b", "c", "x"}},
		{"add of a child moves it to the end", [](BaseNode& p, BaseNode& a, BaseNode&, BaseNode&, BaseNode&) { p.addChild(&a); },
			{"b", "c", "a"}},
		{"insert of a child moves it", [](BaseNode& p, BaseNode&, BaseNode& c, BaseNode&, BaseNode&) { p.insertChild(&c, nullptr); },
			{"c", "a", "b"}},
		{"null and self are ignored",
			[](BaseNode& p, BaseNode&, BaseNode&, BaseNode&, BaseNode&) {
				p.addChild(nullptr);
				p.addChild(&p);
				p.insertChild(nullptr, nullptr);
				p.insertChild(&p, nullptr);
			},
			{"a", "b", "c"}},
		{"remove and remove again", [](BaseNode& p, BaseNode& a, BaseNode&, BaseNode& x, BaseNode&) {
			 // The first call takes the child out, so the second finds nothing and answers false,
			 // as for a stranger or null.
			 EXPECT_TRUE(p.removeChild(&a));
			 EXPECT_FALSE(p.removeChild(&a));
			 EXPECT_FALSE(p.removeChild(&x));
			 EXPECT_FALSE(p.removeChild(nullptr));
		 },
			{"b", "c"}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.Name);
		auto parent = makeNode("p");
		auto a = makeNode("a", parent.get());
		// Not used by name later, but holding it gives b the second reference that the count below
		// expects.
		auto b = makeNode("b", parent.get());
		auto last = makeNode("c", parent.get());
		auto x = makeNode("x");
		auto stranger = makeNode("s");
		c.Operation(*parent, *a, *last, *x, *stranger);
		EXPECT_EQ(childNames(parent.get()), c.Expected);
		for (uint32_t i = 0; i < parent->getChildCount(); ++i)
			EXPECT_EQ(parent->getChild(i)->getParent(), parent.get());
		// the array holds one reference, the test the other
		for (uint32_t i = 0; i < parent->getChildCount(); ++i)
			EXPECT_EQ(parent->getChild(i)->getReferenceCount(), 2);
	}
}

// Moving needs no removal first: addChild takes the child from its old parent. Owner and scene
// follow through the whole subtree both on the way in and on the way out, which is why the
// grandchild is the one checked.
TEST(BaseNodeTest, AChildChangesParentsWithItsOwnerAndScene)
{
	auto owner = CSmartPointer<test::CStubNodeOwner>::adopt(new test::CStubNodeOwner());
	auto scene = CSmartPointer<test::CStubScene>::adopt(new test::CStubScene());
	scene->show(owner.get());
	auto other = makeNode("other");
	auto child = makeNode("child", other.get());
	auto grandchild = makeNode("grandchild", child.get());

	scene->addChild(child.get());
	EXPECT_EQ(other->getChildCount(), 0u);
	EXPECT_EQ(child->getParent(), scene.get());
	EXPECT_EQ(grandchild->getOwner(), owner.get());
	EXPECT_EQ(grandchild->getScene(), scene.get());
	// One reference from the scene and one from the test; the old parent has given its own back.
	EXPECT_EQ(child->getReferenceCount(), 2);

	EXPECT_TRUE(scene->removeChild(child.get()));
	EXPECT_EQ(child->getParent(), nullptr);
	EXPECT_EQ(grandchild->getOwner(), nullptr);
	EXPECT_EQ(grandchild->getScene(), nullptr);
	EXPECT_EQ(child->getReferenceCount(), 1);

	// removeAllChildren clears the subtrees as removeChild does
	scene->addChild(child.get());
	scene->removeAllChildren();
	EXPECT_EQ(child->getParent(), nullptr);
	EXPECT_EQ(child->getOwner(), nullptr);
	EXPECT_EQ(grandchild->getScene(), nullptr);
	EXPECT_EQ(child->getReferenceCount(), 1);
}

// A loop in the tree would make walks endless and let the nodes hold each other for good. Both a
// distant ancestor and the direct parent are tried, and the refused root must gain neither a
// parent nor a reference.
TEST(BaseNodeTest, AnAncestorCannotBecomeAChild)
{
	test::CScopedLogCapture capture;
	auto root = makeNode("root");
	auto child = makeNode("child", root.get());
	auto grandchild = makeNode("grandchild", child.get());
	grandchild->addChild(root.get());
	child->insertChild(root.get(), nullptr);
	EXPECT_EQ(root->getParent(), nullptr);
	EXPECT_EQ(grandchild->getChildCount(), 0u);
	EXPECT_EQ(child->getChildCount(), 1u);
	EXPECT_EQ(root->getReferenceCount(), 1);
	EXPECT_TRUE(capture.contains("Node not added: a node cannot become a child of its own subtree", ELL_ERROR));
}

// An internal node has a parent and an owner like any other and is held by one reference, but it
// shows up neither in the list of children nor in findChild.
TEST(BaseNodeTest, InternalChildrenAreHeldOutsideTheChildrenAndReleased)
{
	auto owner = CSmartPointer<test::CStubNodeOwner>::adopt(new test::CStubNodeOwner());
	auto parent = makeNode("parent");
	parent->setOwner(owner.get(), nullptr);
	auto visible = makeNode("visible", parent.get());
	auto part = makeNode("part");
	// The flag has to be set before the node is added, because it decides at that moment where the
	// parent keeps it.
	part->setInternal(true);
	parent->addChild(part.get());
	EXPECT_EQ(childNames(parent.get()), std::vector<std::string>{"visible"});
	EXPECT_EQ(part->getParent(), parent.get());
	EXPECT_EQ(part->getOwner(), owner.get());
	EXPECT_EQ(part->getReferenceCount(), 2);
	EXPECT_EQ(parent->findChild(NameId("part"), -1), nullptr);

	EXPECT_TRUE(parent->removeChild(part.get()));
	EXPECT_EQ(part->getParent(), nullptr);
	EXPECT_EQ(part->getOwner(), nullptr);
	EXPECT_EQ(part->getReferenceCount(), 1);

	// a parent that goes lets its internal children go too
	part->setParent(parent.get());
	EXPECT_EQ(part->getReferenceCount(), 2);
	// This was the last reference to the parent, so it is destroyed here. The part lives on
	// through the test's reference and must not keep a link to the parent.
	parent = nullptr;
	EXPECT_EQ(part->getParent(), nullptr);
	EXPECT_EQ(part->getReferenceCount(), 1);
}

TEST(BaseNodeTest, SetParentDestroysANodeThatNobodyHolds)
{
	auto parent = makeNode("parent");
	// The returned pointer is lent, since the parent has the only reference.
	auto* child = parent->addNewChild<BaseNode>();
	// Built from a plain pointer, this takes a further reference, where adopt would take over an
	// existing one. It keeps the child alive once it has no parent, so the count of 1 can be read.
	auto watcher = CSmartPointer<BaseNode>(child);
	EXPECT_EQ(child->getReferenceCount(), 2);
	child->setParent(nullptr);
	EXPECT_EQ(child->getReferenceCount(), 1);
	EXPECT_EQ(parent->getChildCount(), 0u);
	child->setParent(parent.get());
	EXPECT_EQ(parent->getChild(0), child);
}

// The search looks through the direct children first and then goes into them one by one. It is not
// level by level over the whole tree: once it goes into a, it finishes that branch before it looks
// into b.
TEST(BaseNodeTest, FindChildLooksAtEachLevelBeforeDescending)
{
	auto root = makeNode("root");
	auto a = makeNode("a", root.get());
	auto aChild = makeNode("t", a.get());
	auto aGrandchild = makeNode("g", aChild.get());
	auto b = makeNode("b", root.get());
	auto bChild = makeNode("g", b.get());
	auto c = makeNode("t", root.get());
	struct SCase
	{
		const char* Name;
		int32_t Depth;
		BaseNode* Expected;
	};
	// "t" gives the direct child although a has an earlier one deeper down. "g" at depth 2 ends
	// above the one under a and finds the one under b; at depth 3 the branch of a is reached first
	// and wins. Depth 0 acts like -1, without a limit, and the root never finds itself.
	const std::vector<SCase> cases = {
		{"t", 1, c.get()},
		{"t", -1, c.get()},
		{"g", 1, nullptr},
		{"g", 2, bChild.get()},
		{"g", 3, aGrandchild.get()},
		{"g", -1, aGrandchild.get()},
		{"g", 0, aGrandchild.get()},
		{"root", -1, nullptr},
		{"missing", -1, nullptr},
	};
	for (const auto& c : cases)
		EXPECT_EQ(root->findChild(NameId(c.Name), c.Depth), c.Expected) << c.Name << " at depth " << c.Depth;
}

// The first node in tree order that takes the hit answers, whatever its depth: at x = 75 both
// overlap and first wins, though second has the higher z. At 125 only second is under the point.
TEST(BaseNodeTest, FindNodeAtAnswersInTreeOrder)
{
	auto root = makeNode("root");
	auto group = makeNode("group", root.get());
	auto first = makeHitNode("first", group.get());
	auto second = makeHitNode("second", group.get());
	second->setPosition(vector3df(50, 0, 10)); // overlaps first, drawn above it
	auto hidden = makeNode("hidden", root.get());
	auto underHidden = makeHitNode("underHidden", hidden.get());
	underHidden->setPosition(vector3df(300, 0, 0));
	// Hit tests read the absolute transforms, so these must be up to date before the first
	// question.
	root->updateAbsoluteTransform();

	EXPECT_EQ(root->findNodeAt(vector3df(75, 50, 0)), first.get());
	EXPECT_EQ(root->findNodeAt(vector3df(125, 50, 0)), second.get());
	EXPECT_EQ(root->findNodeAt(vector3df(350, 50, 0)), underHidden.get());
	EXPECT_EQ(root->findNodeAt(vector3df(500, 50, 0)), nullptr);

	hidden->setVisible(false);
	EXPECT_EQ(root->findNodeAt(vector3df(350, 50, 0)), nullptr);
	// Shuts out the whole subtree, so the children are not found although they can still be hit
	// themselves. On first alone, below, the same switch lets the hit through to its sibling.
	group->setCanBeHit(false);
	EXPECT_EQ(root->findNodeAt(vector3df(75, 50, 0)), nullptr);
	group->setCanBeHit(true);
	first->setCanBeHit(false);
	EXPECT_EQ(root->findNodeAt(vector3df(75, 50, 0)), second.get());

	// a node that takes the hit answers before its children
	auto outer = makeHitNode("outer", nullptr);
	auto inner = makeHitNode("inner", outer.get());
	outer->updateAbsoluteTransform();
	EXPECT_EQ(outer->findNodeAt(vector3df(50, 50, 0)), outer.get());
}

// Depths add up along the tree: root 1 and a 5 give 6, and b adds 2 for 8. Entries keep tree
// order, so the group with depth 4 still comes last. A clipping group stands in the list as one
// entry and draws its children itself, so "clipped" is seen in the draw log but not in the list.
TEST(BaseNodeTest, RenderListsFollowTheTree)
{
	std::vector<std::string> drawn;
	auto root = makeNode("root");
	root->setPosition(vector3df(0, 0, 1));
	auto makeDraw = [&](const char* name, BaseNode* parent, float z) {
		auto node = CSmartPointer<test::CRecordingDrawNode>::adopt(new test::CRecordingDrawNode(ContentId()));
		if (parent)
			parent->addChild(node.get());
		node->setName(NameId(name));
		node->setPosition(vector3df(0, 0, z));
		node->Log = &drawn;
		return node;
	};
	auto a = makeDraw("a", root.get(), 5);
	auto b = makeDraw("b", a.get(), 2);
	auto hidden = makeDraw("hidden", root.get(), 0);
	hidden->setVisible(false);
	// Clips but has no children, so it must add no entry at all.
	auto emptyGroup = makeNode("emptyGroup", root.get());
	emptyGroup->setChildrenClipped(true);
	auto group = makeNode("group", root.get());
	group->setPosition(vector3df(10, 20, 3));
	group->setBounds(vector3df(40, 30, 0));
	group->setChildrenClipped(true);
	auto clipped = makeDraw("clipped", group.get(), 1);

	EXPECT_EQ(test::renderTree(root.get()),
		(std::vector<std::string>{"a 6 7", "b 8 7", "group 4 0"}));
	// The rectangle runs from the group's position (10, 20) to that plus its bounds (40, 30),
	// which is (50, 50).
	EXPECT_EQ(drawn, (std::vector<std::string>{"a", "b", "clipped clip 10 20 50 50"}));

	// a group turned half round clips with its corners put in order
	drawn.clear();
	group->setRotation(vector3df(0, 0, 180));
	test::renderTree(root.get());
	ASSERT_EQ(drawn.size(), 3u);
	// Half a turn about (10, 20) sends the far corner from (50, 50) to (-30, -10). Unsorted, the
	// left edge would lie to the right of the right one and the rectangle would be empty.
	EXPECT_EQ(drawn[2], "clipped clip -30 -10 10 20");
}

// The count of questions shows when the parent adds the kept entry by itself and when it has to
// ask the node again. The lists must be right in both cases.
TEST(BaseNodeTest, APlainEntryIsAddedByTheParentUntilWhatDecidesItChanges)
{
	auto root = makeNode("root");
	auto node = CSmartPointer<CPlainDrawNode>::adopt(new CPlainDrawNode(ContentId()));
	node->setName(NameId("node"));
	node->setPosition(vector3df(0, 0, 2));
	root->addChild(node.get());
	const std::vector<std::string> alone{"node 2 3"};
	EXPECT_EQ(collected(root.get()), alone);
	EXPECT_EQ(collected(root.get()), alone);
	// Two passes, one question: the second list came from the kept decision.
	EXPECT_EQ(node->Asked, 1);

	// the depth is read each pass
	root->setPosition(vector3df(0, 0, 1));
	EXPECT_EQ(collected(root.get()), (std::vector<std::string>{"node 3 3"}));
	EXPECT_EQ(node->Asked, 1);
	// a node moved itself is brought up to date by its own collection
	node->setPosition(vector3df(0, 0, 4));
	EXPECT_EQ(collected(root.get()), (std::vector<std::string>{"node 5 3"}));
	node->setPosition(vector3df(0, 0, 2));
	collected(root.get());
	// One question for the first pass, one after the move to 4 and one after the move back to 2.
	EXPECT_EQ(node->Asked, 3);

	// a new tint from the parent may change what the class decides
	root->setTintColor(irr::video::SColor(0, 255, 255, 255));
	collected(root.get());
	EXPECT_EQ(node->Asked, 4);

	auto child = makeNode("child", node.get());
	child->setChildrenClipped(true);
	makeNode("grandchild", child.get());
	// The child adds nothing to the depth, so it has the node's 1 + 2 = 3. Collected twice, so
	// that both the pass after the change and the one following it are seen to include the child's
	// entry.
	EXPECT_EQ(collected(root.get()), (std::vector<std::string>{"node 3 3", "child 3 0"}));
	EXPECT_EQ(collected(root.get()), (std::vector<std::string>{"node 3 3", "child 3 0"}));
	node->removeChild(child.get());
	EXPECT_EQ(collected(root.get()), (std::vector<std::string>{"node 3 3"}));

	node->setDrawn(false);
	EXPECT_TRUE(collected(root.get()).empty());
	node->setDrawn(true);
	EXPECT_EQ(collected(root.get()), (std::vector<std::string>{"node 3 3"}));
	node->setVisible(false);
	EXPECT_TRUE(collected(root.get()).empty());
	node->setVisible(true);
	EXPECT_EQ(collected(root.get()), (std::vector<std::string>{"node 3 3"}));
}

// A subclass may decide differently on each pass, so the parent must not answer for it, even
// though its entry comes from the base class code.
TEST(BaseNodeTest, ASubclassOfAPlainEntryClassIsAskedEveryPass)
{
	auto root = makeNode("root");
	auto node = CSmartPointer<CDerivedPlainDrawNode>::adopt(new CDerivedPlainDrawNode(ContentId()));
	node->setName(NameId("node"));
	root->addChild(node.get());
	for (int pass = 0; pass < 3; ++pass)
		EXPECT_EQ(collected(root.get()), (std::vector<std::string>{"node 0 3"}));
	EXPECT_EQ(node->OwnAsked, 3);
}

// The first two lines come from sendDown, which asks the children but not the node it starts at;
// "parent 34" comes from sendUp on the first child. Both return false because nobody consumes the
// event.
TEST(BaseNodeTest, SendDownAsksTheLastChildFirstAndSendUpTheParent)
{
	std::vector<std::string> log;
	auto parent = makeNode("parent");
	auto first = makeNode("first", parent.get());
	auto second = makeNode("second", parent.get());
	// the nodes hold their recorders
	test::CNodeEventRecorder::attach(parent.get(), "parent", log);
	test::CNodeEventRecorder::attach(first.get(), "first", log);
	test::CNodeEventRecorder::attach(second.get(), "second", log);
	CScopedEvent<CEventSceneAttached> event;
	EXPECT_FALSE(parent->sendDown(ERM_SELF, event.get()));
	EXPECT_FALSE(first->sendUp(ERM_SELF, event.get()));
	// mouse events miss the mask of a plain node
	CScopedEvent<CEventSystemMouseMove> mouse(1, 2);
	EXPECT_FALSE(parent->sendDown(ERM_SELF, mouse.get()));
	EXPECT_FALSE(first->sendUp(ERM_SELF, mouse.get()));
	EXPECT_EQ(log, (std::vector<std::string>{"second 34", "first 34", "parent 34"}));
}

// Of five attempts one is queued. The others are dropped when they are made: no owner, no event,
// no listener, and an event outside the listener's mask.
TEST(BaseNodeTest, QueuedEventsWaitForTheOwnersDrain)
{
	std::vector<std::string> log;
	auto owner = CSmartPointer<test::CStubNodeOwner>::adopt(new test::CStubNodeOwner());
	auto parent = makeNode("parent");
	auto child = makeNode("child", parent.get());
	auto recorder = test::CNodeEventRecorder::attach(parent.get(), "parent", log);

	CScopedEvent<CEventSceneAttached> event;
	child->queueEventToParent(ERM_SELF, event.get()); // no owner yet: dropped
	parent->setOwner(owner.get(), nullptr);
	child->queueEventToParent(ERM_SELF, event.get());
	child->queueEvent(parent.get(), ERM_SELF, nullptr);
	child->queueEvent(nullptr, ERM_SELF, event.get());
	CScopedEvent<CEventSystemMouseMove> mouse(1, 2);
	child->queueEvent(parent.get(), ERM_SELF, mouse.get()); // the parent's mask misses mouse.get() events
	// Queueing by itself delivers nothing, even for an event that was accepted.
	EXPECT_TRUE(log.empty());
	EXPECT_EQ(owner->getQueuedCount(), 1u);
	// the queue holds the listener until it delivers
	parent = nullptr;
	owner->drain();
	EXPECT_EQ(log, std::vector<std::string>{"parent 34"});
}

// The source gets values that differ from the defaults, so a setting that is not copied shows up.
// Both kinds of internal node are present: one flagged before it was added, and one flagged while
// already in the list of children.
TEST(BaseNodeTest, ClonesCopySettingsChildrenAndStatesButNotInternalParts)
{
	auto owner = CSmartPointer<test::CStubNodeOwner>::adopt(new test::CStubNodeOwner());
	auto source = CSmartPointer<CDerivedHitNode>::adopt(new CDerivedHitNode(ContentId(), nullptr, owner.get()));
	source->setName(NameId("source"));
	source->setPosition(vector3df(1, 2, 3));
	source->setRotation(vector3df(0, 0, 4));
	source->setScale(vector3df(5, 6, 7));
	source->setBounds(vector3df(8, 9, 0));
	source->setPivotPoint(vector2df(10, 11));
	source->setTintColor(irr::video::SColor(1, 2, 3, 4));
	source->setVisible(false);
	source->setCanBeHit(false);
	source->setChildrenClipped(true);
	source->setUserData(owner.get());
	auto kept = makeNode("kept", source.get());
	auto grandchild = makeNode("grandchild", kept.get());
	auto flaggedLater = makeNode("flaggedLater", source.get());
	// Stays in the source's list of children, as the flag comes too late to move it, yet the clone
	// must leave it out.
	flaggedLater->setInternal(true);
	auto part = makeNode("part");
	part->setInternal(true);
	source->addChild(part.get());
	auto idle = CSmartPointer<State>::adopt(new State(NameId("Idle")));
	source->addState(idle.get());
	source->setDefaultState(NameId("Idle"));

	// Called on the derived type but kept as a BaseNode; the type id below shows that the full
	// class was made. Without a parent the caller takes over the only reference.
	auto copy = CSmartPointer<BaseNode>::adopt(source->clone(nullptr, nullptr));
	ASSERT_TRUE(copy);
	EXPECT_EQ(copy->getTypeId(), 1002);
	EXPECT_NE(nodeCast<CDerivedHitNode>(copy.get()), nullptr);
	EXPECT_EQ(copy->getOwner(), owner.get());
	EXPECT_EQ(copy->getParent(), nullptr);
	EXPECT_EQ(copy->getName(), NameId("source"));
	EXPECT_EQ(copy->getPosition(), vector3df(1, 2, 3));
	EXPECT_EQ(copy->getRotation(), vector3df(0, 0, 4));
	EXPECT_EQ(copy->getScale(), vector3df(5, 6, 7));
	EXPECT_EQ(copy->getBounds(), vector3df(8, 9, 0));
	EXPECT_EQ(copy->getPivotPoint(), vector2df(10, 11));
	EXPECT_EQ(copy->getTintColor(), irr::video::SColor(1, 2, 3, 4));
	EXPECT_FALSE(copy->isVisible());
	EXPECT_FALSE(copy->canBeHit());
	EXPECT_TRUE(copy->areChildrenClipped());
	// User data belongs to the one node it was set on and is not passed to a copy.
	EXPECT_EQ(copy->getUserData(), nullptr);
	EXPECT_EQ(childNames(copy.get()), std::vector<std::string>{"kept"});
	EXPECT_NE(copy->getChild(0), kept.get());
	EXPECT_NE(copy->getChild(0)->findChild(NameId("grandchild"), 1), nullptr);
	EXPECT_EQ(copy->getChild(0)->getOwner(), owner.get());
	ASSERT_NE(copy->getState(NameId("Idle")), nullptr);
	EXPECT_NE(copy->getState(NameId("Idle")), idle.get());
	// The states are copies too, tied to the new node. A shared state could have just one node to
	// report to.
	EXPECT_EQ(copy->getState(NameId("Idle"))->getNode(), copy.get());
	EXPECT_EQ(copy->getDefaultState(), NameId("Idle"));
	// The copy enters its default state by itself, even without a scene.
	EXPECT_EQ(copy->getCurrentState(), copy->getState(NameId("Idle")));
	EXPECT_EQ(copy->getReferenceCount(), 1);

	// with a parent the parent holds the copy; the content form has neither
	auto parent = makeNode("parent");
	BaseNode* lent = source->clone(parent.get(), nullptr);
	EXPECT_EQ(parent->getChild(0), lent);
	// A count of 1 means the parent alone holds the copy, so the pointer is lent and must not be
	// adopted.
	EXPECT_EQ(lent->getReferenceCount(), 1);
	// The cast picks the clone without arguments declared by the content class, whose result the
	// caller owns.
	auto content = CSmartPointer<CContent>::adopt(static_cast<CContent*>(source.get())->clone());
	EXPECT_EQ(content->getTypeCode(), ECT_SCENE_NODE);
	EXPECT_EQ(content->getReferenceCount(), 1);
}

// A node counts as its own type and as each type it derives from, so 1002, 1001 and 0 all hold for
// the derived one. It does not work downwards: a plain node cast to CHitNode gives null, and so
// does a null pointer.
TEST(BaseNodeTest, TypeIdsAndCasts)
{
	auto plain = makeNode("plain");
	auto derived = CSmartPointer<CDerivedHitNode>::adopt(new CDerivedHitNode(ContentId()));
	EXPECT_EQ(std::wstring(plain->getTypeName()), L"BaseNode");
	EXPECT_EQ(std::wstring(derived->getTypeName()), L"CDerivedHitNode");
	EXPECT_EQ(std::wstring(derived->getClassName()), L"CDerivedHitNode");
	EXPECT_TRUE(plain->isKindOf(ENT_BASE_NODE));
	EXPECT_FALSE(plain->isKindOf(ENT_CONTROL_NODE));
	for (int id : {1002, 1001, 0})
		EXPECT_TRUE(derived->isKindOf(id)) << id;
	EXPECT_FALSE(derived->isKindOf(ENT_SCENE_MANAGER));
	EXPECT_EQ(nodeCast<CHitNode>(derived.get()), derived.get());
	EXPECT_EQ(nodeCast<CHitNode>(plain.get()), nullptr);
	EXPECT_EQ(nodeCast<CHitNode>(nullptr), nullptr);
	// No mouse category is in the mask, which is why mouse events pass a plain node by in the
	// sending and queueing tests.
	EXPECT_EQ(plain->getCategoryMask(), uint32_t(EEC_DEVICE | EEC_FLOW | EEC_SCENE | EEC_GAME));
}
