// The "Properties" block of every engine node class: what a file sets is what
// the node holds, what the node holds is saved back byte for byte, and a node
// at its defaults writes only what its class always writes.
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "tests/support/SceneFileFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace korvix;

namespace {

// One property in its saved form. Value is both the text put into the file and the text expected
// back from the node, so it must be spelled exactly as the engine prints it, for example with six
// decimals for vector parts.
struct SRow
{
	const char* Kind;
	const char* FileName;
	const char* Value;
	// the property-table row that reaches the same setting
	const char* TableName;
};

// Every row away from its default, in the order the classes save them.
const std::vector<SRow> BaseRows = {
	{"string", "Name", "root", "Name"},
	{"vector3d", "Position", "1.500000;2.000000;3.000000", "Position"},
	{"vector3d", "Rotation", "0.000000;0.000000;45.000000", "Rotation"},
	{"vector3d", "Scale", "2.000000;0.500000;1.000000", "Scale"},
	{"vector3d", "Bounds", "30.000000;40.000000;0.000000", "Bounds"},
	{"vector2d", "PivotPoint", "0.500000;0.250000", "PivotPoint"},
	{"color", "TintColor", "80402010", "TintColor"},
	{"bool", "Visible", "false", "Visible"},
	{"bool", "CanBeHit", "false", "CanBeHit"},
	{"bool", "ChildrenClipped", "true", "ChildrenClipped"},
};

// Appended after BaseRows for control classes, because a class's own rows are saved after its
// parent's. DefaultFocusObjectName is the row whose file name and table name differ.
const std::vector<SRow> ControlRows = {
	{"string", "DefaultFocusObjectName", "okButton", "DefaultFocusObject"},
	{"string", "NavLeftObjectName", "left", "NavLeftObjectName"},
	{"string", "NavRightObjectName", "right", "NavRightObjectName"},
	{"string", "NavDownObjectName", "down", "NavDownObjectName"},
	{"string", "NavUpObjectName", "up", "NavUpObjectName"},
	{"string", "TemplateName", "BigButton", "TemplateName"},
	{"bool", "Enabled", "false", "Enabled"},
	{"bool", "WantFocus", "false", "WantFocus"},
	{"bool", "IsFocusOnHover", "true", "IsFocusOnHover"},
	{"bool", "HoverTrack", "false", "HoverTrack"},
};

// IsControl decides whether ControlRows, and the row a control writes even at its default, are
// expected for the class.
struct SClassCase
{
	const wchar_t* ClassName;
	bool IsControl;
};

const SClassCase EngineClasses[] = {
	{L"BaseNode", false},
	{L"ControlNode", true},
	{L"SceneNode", true},
	{L"TemplateCollectionNode", false},
};

// Builds the text the saver is expected to produce, down to tabs, CRLF ends and the blank before
// "/>". The same text is loaded first and compared later, so a change to the saved layout must be
// made here too.
std::string fileOf(const std::wstring& className, const std::vector<SRow>& rows)
{
	// Narrows the name one character at a time, which is fine for the plain ASCII class names used
	// here.
	std::string text = "<SceneNode Type=\"" + std::string(className.begin(), className.end()) + "\">\r\n";
	// A node with nothing to save has no Properties element at all, not an empty one.
	if (!rows.empty()) {
		text += "\t<Properties>\r\n";
		for (const SRow& row : rows)
			text += std::string("\t\t<") + row.Kind + " Name=\"" + row.FileName + "\" Value=\"" + row.Value + "\" />\r\n";
		text += "\t</Properties>\r\n";
	}
	return text + "</SceneNode>\r\n";
}

// Creates a node of the class and loads the text into it. The result is null if the factory makes
// no node, so callers assert on it before use.
CSmartPointer<BaseNode> loadFile(const std::wstring& className, const std::string& text)
{
	auto node = CSmartPointer<BaseNode>::adopt(CNodeFactory::getInstance()->createNode(className, ContentId()));
	if (node) {
		auto reader = test::readerAtFirstElement(text);
		node->load(reader.get(), nullptr);
	}
	return node;
}

// A control class with rows of its own that note the order they load in and
// the template the control's rows had set by then.
class CNotingControl : public ControlNode
{
	KORVIX_NODE_TYPE(CNotingControl, 1005, ControlNode)
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	using ControlNode::ControlNode;

	// Grows by "own;" or "last;" as each row loads, so the string is the load order.
	std::string Order;
	// Holds the template name seen by the "Own" row. It is set only if the parent's TemplateName
	// row ran earlier.
	NameId TemplateWhenLoaded;
};

// An unchecked cast; it holds because the rows that call it belong to the table of CNotingControl.
CNotingControl& asNoting(BaseNode& node) { return static_cast<CNotingControl&>(node); }

// "Last" is pushed ahead of "Own" on purpose: the true at its end, not its place in the table,
// must make it load second.
KORVIX_PROPERTY_FILE_TABLE(CNotingControl, ControlNode,
	table.push_back({"Last", nullptr, [](BaseNode& node, const IPropertyData*) { asNoting(node).Order += "last;"; }, true});
	table.push_back({"Own", nullptr, [](BaseNode& node, const IPropertyData*) {
		asNoting(node).Order += "own;";
		asNoting(node).TemplateWhenLoaded = asNoting(node).getTemplateName();
	}}))

} // namespace

// Checks both directions for each class: the values read through the property table after loading,
// then the saved bytes against the very text that was loaded.
TEST(NodePropertyFileTest, EveryRowOfEveryEngineClassLoadsIntoTheNodeAndSavesBackUnchanged)
{
	for (const SClassCase& c : EngineClasses) {
		SCOPED_TRACE(std::string(c.ClassName, c.ClassName + wcslen(c.ClassName)));
		std::vector<SRow> rows = BaseRows;
		if (c.IsControl)
			rows.insert(rows.end(), ControlRows.begin(), ControlRows.end());
		const std::string text = fileOf(c.ClassName, rows);
		auto node = loadFile(c.ClassName, text);
		ASSERT_TRUE(node);

		const PropertyTable& table = node->getPropertyTable();
		for (const SRow& row : rows) {
			const int found = findPropertyRow(table, row.TableName);
			// Must stop the test on a miss, since the result is used as an index on the next line.
			ASSERT_GE(found, 0) << row.TableName;
			const auto value = table[found].Getter(*node);
			// A getter may give null; the placeholder text turns that into a readable mismatch.
			const std::string held = value ? value->toString() : std::string("(null)");
			EXPECT_EQ(held, row.Value) << row.FileName;
		}
		// Compares the whole file as UTF-16LE, so the order of rows, number formats and blanks
		// count as well as the values.
		EXPECT_EQ(test::saveToBytes(*node), test::utf16le(text));
	}
}

TEST(NodePropertyFileTest, ADefaultNodeWritesOnlyWhatItsClassAlwaysWrites)
{
	// A control writes IsFocusOnHover even when it is false. The other classes are expected to
	// write an empty element.
	const std::vector<SRow> controlDefaults = {{"bool", "IsFocusOnHover", "false", "IsFocusOnHover"}};
	for (const SClassCase& c : EngineClasses) {
		SCOPED_TRACE(std::string(c.ClassName, c.ClassName + wcslen(c.ClassName)));
		auto node = CSmartPointer<BaseNode>::adopt(CNodeFactory::getInstance()->createNode(c.ClassName, ContentId()));
		ASSERT_TRUE(node);
		EXPECT_EQ(test::saveToBytes(*node),
			test::utf16le(fileOf(c.ClassName, c.IsControl ? controlDefaults : std::vector<SRow>())));
	}
}

// Follows a template name from the file to the finished control: the collection offers "BigButton"
// with one child "Face", and the shown control must end up with that child under its template
// root.
TEST(NodePropertyFileTest, AControlOfAFileGetsTheTemplateTheFileNames)
{
	auto collection = CSmartPointer<TemplateCollectionNode>::adopt(new TemplateCollectionNode(ContentId()));
	BaseNode* look = collection->addNewChild<BaseNode>();
	look->setName(NameId("BigButton"));
	look->addNewChild<BaseNode>()->setName(NameId("Face"));
	// The collection is built in code and not read from a file, so the call is made by hand once
	// its templates are complete.
	collection->onLoaded();
	auto manager = CSmartPointer<SceneManager>::adopt(new SceneManager(ContentId()));
	// Set before the scene is shown, so the manager can already resolve the name when the button
	// comes under it.
	manager->setTemplateCollection(collection.get());

	const std::string text = "<SceneNode Type=\"SceneNode\"><SceneNode Type=\"ControlNode\"><Properties>"
							 "<string Name=\"TemplateName\" Value=\"BigButton\"/><bool Name=\"Enabled\" Value=\"false\"/>"
							 "</Properties></SceneNode></SceneNode>";
	auto scene = loadFile(L"SceneNode", text);
	ASSERT_TRUE(scene);
	ASSERT_EQ(scene->getChildCount(), 1u);
	auto* button = nodeCast<ControlNode>(scene->getChild(0));
	ASSERT_NE(button, nullptr);
	// The row after TemplateName took effect too, so naming a template does not cut the loading
	// short.
	EXPECT_FALSE(button->isEnabled());
	ASSERT_TRUE(manager->showScene(nodeCast<SceneNode>(scene.get())));
	ASSERT_NE(button->getTemplateRoot(), nullptr);
	ASSERT_EQ(button->getTemplateRoot()->getChildCount(), 1u);
	EXPECT_EQ(button->getTemplateRoot()->getChild(0)->getName(), NameId("Face"));
}

// A subclass's rows load after all of its parent's, the parent's last rows
// included, as if the parent's load ran first; within a class the rows marked
// last come after the others.
TEST(NodePropertyFileTest, ASubclassLoadsItsRowsAfterItsParentsLastRows)
{
	// TemplateName is added last here, yet must load first. The load order therefore comes from
	// the class tables and not from the container.
	auto container = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	container->addString("Own", "");
	container->addString("Last", "");
	container->addString("TemplateName", "Look");
	auto node = CSmartPointer<CNotingControl>::adopt(new CNotingControl(ContentId()));
	node->loadProperties(*container);
	EXPECT_EQ(node->Order, "own;last;");
	EXPECT_EQ(node->TemplateWhenLoaded, NameId("Look"));
}
