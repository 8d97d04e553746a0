/*
 * Reads the buildings file into a map keyed by Name and looks configurations up in it. Unknown
 * elements are skipped whole, and pointers lent by find are only good while the map holds the
 * entry, so a new load ends them.
 */
#include "game/level/GBuildingsConfiguration.h"

#include "engine/core/CLogger.h"
#include "engine/io/IXMLReader.h"

namespace quellbay {

namespace {

constexpr size_t MaxBuildings = 4096;

} // namespace

bool GBuildingsConfiguration::load(korvix::io::IXMLReader* reader)
{
	Configurations.clear();
	if (!reader)
		return false;
	bool tooMany = false;
	while (reader->read()) {
		const korvix::io::EXmlNode type = reader->getNodeType();
		if (type == korvix::io::EXML_ELEMENT_END && reader->getNodeName() == L"BuildingsConfiguration")
			return true;
		// The root's start tag is passed over without skipping its content, since the buildings
		// are inside it.
		if (type != korvix::io::EXML_ELEMENT || reader->getNodeName() == L"BuildingsConfiguration")
			continue;
		if (reader->getNodeName() != L"Building" || Configurations.size() >= MaxBuildings) {
			if (reader->getNodeName() == L"Building" && !tooMany) {
				korvix::getLogger()->log(
					"Buildings configuration: too many buildings, the rest is left out", korvix::ELL_WARNING);
				tooMany = true;
			}
			korvix::io::skipElement(reader);
			continue;
		}
		auto building = korvix::CSmartPointer<GBuildingConfiguration>::adopt(new GBuildingConfiguration());
		building->load(reader);
		// The building must be loaded before it is inserted, as its Name is the key. A refused
		// duplicate is released when the local pointer goes out of scope, and does not count
		// towards MaxBuildings.
		if (!Configurations.emplace(building->getName(), building).second)
			korvix::getLogger()->log(
				("Buildings configuration: a second building named '" + building->getName().toString() +
					"' is left out")
					.c_str(),
				korvix::ELL_WARNING);
	}
	return false;
}

GBuildingConfiguration* GBuildingsConfiguration::find(korvix::NameId name) const
{
	const auto found = Configurations.find(name);
	return found == Configurations.end() ? nullptr : found->second.get();
}

} // namespace quellbay
