/*
 * Fills a score and time table by level name from XML and answers lookups from it. lookup also
 * writes: it adds a default entry for a name it does not find, so getCount can grow. A returned
 * reference lasts until the next load clears the table.
 */
#include "game/level/GLevelScores.h"

#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"

namespace quellbay {

namespace {

constexpr size_t MaxEntries = 4096;

} // namespace

bool GLevelScores::load(korvix::io::IXMLReader* reader)
{
	Entries.clear();
	if (!reader)
		return false;
	bool tooMany = false;
	while (reader->read()) {
		const korvix::io::EXmlNode type = reader->getNodeType();
		if (type == korvix::io::EXML_ELEMENT_END && reader->getNodeName() == L"LevelScores")
			return true;
		if (type != korvix::io::EXML_ELEMENT || reader->getNodeName() != L"Level")
			continue;
		const std::string name = korvix::toUtf8(reader->getAttributeValue(L"Name"));
		// At the limit a name already in the table may still be replaced, since that adds no
		// entry.
		if (Entries.size() >= MaxEntries && Entries.count(name) == 0) {
			if (!tooMany)
				korvix::getLogger()->log("Level scores: too many levels, the rest is left out", korvix::ELL_WARNING);
			tooMany = true;
			continue;
		}
		SEntry entry;
		entry.Score = reader->getAttributeValueAsInt(L"Score", 0);
		entry.ExpertScore = reader->getAttributeValueAsInt(L"ExpertScore", 0);
		entry.Time = reader->getAttributeValueAsInt(L"Time", 0);
		Entries[name] = entry;
	}
	return false;
}

const GLevelScores::SEntry& GLevelScores::lookup(const std::string& name) { return Entries[name]; }

} // namespace quellbay
