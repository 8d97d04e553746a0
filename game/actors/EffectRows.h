/*
 * Builds the table rows through which an effect node's ranges and ints are set, read, saved and
 * loaded. Each macro expands to one push_back on a variable named table, which the surrounding
 * table macro has to supply, and ends in its own semicolon, so rows follow each other without
 * commas. Cast needs an overload for a const node and one for a mutable node, since getters and
 * setters both go through it.
 */
#pragma once

#include "engine/nodes/NodePropertyValues.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/PropertyFileTable.h"
#include "engine/scene/PropertyTable.h"

#include <vector2d.h>

// Rows of the effect nodes' two tables: a range (written unless 0, 0) or an
// int (written unless its default), through a class's getter and setter.
// Cast is the function that turns a BaseNode into the class.
#define QUELLBAY_EFFECT_RANGE_ROW(Cast, Name, Getter, Setter)                                                   \
	table.push_back({Name,                                                                                      \
		[](korvix::BaseNode& node, const korvix::IPropertyData* value) { Cast(node).Setter(korvix::propertyToVector2d(value)); }, \
		[](const korvix::BaseNode& node) { return korvix::makePropertyData(Cast(node).Getter()); }});
// The getter comes first here and the setter second, the reverse of the plain row above.
#define QUELLBAY_EFFECT_RANGE_FILE_ROW(Cast, Name, Getter, Setter)                                              \
	table.push_back({Name,                                                                                      \
		[](const korvix::BaseNode& node) { return korvix::unlessSame(Cast(node).Getter(), irr::core::vector2df(0.f, 0.f)); }, \
		[](korvix::BaseNode& node, const korvix::IPropertyData* value) { Cast(node).Setter(korvix::propertyToVector2d(value)); }});
#define QUELLBAY_EFFECT_INT_ROW(Cast, Name, Getter, Setter)                                                     \
	table.push_back({Name,                                                                                      \
		[](korvix::BaseNode& node, const korvix::IPropertyData* value) { Cast(node).Setter(korvix::propertyToInt(value)); }, \
		[](const korvix::BaseNode& node) { return korvix::makePropertyData(Cast(node).Getter()); }});
// A value equal to Default is left out of the file, so Default has to match the value a new node
// starts with; otherwise a saved node comes back changed.
#define QUELLBAY_EFFECT_INT_FILE_ROW(Cast, Name, Getter, Setter, Default)                                       \
	table.push_back({Name,                                                                                      \
		[](const korvix::BaseNode& node) { return korvix::unlessEqual<int32_t>(Cast(node).Getter(), Default); }, \
		[](korvix::BaseNode& node, const korvix::IPropertyData* value) { Cast(node).Setter(korvix::propertyToInt(value)); }});
