/*
 * Reads the routes of a level from XML and hands them out at random. load walks the outer tags and
 * passes a section to readSection, which files car paths under their ID and pedestrian paths in
 * one list. pick chooses from one such group and keeps the index in its Last, so the groups have
 * separate histories. PathCount runs across both sections of one load.
 */
#include "game/level/GLevelPaths.h"

#include "engine/core/CLogger.h"
#include "engine/core/CRandom.h"
#include "engine/io/IXMLReader.h"

namespace quellbay {

namespace {

constexpr size_t MaxPaths = 4096;

} // namespace

bool GLevelPaths::load(korvix::io::IXMLReader* reader)
{
	CarPaths.clear();
	PedestrianPaths = SCandidates();
	PathCount = 0;
	if (!reader)
		return false;
	while (reader->read()) {
		const korvix::io::EXmlNode type = reader->getNodeType();
		if (type == korvix::io::EXML_ELEMENT_END && reader->getNodeName() == L"LevelPaths")
			return true;
		// An empty section has no end tag of its own, so readSection would run on past it.
		if (type != korvix::io::EXML_ELEMENT || reader->isEmptyElement())
			continue;
		if (reader->getNodeName() == L"CarPaths")
			readSection(reader, true);
		else if (reader->getNodeName() == L"PedestrianPaths")
			readSection(reader, false);
	}
	return false;
}

void GLevelPaths::readSection(korvix::io::IXMLReader* reader, bool carPaths)
{
	const wchar_t* const section = carPaths ? L"CarPaths" : L"PedestrianPaths";
	while (reader->read()) {
		const korvix::io::EXmlNode type = reader->getNodeType();
		if (type == korvix::io::EXML_ELEMENT_END && reader->getNodeName() == section)
			return;
		if (type != korvix::io::EXML_ELEMENT || reader->getNodeName() != L"Path")
			continue;
		auto path = korvix::CSmartPointer<GLevelPath>::adopt(new GLevelPath());
		path->load(reader);
		if (PathCount >= MaxPaths) {
			// The increment takes the count past the limit, so the warning comes once per load.
			if (PathCount++ == MaxPaths)
				korvix::getLogger()->log("Level paths: too many paths, the rest is left out", korvix::ELL_WARNING);
			continue;
		}
		// A car path without an ID is dropped and not counted.
		if (!carPaths) {
			PedestrianPaths.Paths.push_back(path);
			++PathCount;
		} else if (!path->getId().isEmpty()) {
			CarPaths[path->getId()].Paths.push_back(path);
			++PathCount;
		}
	}
}

GLevelPath* GLevelPaths::pick(SCandidates& candidates)
{
	const size_t n = candidates.Paths.size();
	if (n == 0)
		return nullptr;
	const uint32_t r = korvix::getRandom()->next();
	size_t index;
	// A lone path must be handled here, as n - 1 would be a zero divisor below.
	if (candidates.Last < 0 || n < 2) {
		index = r % n;
	} else {
		// one of the other n - 1 paths, each as likely
		index = r % (n - 1);
		// With 4 paths and Last 1, r % 3 gives 0, 1 or 2, and the 1 becomes 3.
		if (index == static_cast<size_t>(candidates.Last))
			index = n - 1;
	}
	candidates.Last = static_cast<int32_t>(index);
	return candidates.Paths[index].get();
}

GLevelPath* GLevelPaths::getRandomCarPath(korvix::NameId id)
{
	// find adds no empty group for an unknown ID, as operator[] would.
	const auto found = CarPaths.find(id);
	return found == CarPaths.end() ? nullptr : pick(found->second);
}

std::vector<GLevelPath*> GLevelPaths::getCarPaths(korvix::NameId id) const
{
	std::vector<GLevelPath*> paths;
	const auto found = CarPaths.find(id);
	if (found != CarPaths.end()) {
		for (const auto& path : found->second.Paths)
			paths.push_back(path.get());
	}
	return paths;
}

GLevelPath* GLevelPaths::getRandomPedestrianPath() { return pick(PedestrianPaths); }

} // namespace quellbay
