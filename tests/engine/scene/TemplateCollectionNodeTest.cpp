/*
 * Checks a collection node that hands out its children as templates by name and copies their
 * content into other nodes. Children are registered when onLoaded() runs, so the tests build the
 * children first, then call it, and only then look up or apply a template. Applying goes by the
 * registered name and changes the target, even when the name is not found.
 */
#include "engine/scene/TemplateCollectionNode.h"
#include "tests/support/CTestState.h"

#include <gtest/gtest.h>

using namespace korvix;


namespace {

// The parent owns the new node, so the returned pointer is only borrowed. A null name leaves the
// node unnamed.
BaseNode* addNamed(BaseNode* parent, const char* name)
{
	auto* node = parent->addNewChild<BaseNode>();
	if (name)
		node->setName(NameId(name));
	return node;
}

} // namespace

// The first child of a name wins; an unnamed child is registered once under the empty name.
TEST(TemplateCollectionNodeTest, RegistersTheFirstChildOfEachName)
{
	auto collection = CSmartPointer<TemplateCollectionNode>::adopt(new TemplateCollectionNode(ContentId()));
	EXPECT_TRUE(collection->getContentFlags() & ECF_SHARED);
	BaseNode* first = addNamed(collection.get(), "Button");
	addNamed(collection.get(), "Button");
	BaseNode* unnamed = addNamed(collection.get(), nullptr);
	addNamed(collection.get(), nullptr);
	collection->onLoaded();
	EXPECT_EQ(collection->getTemplate(NameId("Button")), first);
	EXPECT_EQ(collection->getTemplate(NameId()), unnamed);
	EXPECT_EQ(collection->getTemplate(NameId("Other")), nullptr);
	EXPECT_FALSE(collection->addTemplate(nullptr));
	// The duplicates are left out of the lookup only; all four nodes remain children.
	EXPECT_EQ(collection->getChildCount(), 4u);
	// a clone registers its own children
	auto copy = CSmartPointer<BaseNode>::adopt(collection->clone(nullptr, nullptr));
	auto* copied = nodeCast<TemplateCollectionNode>(copy.get());
	ASSERT_NE(copied, nullptr);
	// The clone must find its own child 0, not the original's "Button", and it does so without
	// onLoaded() being called on it here.
	EXPECT_EQ(copied->getTemplate(NameId("Button")), copied->getChild(0));
}

// Applying replaces the target's children and states; the empty name only
// empties it, an unknown name empties it and answers false; a default state is entered.
TEST(TemplateCollectionNodeTest, ApplyReplacesChildrenAndStates)
{
	auto collection = CSmartPointer<TemplateCollectionNode>::adopt(new TemplateCollectionNode(ContentId()));
	BaseNode* look = addNamed(collection.get(), "Look");
	addNamed(look, "Face");
	// The state writes its start and end into this log, which shows that the default state was
	// entered on the target.
	std::vector<std::string> log;
	auto normal = CSmartPointer<test::CTestState>::adopt(new test::CTestState(NameId("Normal"), 0, &log));
	look->addState(normal.get());
	look->setDefaultState(NameId("Normal"));
	collection->onLoaded();

	auto target = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	addNamed(target.get(), "Old");
	auto old = CSmartPointer<test::CTestState>::adopt(new test::CTestState(NameId("Old"), 0));
	target->addState(old.get());

	EXPECT_TRUE(collection->applyTemplate(NameId("Look"), target.get()));
	ASSERT_EQ(target->getChildCount(), 1u);
	// The target receives what is below "Look", not the "Look" node itself.
	EXPECT_EQ(target->getChild(0)->getName(), NameId("Face"));
	EXPECT_EQ(target->getState(NameId("Old")), nullptr);
	ASSERT_NE(target->getState(NameId("Normal")), nullptr);
	EXPECT_EQ(log, (std::vector<std::string>{"start Normal", "end Normal"}));

	// The false answer does not mean the target was left alone: "Face" is gone.
	EXPECT_FALSE(collection->applyTemplate(NameId("Missing"), target.get()));
	EXPECT_EQ(target->getChildCount(), 0u);
	// Fills the target again so that the empty name has something to remove.
	EXPECT_TRUE(collection->applyTemplate(NameId("Look"), target.get()));
	EXPECT_TRUE(collection->applyTemplate(NameId(), target.get()));
	EXPECT_EQ(target->getChildCount(), 0u);
	EXPECT_EQ(target->getStateCount(), 0u);
	EXPECT_FALSE(collection->applyTemplate(NameId("Look"), nullptr));
}
