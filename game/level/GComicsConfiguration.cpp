/*
 * Reads the comics file into a map from level index to comic entry and finds the entry for a
 * level. Loading empties the map first, so entries lent earlier must not be kept across it.
 */
#include "game/level/GComicsConfiguration.h"

#include "engine/core/CLogger.h"
#include "engine/io/IXMLReader.h"

#include <string>

namespace quellbay {

namespace {

constexpr size_t MaxEntries = 4096;

} // namespace

bool GComicsConfiguration::load(korvix::io::IXMLReader* reader)
{
	Entries.clear();
	if (!reader)
		return false;
	bool tooMany = false;
	while (reader->read()) {
		const korvix::io::EXmlNode type = reader->getNodeType();
		if (type == korvix::io::EXML_ELEMENT_END && reader->getNodeName() == L"ComicsConfiguration")
			return true;
		if (type != korvix::io::EXML_ELEMENT || reader->getNodeName() == L"ComicsConfiguration")
			continue;
		// Once the map is full, further comics take the same way out as unknown elements, with a
		// warning for the first of them only.
		if (reader->getNodeName() != L"Comics" || Entries.size() >= MaxEntries) {
			if (reader->getNodeName() == L"Comics" && !tooMany) {
				korvix::getLogger()->log(
					"Comics configuration: too many comics, the rest is left out", korvix::ELL_WARNING);
				tooMany = true;
			}
			korvix::io::skipElement(reader);
			continue;
		}
		auto entry = korvix::CSmartPointer<GComicsEntry>::adopt(new GComicsEntry());
		entry->load(reader);
		// The key comes from the loaded entry. One that names no level keeps index 0, so only the
		// first such entry can stay, and only if no other comic holds 0.
		if (!Entries.emplace(entry->getLevel(), entry).second)
			korvix::getLogger()->log(
				("Comics configuration: a second comic after level " + std::to_string(entry->getLevel()) +
					" is left out")
					.c_str(),
				korvix::ELL_WARNING);
	}
	return false;
}

GComicsEntry* GComicsConfiguration::find(int32_t levelIndex) const
{
	const auto found = Entries.find(levelIndex);
	return found == Entries.end() ? nullptr : found->second.get();
}

} // namespace quellbay
