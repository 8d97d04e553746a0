// BaseNode's property table and its save and load pair.
#include "engine/scene/BaseNode.h"

#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/PropertyData.h"

namespace korvix {

namespace {

constexpr float VectorTolerance = 0.000001f;

// The value of the name when the container has it (null for a value of an
// unknown kind); false when it has none.
bool lookUp(const CPropertyContainer& container, const char* name, CSmartPointer<IPropertyData>& value)
{
	if (container.indexOf(name) < 0)
		return false;
	value = container.get(name);
	return true;
}

} // namespace

const PropertyTable& BaseNode::classPropertyTable()
{
	static const PropertyTable table = [] {
		PropertyTable table;
		copyPropertyTable(table, rootPropertyTable());
		table.push_back({"Name", [](BaseNode& node, const IPropertyData* value) { node.Name = propertyToNameId(value); },
			[](const BaseNode& node) { return makePropertyData(node.Name); }});
		table.push_back({"Visible",
			[](BaseNode& node, const IPropertyData* value) { node.Visible = propertyToBool(value); },
			[](const BaseNode& node) { return makePropertyData(node.Visible); }});
		table.push_back({"Position",
			[](BaseNode& node, const IPropertyData* value) { node.setPosition(propertyToVector3d(value)); },
			[](const BaseNode& node) { return makePropertyData(node.Position); }});
		table.push_back({"Rotation",
			[](BaseNode& node, const IPropertyData* value) { node.setRotation(propertyToVector3d(value)); },
			[](const BaseNode& node) { return makePropertyData(node.Rotation); }});
		table.push_back({"Scale",
			[](BaseNode& node, const IPropertyData* value) { node.setScale(propertyToVector3d(value)); },
			[](const BaseNode& node) { return makePropertyData(node.Scale); }});
		// unlike setBounds: stored as given
		table.push_back({"Bounds",
			[](BaseNode& node, const IPropertyData* value) { node.Bounds = propertyToVector3d(value); },
			[](const BaseNode& node) { return makePropertyData(node.Bounds); }});
		table.push_back({"PivotPoint",
			[](BaseNode& node, const IPropertyData* value) { node.setPivotPoint(propertyToVector2d(value)); },
			[](const BaseNode& node) { return makePropertyData(node.PivotPoint); }});
		table.push_back({"TintColor",
			[](BaseNode& node, const IPropertyData* value) { node.setTintColor(propertyToColor(value)); },
			[](const BaseNode& node) { return makePropertyData(node.TintColor); }});
		table.push_back({"CanBeHit",
			[](BaseNode& node, const IPropertyData* value) { node.CanBeHit = propertyToBool(value); },
			[](const BaseNode& node) { return makePropertyData(node.CanBeHit); }});
		table.push_back({"ChildrenClipped",
			[](BaseNode& node, const IPropertyData* value) { node.ChildrenClipped = propertyToBool(value); },
			[](const BaseNode& node) { return makePropertyData(node.ChildrenClipped); }});
		return table;
	}();
	return table;
}

void BaseNode::setPropertyByName(const std::string& name, const IPropertyData* value)
{
	const PropertyTable& table = getPropertyTable();
	const int row = findPropertyRow(table, name);
	if (row >= 0 && table[row].Setter)
		table[row].Setter(*this, value);
}

void BaseNode::saveProperties(CPropertyContainer& container) const
{
	using irr::core::vector3df;
	if (!Name.isEmpty())
		container.addString("Name", Name.toString());
	if (!Position.equals(vector3df(0.f, 0.f, 0.f), VectorTolerance))
		container.addVector3d("Position", Position);
	if (!Rotation.equals(vector3df(0.f, 0.f, 0.f), VectorTolerance))
		container.addVector3d("Rotation", Rotation);
	if (!Scale.equals(vector3df(1.f, 1.f, 1.f), VectorTolerance))
		container.addVector3d("Scale", Scale);
	if (!Bounds.equals(vector3df(100.f, 100.f, 0.f), VectorTolerance))
		container.addVector3d("Bounds", Bounds);
	if (PivotPoint.X != 0.f || PivotPoint.Y != 0.f)
		container.addVector2d("PivotPoint", PivotPoint);
	if (TintColor.color != 0xFFFFFFFFu)
		container.addColor("TintColor", TintColor);
	if (!Visible)
		container.addBool("Visible", false);
	if (!CanBeHit)
		container.addBool("CanBeHit", false);
	if (ChildrenClipped)
		container.addBool("ChildrenClipped", true);
}

void BaseNode::loadProperties(const CPropertyContainer& container)
{
	CSmartPointer<IPropertyData> value;
	if (lookUp(container, "Name", value))
		Name = propertyToNameId(value);
	if (lookUp(container, "Position", value))
		setPosition(propertyToVector3d(value.get()));
	if (lookUp(container, "Rotation", value))
		setRotation(propertyToVector3d(value.get()));
	if (lookUp(container, "Scale", value))
		setScale(propertyToVector3d(value.get()));
	if (lookUp(container, "Bounds", value))
		setBounds(propertyToVector3d(value.get()));
	if (lookUp(container, "PivotPoint", value))
		setPivotPoint(propertyToVector2d(value.get()));
	if (lookUp(container, "TintColor", value))
		setTintColor(propertyToColor(value.get()));
	if (lookUp(container, "Visible", value))
		Visible = propertyToBool(value.get());
	if (lookUp(container, "CanBeHit", value))
		CanBeHit = propertyToBool(value.get());
	if (lookUp(container, "ChildrenClipped", value))
		ChildrenClipped = propertyToBool(value.get());
}

} // namespace korvix
