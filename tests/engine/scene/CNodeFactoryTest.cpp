/*
 * Checks that the node factory turns class names, and scene file elements, into objects of the
 * right class, and returns null for names it does not know. The tests share the one factory that
 * getInstance() returns, so a name registered in one test is still there for later tests in the
 * same process. This works because a second registration of a name changes nothing, which the last
 * test checks. Results are told apart by type id, and each created object goes straight into an
 * adopting smart pointer.
 */
#include "engine/scene/CNodeFactory.h"

#include "engine/io/IXMLReader.h"
#include "engine/nodes/NodeLibrary.h"
#include "engine/scene/Base.h"
#include "engine/scene/BaseNode.h"
#include "tests/support/SoundFiles.h"

#include <gtest/gtest.h>

using namespace korvix;

namespace {

class GReplacementNode : public BaseNode
{
	// The id 1000 differs from every engine id expected in these tests, so getTypeId() alone shows
	// whether the replacement or an engine class was made.
	KORVIX_NODE_TYPE(GReplacementNode, 1000, BaseNode)
public:
	using BaseNode::BaseNode;
};

TEST(CNodeFactoryTest, NodesAndElementsByExactClassName)
{
	struct SCase
	{
		const wchar_t* Name;
		bool IsNode;
		int ExpectedTypeId; // -1: nothing is made
	};
	// Nodes and elements are looked up separately: "KeyFrame" gives null as a node but type 1 as
	// an element, and "BaseNode" is unknown as an element. Case counts too, so "basenode" gives
	// null.
	const SCase cases[] = {
		{L"BaseNode", true, 0},
		{L"ControlNode", true, 5},
		{L"SceneNode", true, 6},
		{L"TemplateCollectionNode", true, 20},
		{L"ProgressBarNode", true, 15},
		{L"BaseProgressBarNode", true, -1},
		{L"SliderNode", true, 16},
		{L"ButtonNode", true, 9},
		{L"BackButtonNode", true, 10},
		{L"CheckBoxNode", true, 11},
		{L"basenode", true, -1},
		{L"MessageBoxNode", true, -1},
		{L"", true, -1},
		{L"KeyFrame", true, -1},
		{L"KeyFrame", false, 1},
		{L"SetProps", false, 2},
		{L"SetStates", false, 3},
		{L"Base", false, -1},
		{L"BaseNode", false, -1},
	};
	CNodeFactory* factory = CNodeFactory::getInstance();
	ASSERT_NE(factory, nullptr);
	registerNodeLibrary(factory);
	for (const SCase& c : cases) {
		SCOPED_TRACE(std::string(c.Name, c.Name + wcslen(c.Name)) + (c.IsNode ? " node" : " element"));
		if (c.IsNode) {
			// adopt() takes over the reference the factory hands out without adding one, which is
			// why the count below is still 1.
			auto node = CSmartPointer<BaseNode>::adopt(factory->createNode(c.Name, ContentId(nullptr, "made")));
			// Compares "something was made" with "something was expected", so a null passes for
			// the -1 rows and the loop then skips the checks that need an object.
			ASSERT_EQ(node != nullptr, c.ExpectedTypeId >= 0);
			if (!node)
				continue;
			EXPECT_EQ(node->getTypeId(), c.ExpectedTypeId);
			EXPECT_EQ(node->getReferenceCount(), 1);
			EXPECT_EQ(node->getParent(), nullptr);
			EXPECT_EQ(node->getOwner(), nullptr);
			EXPECT_EQ(node->getContentId().getName(), "made");
		} else {
			auto element = CSmartPointer<Base>::adopt(factory->createAnimator(c.Name, ContentId()));
			ASSERT_EQ(element != nullptr, c.ExpectedTypeId >= 0);
			if (element) {
				EXPECT_EQ(element->getTypeId(), c.ExpectedTypeId);
				EXPECT_EQ(element->getReferenceCount(), 1);
			}
		}
	}
}

// "ClassOverride" names a game class; a program without it makes "Type".
TEST(CNodeFactoryTest, TheElementsClassOverrideElseItsType)
{
	struct SCase
	{
		const char* Element;
		int ExpectedTypeId; // -1: nothing is made
	};
	// The tag name never picks the class: a bare SceneNode element gives null. An unregistered or
	// empty override falls through to Type, so GMissingNode with ControlNode gives 5.
	const SCase cases[] = {
		{R"(<SceneNode ClassOverride="GReplacementNode" Type="ControlNode"/>)", 1000},
		{R"(<SceneNode ClassOverride="GMissingNode" Type="ControlNode"/>)", 5},
		{R"(<SceneNode Type="SceneNode"/>)", 6},
		{R"(<SceneNode ClassOverride="" Type="SceneNode"/>)", 6},
		{R"(<SceneNode ClassOverride="GReplacementNode"/>)", 1000},
		{R"(<SceneNode ClassOverride="GMissingNode"/>)", -1},
		{R"(<SceneNode Type="NoSuchNode"/>)", -1},
		{R"(<SceneNode/>)", -1},
	};
	CNodeFactory& factory = *CNodeFactory::getInstance();
	factory.registerNode(L"GReplacementNode", &createNodeOfClass<GReplacementNode>);
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Element);
		const std::string text = c.Element;
		auto file = CSmartPointer<irr::io::IReadFile>::adopt(
			test::createMemoryFile(test::Bytes(text.begin(), text.end()), "node.xml"));
		auto reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(file.get()));
		// The reader has to be moved onto the element first, since createNodeOfElement() works on
		// the reader's current position.
		ASSERT_TRUE(reader->read());
		auto node = CSmartPointer<BaseNode>::adopt(factory.createNodeOfElement(reader.get(), ContentId(nullptr, "made")));
		ASSERT_EQ(node != nullptr, c.ExpectedTypeId >= 0);
		if (node) {
			EXPECT_EQ(node->getTypeId(), c.ExpectedTypeId);
			EXPECT_EQ(node->getContentId().getName(), "made");
		}
	}
	EXPECT_EQ(factory.createNodeOfElement(nullptr, ContentId()), nullptr);
}

// Message boxes are made apart from the names, so that no scene file makes one.
TEST(CNodeFactoryTest, TheTemplateSceneClassIsTheMessageBox)
{
	CNodeFactory* factory = CNodeFactory::getInstance();
	registerNodeLibrary(factory);
	auto box = CSmartPointer<BaseNode>::adopt(factory->createTemplateScene(ContentId(nullptr, "box")));
	ASSERT_NE(box, nullptr);
	EXPECT_EQ(box->getTypeId(), ENT_MESSAGE_BOX_NODE);
	EXPECT_EQ(box->getContentId().getName(), "box");
	EXPECT_EQ(box->getReferenceCount(), 1);
	// Still null although registerNodeLibrary() has run, so createTemplateScene() is the way to
	// get this class here.
	EXPECT_EQ(factory->createNode(L"MessageBoxNode", ContentId()), nullptr);
}

TEST(CNodeFactoryTest, TheFirstRegistrationOfANameStays)
{
	CNodeFactory* factory = CNodeFactory::getInstance();
	factory->registerNode(L"BaseNode", &createNodeOfClass<GReplacementNode>);
	auto engineNode = CSmartPointer<BaseNode>::adopt(factory->createNode(L"BaseNode", ContentId()));
	ASSERT_NE(engineNode, nullptr);
	EXPECT_EQ(engineNode->getTypeId(), 0);

	factory->registerNode(L"GReplacementNode", &createNodeOfClass<GReplacementNode>);
	// Whether or not an earlier test registered this name, its creator is already the
	// GReplacementNode one, so this BaseNode creator is ignored and the id stays 1000.
	factory->registerNode(L"GReplacementNode", &createNodeOfClass<BaseNode>);
	auto gameNode = CSmartPointer<BaseNode>::adopt(factory->createNode(L"GReplacementNode", ContentId()));
	ASSERT_NE(gameNode, nullptr);
	EXPECT_EQ(gameNode->getTypeId(), 1000);
	// the game class answers its factory name, so its saved files load back
	EXPECT_STREQ(gameNode->getTypeName(), L"GReplacementNode");
}

} // namespace
