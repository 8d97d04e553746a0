/*
 * Values read from a file are written to a node's properties through the setters of its property
 * table. Attaching matches each value to a table row, and applying then goes through those rows,
 * so a read must be followed by an attach before it has any effect.
 */
#include "engine/scene/SetProps.h"

#include "engine/io/IXMLWriter.h"
#include "engine/scene/BaseNode.h"

#include <algorithm>

namespace korvix {

SetProps::SetProps() : Values(CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer(nullptr)))
{
	setPeriod(1);
}

void SetProps::attach(BaseNode* node)
{
	Target = node;
	if (!Target || Values->getCount() == 0)
		return;
	Indices = mapProperties(*Target, *Values);
}

void SetProps::apply(uint32_t, bool writeValues)
{
	if (!writeValues || !Target)
		return;
	// Keeps the node alive while setters run.
	CSmartPointer<BaseNode> target(Target);
	const PropertyTable& table = target->getPropertyTable();
	const size_t count = std::min(Indices.size(), static_cast<size_t>(Values->getCount()));
	for (size_t i = 0; i < count; ++i) {
		const int32_t row = Indices[i];
		// With Indices {4, -1}, value 0 goes to the setter of row 4 and value 1 is skipped.
		if (row >= 0 && static_cast<size_t>(row) < table.size() && table[static_cast<size_t>(row)].Setter)
			table[static_cast<size_t>(row)].Setter(*target, Values->getPropertyDataAt(static_cast<int>(i)));
	}
}

bool SetProps::read(io::IXMLReader* reader, int, CContentManager* owner, const std::wstring& elementName)
{
	if (!reader)
		return false;
	Values = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer(owner));
	// The old rows belong to the replaced container.
	Indices.clear();
	return Values->readXml(reader, true, elementName);
}

void SetProps::write(io::IXMLWriter* writer, int, const std::wstring& elementName) const
{
	if (!writer)
		return;
	writeStart(writer, elementName);
	if (Values->getCount() > 0)
		Values->writeXml(writer, false, std::wstring(), false);
	writer->writeClosingTag(elementName.c_str());
	writer->writeLineBreak();
}

Base* SetProps::clone(BaseNode*, INodeOwner*) const
{
	// The copy carries no rows or target; attaching it supplies both.
	auto* copy = new SetProps();
	copyBaseTo(*copy);
	copy->Values = CSmartPointer<CPropertyContainer>::adopt(Values->clone());
	return copy;
}

} // namespace korvix
