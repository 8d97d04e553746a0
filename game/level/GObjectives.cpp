/*
 * Fills an ordered list of objectives from XML and resets them together. load creates an objective
 * by its Type, lets it read its attributes, then skips the rest of the element.
 */
#include "game/level/GObjectives.h"

#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"

namespace quellbay {

namespace {

constexpr size_t MaxObjectives = 256;

} // namespace

void GObjectives::load(korvix::io::IXMLReader* reader)
{
	Objectives.clear();
	// An empty element has no end tag, so the loop would read on into what follows.
	if (!reader || reader->isEmptyElement())
		return;
	while (reader->read()) {
		const korvix::io::EXmlNode type = reader->getNodeType();
		if (type == korvix::io::EXML_ELEMENT_END && reader->getNodeName() == L"Objectives")
			return;
		if (type != korvix::io::EXML_ELEMENT)
			continue;
		if (reader->getNodeName() == L"Objective") {
			const std::wstring kind = reader->getAttributeValue(L"Type");
			auto objective = korvix::CSmartPointer<GObjective>::adopt(createObjective(kind));
			if (!objective) {
				korvix::getLogger()->log(
					("Objectives: unknown Type '" + korvix::toUtf8(kind) + "' is left out").c_str(), korvix::ELL_WARNING);
			} else if (Objectives.size() >= MaxObjectives) {
				korvix::getLogger()->log("Objectives: too many, the rest is left out", korvix::ELL_WARNING);
			} else {
				// Must come before skipElement, while the reader still stands on the attributes.
				objective->read(reader);
				Objectives.push_back(objective);
			}
		}
		korvix::io::skipElement(reader);
	}
}

void GObjectives::resetAll()
{
	for (const auto& objective : Objectives)
		objective->reset();
}

} // namespace quellbay
