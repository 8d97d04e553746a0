/*
 * Reads one comic's level index and scene path from the child elements of its entry, and refuses a
 * path that leaves the content folder.
 */
#include "game/level/GComicsEntry.h"

#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/FilePaths.h"
#include "engine/io/IXMLReader.h"

namespace quellbay {

void GComicsEntry::load(korvix::io::IXMLReader* reader)
{
	// An empty element has no end tag, so reading on would swallow the next comics.
	if (!reader || reader->isEmptyElement())
		return;
	while (reader->read()) {
		const korvix::io::EXmlNode type = reader->getNodeType();
		if (type == korvix::io::EXML_ELEMENT_END && reader->getNodeName() == L"Comics")
			return;
		if (type != korvix::io::EXML_ELEMENT)
			continue;
		if (reader->getNodeName() == L"Level") {
			Level = reader->getAttributeValueAsInt(L"Value", 0);
		} else if (reader->getNodeName() == L"ScenePath") {
			ScenePath = korvix::toUtf8(reader->getAttributeValue(L"Value"));
			if (!ScenePath.empty() && !korvix::io::isContentPathInside(ScenePath)) {
				korvix::getLogger()->log(
					("Comics configuration: ScenePath '" + ScenePath + "' leaves the content folder; it is dropped")
						.c_str(),
					korvix::ELL_WARNING);
				ScenePath.clear();
			}
		}
		// Runs for known and unknown children alike, and only after their attributes were read,
		// because it moves the reader on.
		korvix::io::skipElement(reader);
	}
}

} // namespace quellbay
