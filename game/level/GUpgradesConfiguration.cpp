/*
 * Builds the table of shop upgrades from the reader and finds them by name. Each upgrade is loaded
 * in full before it is inserted, because its key comes from a child element. The table's smart
 * pointers own the upgrades it lends out.
 */
#include "game/level/GUpgradesConfiguration.h"

#include "engine/core/CLogger.h"
#include "engine/io/IXMLReader.h"

namespace quellbay {

namespace {

constexpr size_t MaxUpgrades = 4096;

} // namespace

bool GUpgradesConfiguration::load(korvix::io::IXMLReader* reader)
{
	Upgrades.clear();
	if (!reader)
		return false;
	bool tooMany = false;
	while (reader->read()) {
		const korvix::io::EXmlNode type = reader->getNodeType();
		if (type == korvix::io::EXML_ELEMENT_END && reader->getNodeName() == L"UpgradesConfiguration")
			return true;
		// Other elements are entered, not skipped: skipping the root would pass over the upgrades
		// inside it.
		if (type != korvix::io::EXML_ELEMENT || reader->getNodeName() != L"Upgrade")
			continue;
		if (Upgrades.size() >= MaxUpgrades) {
			if (!tooMany)
				korvix::getLogger()->log(
					"Upgrades configuration: too many upgrades, the rest is left out", korvix::ELL_WARNING);
			tooMany = true;
			korvix::io::skipElement(reader);
			continue;
		}
		auto upgrade = korvix::CSmartPointer<GUpgrade>::adopt(new GUpgrade());
		upgrade->load(reader);
		// A rejected duplicate is released at the end of this pass. Upgrades without a name share
		// one key, so only the first of them stays.
		if (!Upgrades.emplace(upgrade->getName(), upgrade).second)
			korvix::getLogger()->log(
				("Upgrades configuration: a second upgrade named '" + upgrade->getName().toString() + "' is left out")
					.c_str(),
				korvix::ELL_WARNING);
	}
	return false;
}

GUpgrade* GUpgradesConfiguration::find(korvix::NameId name) const
{
	const auto found = Upgrades.find(name);
	return found == Upgrades.end() ? nullptr : found->second.get();
}

} // namespace quellbay
