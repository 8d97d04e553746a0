// BaseNode's property table and its scene-file rows, walked by its save and
// load pair.
#include "engine/scene/BaseNode.h"

#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/PropertyData.h"

namespace korvix {

// The table is built on the first call and then shared by all nodes: its lambdas capture nothing
// and get the node as an argument. Being a function-local static, it is ready whenever another
// file asks for it, even while globals are still being initialised.
const PropertyTable& BaseNode::classPropertyTable()
{
	static const PropertyTable table = [] {
		PropertyTable table;
		// The root's rows go in first and this class's rows follow. They are appended to a local
		// table, so the root's own table stays as it was.
		copyPropertyTable(table, rootPropertyTable());
		table.push_back({"Name", [](BaseNode& node, const IPropertyData* value) { node.Name = propertyToNameId(value); },
			[](const BaseNode& node) { return makePropertyData(node.Name); }});
		table.push_back({"Visible",
			[](BaseNode& node, const IPropertyData* value) { node.Visible = propertyToBool(value); },
			[](const BaseNode& node) { return makePropertyData(node.Visible); }});
		// Writes go through setPosition, so whatever it does besides storing the vector also
		// happens for a write by name, while the getter reads the field directly. Name, Visible
		// and the two other flags are plain stores.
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

// A name without a row, or a row without a setter, is ignored silently. The value is handed on
// unchecked, null included, so the conversion inside each setter has to cope with it.
void BaseNode::setPropertyByName(const std::string& name, const IPropertyData* value)
{
	const PropertyTable& table = getPropertyTable();
	const int row = findPropertyRow(table, name);
	// Row 0 is a valid result, hence the comparison with 0; a negative index means the name was
	// not found.
	if (row >= 0 && table[row].Setter)
		table[row].Setter(*this, value);
}

// The getter comes first in these rows and also decides whether there is anything to write: at the
// default it gives an empty pointer, as the PivotPoint row spells out. Each default compared here
// has to agree with what a new node starts with, since the file cannot bring back a value that was
// left out of it.
const PropertyFileTable& BaseNode::classPropertyFileTable()
{
	using irr::core::vector3df;
	static const PropertyFileTable table = [] {
		PropertyFileTable table;
		copyPropertyFileTable(table, rootPropertyFileTable());
		table.push_back({"Name",
			[](const BaseNode& node) { return unlessEqual(node.Name, NameId()); },
			[](BaseNode& node, const IPropertyData* value) { node.Name = propertyToNameId(value); }});
		table.push_back({"Position",
			[](const BaseNode& node) { return unlessNear(node.Position, vector3df(0.f, 0.f, 0.f)); },
			[](BaseNode& node, const IPropertyData* value) { node.setPosition(propertyToVector3d(value)); }});
		table.push_back({"Rotation",
			[](const BaseNode& node) { return unlessNear(node.Rotation, vector3df(0.f, 0.f, 0.f)); },
			[](BaseNode& node, const IPropertyData* value) { node.setRotation(propertyToVector3d(value)); }});
		// The neutral scale is 1 on each axis, so a node scaled to (0, 0, 0) differs from the
		// default and has its scale kept.
		table.push_back({"Scale",
			[](const BaseNode& node) { return unlessNear(node.Scale, vector3df(1.f, 1.f, 1.f)); },
			[](BaseNode& node, const IPropertyData* value) { node.setScale(propertyToVector3d(value)); }});
		// clamped on load, unlike the table row
		table.push_back({"Bounds",
			[](const BaseNode& node) { return unlessNear(node.Bounds, vector3df(100.f, 100.f, 0.f)); },
			[](BaseNode& node, const IPropertyData* value) { node.setBounds(propertyToVector3d(value)); }});
		table.push_back({"PivotPoint",
			[](const BaseNode& node) {
				// exactly 0, not within a tolerance
				if (node.PivotPoint.X == 0.f && node.PivotPoint.Y == 0.f)
					return CSmartPointer<IPropertyData>();
				// A pivot of (0, 0) gives no data, whereas (0, 0.0001) gets here and keeps its
				// small offset.
				return makePropertyData(node.PivotPoint);
			},
			[](BaseNode& node, const IPropertyData* value) { node.setPivotPoint(propertyToVector2d(value)); }});
		// Opaque white is the default and alpha counts in the comparison: 0xFEFFFFFF, white with
		// slightly less alpha, differs and is kept.
		table.push_back({"TintColor",
			[](const BaseNode& node) { return unlessEqual(node.TintColor, irr::video::SColor(0xFFFFFFFFu)); },
			[](BaseNode& node, const IPropertyData* value) { node.setTintColor(propertyToColor(value)); }});
		table.push_back({"Visible", [](const BaseNode& node) { return unlessEqual(node.Visible, true); },
			[](BaseNode& node, const IPropertyData* value) { node.Visible = propertyToBool(value); }});
		table.push_back({"CanBeHit", [](const BaseNode& node) { return unlessEqual(node.CanBeHit, true); },
			[](BaseNode& node, const IPropertyData* value) { node.CanBeHit = propertyToBool(value); }});
		// The default is false here, the opposite of Visible and CanBeHit: this row gives data for
		// true, those two for false.
		table.push_back({"ChildrenClipped", [](const BaseNode& node) { return unlessEqual(node.ChildrenClipped, false); },
			[](BaseNode& node, const IPropertyData* value) { node.ChildrenClipped = propertyToBool(value); }});
		return table;
	}();
	return table;
}

void BaseNode::saveProperties(CPropertyContainer& container) const
{
	savePropertyRows(getPropertyFileTable(), *this, container);
}

void BaseNode::loadProperties(const CPropertyContainer& container)
{
	// Values arrive through the rows' setters, so loading runs setPosition, setBounds and the like
	// on this node with all their effects.
	loadPropertyRows(getPropertyFileTable(), *this, container);
}

} // namespace korvix
