/*
 * Applying this element enters states on a node's children, either on all of them or on those an
 * entry names. The entries come from "State" elements in a file and are written back in the same
 * form. Nothing runs over time here: the work is done within the apply call.
 */
#include "engine/scene/SetStates.h"

#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/BaseNode.h"

namespace korvix {

namespace {

constexpr size_t MaxEntries = 1024;

} // namespace

SetStates::SetStates() { setPeriod(1); }

void SetStates::apply(uint32_t, bool writeValues)
{
	if (!writeValues || !Target)
		return;
	// entering states runs handlers that may change this node and its children
	CSmartPointer<BaseNode> target(Target);
	// A copy, so the loop stays valid if a handler changes Entries.
	const std::vector<SetStatesEntry> entries = Entries;
	for (const SetStatesEntry& entry : entries) {
		if (entry.State.isEmpty())
			continue;
		if (entry.Children.empty()) {
			target->setChildrenState(entry.State, nullptr);
			continue;
		}
		for (const NameId& name : entry.Children) {
			// Looked up anew for each name, as an earlier state may have changed the children; a
			// name that finds no child is skipped.
			CSmartPointer<BaseNode> child(target->findChild(name, 1));
			if (child)
				child->setState(entry.State, nullptr, NameId());
		}
	}
}

bool SetStates::read(io::IXMLReader* reader, int, CContentManager*, const std::wstring& elementName)
{
	if (!reader)
		return false;
	Entries.clear();
	// An empty element has no end tag, so the loop below would run on into whatever follows it.
	if (reader->isEmptyElement())
		return true;
	bool tooMany = false;
	while (reader->read()) {
		const io::EXmlNode type = reader->getNodeType();
		if (type == io::EXML_ELEMENT_END && reader->getNodeName() == elementName)
			break;
		if (type != io::EXML_ELEMENT || reader->getNodeName() != L"State")
			continue;
		const std::wstring state = reader->getAttributeValue(L"Name");
		if (state.empty())
			continue;
		// Entry 1025 logs the warning and later ones are dropped silently; reading still goes on
		// to the end tag, so the caller finds the reader in the right place.
		if (Entries.size() >= MaxEntries) {
			if (!tooMany)
				getLogger()->log("SetStates: too many entries, the rest is ignored", ELL_WARNING);
			tooMany = true;
			continue;
		}
		Entries.push_back({NameId(toUtf8(state)), splitList(toUtf8(reader->getAttributeValue(L"Children")))});
	}
	return true;
}

void SetStates::write(io::IXMLWriter* writer, int, const std::wstring& elementName) const
{
	if (!writer)
		return;
	writeStart(writer, elementName);
	for (const SetStatesEntry& entry : Entries) {
		// Reading would drop an entry without a state name, so none is written.
		if (entry.State.isEmpty())
			continue;
		std::string children;
		for (const NameId& child : entry.Children) {
			// Children a and b become "a;b"; a single a stays "a".
			if (!children.empty())
				children += ';';
			children += child.toString();
		}
		writer->writeElement(L"State", true, {L"Name", L"Children"},
			{fromUtf8(entry.State.toString()), fromUtf8(children)});
		writer->writeLineBreak();
	}
	writer->writeClosingTag(elementName.c_str());
	writer->writeLineBreak();
}

Base* SetStates::clone(BaseNode*, INodeOwner*) const
{
	auto* copy = new SetStates();
	copyBaseTo(*copy);
	copy->Entries = Entries;
	return copy;
}

} // namespace korvix
