// Node settings by name: the property table with its setters and getters, and
// the save and load pair with its default suppression.
#include "engine/scene/BaseNode.h"

#include "engine/io/CMemoryFile.h"
#include "engine/io/CVirtualFile.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/CPropertyDataBool.h"
#include "engine/properties/CPropertyDataString.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/PropertyTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvix;
using irr::core::vector2df;
using irr::core::vector3df;

namespace {

// Hands back a node with an empty content id that no other test step has touched, so it shows the
// defaults.
CSmartPointer<BaseNode> makeNode()
{
	return CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
}

// Turns each entry into "name=value" in container order, so one vector comparison checks names,
// values, order and count together.
std::vector<std::string> namesOf(const CPropertyContainer& container)
{
	std::vector<std::string> names;
	for (int i = 0; i < container.getCount(); ++i)
		names.push_back(container.getNameAt(i) + "=" + propertyToString(container.getPropertyDataAt(i)));
	return names;
}

// Saves into a new container, so the list holds just what this one call wrote. An empty list means
// that saving found nothing worth writing.
std::vector<std::string> saved(const BaseNode& node)
{
	auto container = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	node.saveProperties(*container);
	return namesOf(*container);
}

// A node class with a setting of its own whose table row and saved name
// differ, as a control's default focus object does.
class CFocusNode : public BaseNode
{
	KORVIX_NODE_TYPE(CFocusNode, 1003, BaseNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	explicit CFocusNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr) : BaseNode(id, parent, owner) {}

	// Reached under two names: "DefaultFocusObject" through the property table and
	// "DefaultFocusObjectName" through saving and loading.
	NameId Focus;
	// Keeps the node's name as it stood when the focus entry was loaded, which makes the load
	// order visible to a test.
	NameId NameWhenFocusLoaded;
};

// These rows are appended to a table that already holds the parent's rows, so the first one lands
// at index 10. The casts to CFocusNode rely on the table being applied to nodes of this class.
KORVIX_PROPERTY_TABLE(CFocusNode, BaseNode,
	table.push_back({"DefaultFocusObject",
		[](BaseNode& node, const IPropertyData* value) { static_cast<CFocusNode&>(node).Focus = propertyToNameId(value); },
		[](const BaseNode& node) { return makePropertyData(static_cast<const CFocusNode&>(node).Focus); }});
	// comes after the parent's row of the same name, so it is never found
	table.push_back({"Visible", [](BaseNode&, const IPropertyData*) { ADD_FAILURE() << "shadowed row used"; },
		[](const BaseNode&) { return CSmartPointer<IPropertyData>(); }}))

KORVIX_PROPERTY_FILE_TABLE(CFocusNode, BaseNode,
	table.push_back({"DefaultFocusObjectName",
		[](const BaseNode& node) {
			// An empty focus gives back a null pointer instead of an empty string, so there is no
			// value to write for it.
			const NameId focus = static_cast<const CFocusNode&>(node).Focus;
			return focus.isEmpty() ? CSmartPointer<IPropertyData>() : makePropertyData(focus.toString());
		},
		[](BaseNode& node, const IPropertyData* value) {
			auto& focusNode = static_cast<CFocusNode&>(node);
			focusNode.Focus = propertyToNameId(value);
			// the parent class's settings are in place already
			focusNode.NameWhenFocusLoaded = node.getName();
		}}))

// A value of another kind, or none, reads as the zero of the setting's kind.
TEST(BaseNodePropertiesTest, AValueOfAnotherKindReadsAsZero)
{
	// The smart pointers stay in scope for the whole loop because the list below holds raw
	// pointers to their values.
	const CSmartPointer<IPropertyData> text = makePropertyData("7");
	const CSmartPointer<IPropertyData> number = makePropertyData(int32_t(7));
	// Only the integer read as an integer yields 7. The text "7" is not parsed, and the integer is
	// neither widened to 7.0 nor taken as true.
	for (const IPropertyData* value : std::vector<const IPropertyData*>{nullptr, text.get(), number.get()}) {
		const bool isInt = value == number.get();
		EXPECT_EQ(propertyToInt(value), isInt ? 7 : 0);
		EXPECT_EQ(propertyToFloat(value), 0.f);
		EXPECT_FALSE(propertyToBool(value));
		EXPECT_EQ(propertyToVector3d(value), irr::core::vector3df(0.f, 0.f, 0.f));
		EXPECT_EQ(propertyToVector2d(value), irr::core::vector2df(0.f, 0.f));
		EXPECT_EQ(propertyToColor(value), irr::video::SColor(0));
	}
	// Values of the matching kind pass through unchanged. The temporary lives until the end of the
	// full expression, so the raw pointer is valid during the call.
	EXPECT_EQ(propertyToFloat(makePropertyData(2.5f).get()), 2.5f);
	EXPECT_TRUE(propertyToBool(makePropertyData(true).get()));
}

} // namespace

TEST(BaseNodePropertiesTest, TheTableListsTheRowsInOrderWithGettersOfTheirKind)
{
	const PropertyTable& table = BaseNode::classPropertyTable();
	std::vector<std::string> names;
	for (const auto& row : table)
		names.push_back(row.Name);
	// Order matters as well as content: subclass rows follow these ten, and a lookup returns the
	// first match.
	EXPECT_EQ(names, (std::vector<std::string>{"Name", "Visible", "Position", "Rotation", "Scale", "Bounds",
						 "PivotPoint", "TintColor", "CanBeHit", "ChildrenClipped"}));
	// Comparing addresses shows that a node hands out the class-wide table itself and not a copy
	// of its own.
	EXPECT_EQ(&makeNode()->getPropertyTable(), &table);

	auto node = makeNode();
	node->setName(NameId("hero"));
	node->setPosition(vector3df(1, 2, 3));
	node->setPivotPoint(vector2df(4, 5));
	node->setTintColor(irr::video::SColor(0x80402010));
	const std::vector<std::pair<std::string, int>> kinds = {{"Name", EPT_STRING}, {"Visible", EPT_BOOL},
		{"Position", EPT_VECTOR3D}, {"Rotation", EPT_VECTOR3D}, {"Scale", EPT_VECTOR3D}, {"Bounds", EPT_VECTOR3D},
		{"PivotPoint", EPT_VECTOR2D}, {"TintColor", EPT_COLOR}, {"CanBeHit", EPT_BOOL}, {"ChildrenClipped", EPT_BOOL}};
	for (const auto& kind : kinds) {
		const auto& row = table[findPropertyRow(table, kind.first)];
		CSmartPointer<IPropertyData> value = row.Getter(*node);
		// Stops the test here on a null value, since the next lines dereference it.
		ASSERT_TRUE(value) << kind.first;
		EXPECT_EQ(value->getTypeId(), kind.second) << kind.first;
		// A count of one means the getter's result is held by this pointer alone, so nothing else
		// keeps the value alive once it goes out of scope.
		EXPECT_EQ(value->getReferenceCount(), 1) << kind.first;
	}
	EXPECT_EQ(propertyToString(table[0].Getter(*node)), "hero");
	EXPECT_EQ(table[findPropertyRow(table, "Position")].Getter(*node)->toString(), makePropertyData(vector3df(1, 2, 3))->toString());
	// Lookups are case-sensitive, and -1 stands for no such row.
	EXPECT_EQ(findPropertyRow(table, "position"), -1);
}

TEST(BaseNodePropertiesTest, SettersConvertValuesOfTheWrongKindToZero)
{
	auto node = makeNode();
	// Names are the exception to the zero rule: an integer becomes its decimal text, while null
	// empties the name.
	node->setPropertyByName("Name", makePropertyData(int32_t(42)).get());
	EXPECT_EQ(node->getName(), NameId("42"));
	node->setPropertyByName("Name", nullptr);
	EXPECT_TRUE(node->getName().isEmpty());

	// Starting away from zero tells a setter that writes zero from one that ignores the value. The
	// 2D vector (4, 5) is not extended to (4, 5, 0).
	node->setPosition(vector3df(1, 2, 3));
	node->setPropertyByName("Position", makePropertyData(vector2df(4, 5)).get());
	EXPECT_EQ(node->getPosition(), vector3df(0, 0, 0));
	node->setPropertyByName("PivotPoint", makePropertyData(vector3df(4, 5, 6)).get());
	EXPECT_EQ(node->getPivotPoint(), vector2df(0, 0));
	// The integer's bits are not reused as a colour: -1 gives colour 0, not 0xFFFFFFFF.
	node->setPropertyByName("TintColor", makePropertyData(int32_t(-1)).get());
	EXPECT_EQ(node->getTintColor(), irr::video::SColor(0));
	// The text "true" is not parsed, so the flag, which starts out true, becomes false.
	node->setPropertyByName("CanBeHit", makePropertyData("true").get());
	EXPECT_FALSE(node->canBeHit());
	node->setPropertyByName("ChildrenClipped", makePropertyData(true).get());
	EXPECT_TRUE(node->areChildrenClipped());

	// unknown names and other spellings change nothing
	node->setPropertyByName("Visible ", makePropertyData(false).get());
	node->setPropertyByName("visible", makePropertyData(false).get());
	node->setPropertyByName("DefaultFocusObjectName", makePropertyData("x").get());
	// The node starts visible, so a false that got through under one of the misspelt names would
	// show here.
	EXPECT_TRUE(node->isVisible());
}

TEST(BaseNodePropertiesTest, TableRowsSetDirtyFlagsAndBoundsUnchanged)
{
	auto node = makeNode();
	// Bring the node up to date first, so that a dirty flag seen later comes from a setter and not
	// from construction.
	node->updateAbsoluteTransform();
	node->updateAbsoluteTint();
	// The table setter keeps the negative x and the z of 7, whereas loading the same bounds turns
	// them into (0, 20, 0). Changing bounds also leaves the transform clean.
	node->setPropertyByName("Bounds", makePropertyData(vector3df(-5, 20, 7)).get());
	EXPECT_EQ(node->getBounds(), vector3df(-5, 20, 7));
	EXPECT_FALSE(node->isTransformDirty());

	node->setPropertyByName("PivotPoint", makePropertyData(vector2df(10, 0)).get());
	EXPECT_TRUE(node->isTransformDirty());
	RenderList list;
	node->collectRenderables(list);
	// Element 12 is the x translation. With the node at the origin, a pivot of 10 shifts it to 0 -
	// 10 = -10.
	EXPECT_EQ(node->getAbsoluteTransform()[12], -10.f);

	node->setPropertyByName("TintColor", makePropertyData(irr::video::SColor(0xFF000000)).get());
	EXPECT_TRUE(node->isTintDirty());
	for (const char* name : {"Position", "Rotation", "Scale"}) {
		// Without this refresh the flag left by the previous name would make the next check pass
		// by itself. Scale is set to (1, 1, 1), its default, and still marks the transform dirty,
		// so the setter does not skip equal values.
		node->updateAbsoluteTransform();
		node->setPropertyByName(name, makePropertyData(vector3df(1, 1, 1)).get());
		EXPECT_TRUE(node->isTransformDirty()) << name;
	}
}

TEST(BaseNodePropertiesTest, OnlySettingsAwayFromTheDefaultsAreSaved)
{
	EXPECT_TRUE(saved(*makeNode()).empty());

	struct SCase
	{
		const char* Name;
		// A plain function pointer is enough because the lambdas below capture nothing.
		void (*Change)(BaseNode& node);
		std::vector<std::string> Expected;
	};
	// Position and scale count as default within a small tolerance: a difference of 0.0000005 is
	// dropped, one of 0.00001 is saved. The pivot is stricter, as 0.0000001 is saved even though
	// six decimals print it as 0.000000.
	const std::vector<SCase> cases = {
		{"name", [](BaseNode& n) { n.setName(NameId("hero")); }, {"Name=hero"}},
		{"position", [](BaseNode& n) { n.setPosition(vector3df(0, 0, 0.00001f)); }, {"Position=0.000000;0.000000;0.000010"}},
		{"position within the tolerance", [](BaseNode& n) { n.setPosition(vector3df(0.0000005f, 0, 0)); }, {}},
		{"rotation", [](BaseNode& n) { n.setRotation(vector3df(0, 0, 90)); }, {"Rotation=0.000000;0.000000;90.000000"}},
		{"scale within the tolerance", [](BaseNode& n) { n.setScale(vector3df(1, 1, 1.0000005f)); }, {}},
		{"scale", [](BaseNode& n) { n.setScale(vector3df(1, 1, 1.00001f)); }, {"Scale=1.000000;1.000000;1.000010"}},
		{"bounds", [](BaseNode& n) { n.setBounds(vector3df(100, 50, 0)); }, {"Bounds=100.000000;50.000000;0.000000"}},
		{"pivot", [](BaseNode& n) { n.setPivotPoint(vector2df(0, 0.0000001f)); }, {"PivotPoint=0.000000;0.000000"}},
		{"tint", [](BaseNode& n) { n.setTintColor(irr::video::SColor(0xFFFFFFFE)); }, {"TintColor=" + makePropertyData(irr::video::SColor(0xFFFFFFFE))->toString()}},
		{"flags", [](BaseNode& n) {
			 // Each flag is moved to the opposite of its default, since a flag at its default
			 // would not be saved.
			 n.setVisible(false);
			 n.setCanBeHit(false);
			 n.setChildrenClipped(true);
		 },
			{"Visible=false", "CanBeHit=false", "ChildrenClipped=true"}},
		{"all in order", [](BaseNode& n) {
			 // The setters run in reverse, yet the result lists Name, Bounds, TintColor,
			 // ChildrenClipped: saving follows a fixed order, not the order of changes.
			 n.setChildrenClipped(true);
			 n.setTintColor(irr::video::SColor(0));
			 n.setBounds(vector3df(1, 1, 0));
			 n.setName(NameId("a"));
		 },
			{"Name=a", "Bounds=1.000000;1.000000;0.000000", "TintColor=" + makePropertyData(irr::video::SColor(0))->toString(),
				"ChildrenClipped=true"}},
	};
	for (const auto& c : cases) {
		// A new node for each case keeps one change from showing up in the next case's list.
		auto node = makeNode();
		c.Change(*node);
		EXPECT_EQ(saved(*node), c.Expected) << c.Name;
	}
}

TEST(BaseNodePropertiesTest, LoadingConvertsClampsAndLeavesMissingSettings)
{
	auto node = makeNode();
	// Rotation and tint are moved off their defaults and then left out of the container. They must
	// keep these values, so loading does not reset what is missing.
	node->setRotation(vector3df(0, 0, 45));
	node->setTintColor(irr::video::SColor(0xFF00FF00));
	// Clears the dirty flag, so the later check proves that loading set it.
	node->updateAbsoluteTransform();
	auto container = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	container->addVector3d("Bounds", vector3df(-5, 20, 7));
	container->addVector2d("Position", vector2df(3, 4)); // wrong kind
	container->addInt("Visible", 1);                   // wrong kind
	container->add("CanBeHit", nullptr);               // a kind the reader did not know
	container->addString("Name", "first");
	container->addString("Name", "second");            // lookups see the last
	container->addVector2d("PivotPoint", vector2df(1, 2));
	node->loadProperties(*container);
	// Loading raises the x of -5 to 0, keeps the y of 20 and flattens the z of 7 to 0.
	EXPECT_EQ(node->getBounds(), vector3df(0, 20, 0));
	EXPECT_EQ(node->getPosition(), vector3df(0, 0, 0));
	// The integer 1 is not a bool, so it reads as false and hides the node.
	EXPECT_FALSE(node->isVisible());
	// An entry with a null value still counts as present: it sets the flag to false where a
	// missing entry would have left it true.
	EXPECT_FALSE(node->canBeHit());
	EXPECT_EQ(node->getName(), NameId("second"));
	EXPECT_EQ(node->getPivotPoint(), vector2df(1, 2));
	EXPECT_TRUE(node->isTransformDirty());
	EXPECT_EQ(node->getRotation(), vector3df(0, 0, 45));
	EXPECT_EQ(node->getTintColor(), irr::video::SColor(0xFF00FF00));
	EXPECT_FALSE(node->areChildrenClipped());
}

TEST(BaseNodePropertiesTest, SavedSettingsLoadBackThroughAPropertiesBlock)
{
	// All ten settings are moved off their defaults, so none is suppressed on saving. The bounds
	// have no negative part and a z of 0, so the clamping on load leaves them alone.
	auto source = makeNode();
	source->setName(NameId("hero"));
	source->setPosition(vector3df(1.5f, -2, 3));
	source->setRotation(vector3df(0, 0, 30));
	source->setScale(vector3df(2, 2, 1));
	source->setBounds(vector3df(40, 50, 0));
	source->setPivotPoint(vector2df(20, 25));
	source->setTintColor(irr::video::SColor(0x80FF8040));
	source->setVisible(false);
	source->setCanBeHit(false);
	source->setChildrenClipped(true);
	auto container = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	source->saveProperties(*container);

	auto file = CSmartPointer<io::CVirtualFile>::adopt(new io::CVirtualFile("block.xml"));
	{
		// The inner scope destroys the writer before the file is rewound and read.
		auto writer = CSmartPointer<io::IXMLWriter>::adopt(io::createXMLWriter(file.get()));
		ASSERT_TRUE(container->writeXml(writer.get(), true));
	}
	// Writing left the position at the end of the data, so the reader would otherwise find
	// nothing.
	file->seek(0);
	auto reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(file.get()));
	// Skips whatever precedes the first element, since the block is read with the reader standing
	// on its opening element. The loop also ends when the input runs out.
	while (reader->read() && reader->getNodeType() != io::EXML_ELEMENT) {
	}
	auto block = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	ASSERT_TRUE(block->readXml(reader.get()));

	auto copy = makeNode();
	copy->loadProperties(*block);
	// A setting that saving dropped would be absent from both lists, so the direct checks on name
	// and tint do not depend on this comparison.
	EXPECT_EQ(saved(*copy), saved(*source));
	EXPECT_EQ(copy->getName(), NameId("hero"));
	EXPECT_EQ(copy->getTintColor(), irr::video::SColor(0x80FF8040));
}

TEST(BaseNodePropertiesTest, ASubclassTableStartsWithItsParentsRows)
{
	auto node = CSmartPointer<CFocusNode>::adopt(new CFocusNode(ContentId(), nullptr, nullptr));
	const PropertyTable& table = node->getPropertyTable();
	// Fatal on a mismatch because the checks below index into the table. The two extra rows are
	// the focus row and the second "Visible".
	ASSERT_EQ(table.size(), BaseNode::classPropertyTable().size() + 2);
	EXPECT_EQ(table[0].Name, "Name");
	EXPECT_EQ(table[10].Name, "DefaultFocusObject");
	// The parent's row at index 1 wins over the later one at index 11, so appending a row of the
	// same name does not override a parent setting.
	EXPECT_EQ(findPropertyRow(table, "Visible"), 1);

	// the table row and the saved name reach the same setting under different names
	node->setPropertyByName("DefaultFocusObjectName", makePropertyData("ok").get());
	// The saved name is not a table row, so setting by it changed nothing.
	EXPECT_TRUE(node->Focus.isEmpty());
	node->setPropertyByName("DefaultFocusObject", makePropertyData("ok").get());
	EXPECT_EQ(node->Focus, NameId("ok"));
	node->setPropertyByName("Visible", makePropertyData(false).get());
	EXPECT_FALSE(node->isVisible());
	// The parent's settings are written first, and the focus appears under its saved name only.
	EXPECT_EQ(saved(*node), (std::vector<std::string>{"Visible=false", "DefaultFocusObjectName=ok"}));

	auto container = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	container->addString("DefaultFocusObjectName", "button");
	// The table name means nothing to loading, so this entry does not replace "button" although it
	// was added later.
	container->addString("DefaultFocusObject", "ignored");
	container->addString("Name", "panel");
	auto loaded = CSmartPointer<CFocusNode>::adopt(new CFocusNode(ContentId(), nullptr, nullptr));
	loaded->loadProperties(*container);
	EXPECT_EQ(loaded->Focus, NameId("button"));
	// "Name" was added to the container last but was already applied when the focus loaded. Load
	// order follows the classes, parent first, and not the container.
	EXPECT_EQ(loaded->NameWhenFocusLoaded, NameId("panel"));
}
