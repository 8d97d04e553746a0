/*
 * Reads a list name and item indices from XML and tests list events against them for the derived
 * actions. It registers no events of its own; subclasses do that and set Completed when matches()
 * succeeds.
 */
#include "game/play/GListItemAction.h"

#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/BaseNode.h"

#include <algorithm>

namespace quellbay {

using namespace korvix;

KORVIX_EVENT_MAP(GListItemAction, GTutorialAction, (void)map)

void GListItemAction::read(io::IXMLReader* reader)
{
	// Surrounding blanks are trimmed so that they cannot spoil the name comparison; a blank
	// attribute leaves List empty, which matches() rejects.
	const std::string list = trimWhitespace(toUtf8(reader->getAttributeValue(L"List")));
	List = list.empty() ? NameId() : NameId(list);
	Indices = readIndices(reader, L"Indices");
}

bool GListItemAction::matches(const BaseNode* list, int32_t item) const
{
	return list && !List.isEmpty() && list->getName() == List &&
		   std::find(Indices.begin(), Indices.end(), item) != Indices.end();
}

} // namespace quellbay
