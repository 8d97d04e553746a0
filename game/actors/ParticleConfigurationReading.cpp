/*
 * Shared steps for readers of particle configuration files: opening the file, then pulling value
 * pairs and key tracks from a forward-only XML reader. A caller stands on an element's start tag;
 * the track functions read on from there and stop on the matching end tag, so the caller can go on
 * with the next element.
 */
#include "game/actors/ParticleConfigurationReading.h"

#include "engine/content/CContentManager.h"
#include "engine/core/CLogger.h"
#include "engine/core/NumberScan.h"
#include "engine/core/TextConversion.h"
#include "engine/io/FilePaths.h"
#include "engine/io/IFileSystem.h"

namespace quellbay {

using namespace korvix;

irr::core::vector2df readValuePair(const io::IXMLReader& reader) { return parseVector2dW(reader.getAttributeValue(L"Value")); }

void readKeyTrack(io::IXMLReader& reader, ParticleKeyTrack& track)
{
	track.clear();
	// An empty element has no end tag; reading on would swallow the elements after it.
	if (reader.isEmptyElement())
		return;
	// Copied, because the reader moves on while the name is still needed to spot the end. Keys are
	// kept in file order, unsorted.
	const std::wstring name = reader.getNodeName();
	while (reader.read()) {
		if (reader.getNodeType() == io::EXML_ELEMENT_END && reader.getNodeName() == name)
			return;
		if (reader.getNodeType() == io::EXML_ELEMENT && reader.getNodeName() == L"k")
			track.push_back({reader.getAttributeValueAsFloat(L"T", 0.f), reader.getAttributeValueAsFloat(L"V", 0.f)});
	}
}

void readKeyTimeline(io::IXMLReader& reader, const wchar_t* endTag, const wchar_t* const* trackNames,
	ParticleKeyTrack* tracks, size_t trackCount)
{
	if (reader.isEmptyElement())
		return;
	while (reader.read()) {
		if (reader.getNodeType() == io::EXML_ELEMENT_END && reader.getNodeName() == endTag)
			return;
		if (reader.getNodeType() != io::EXML_ELEMENT)
			continue;
		// The names and the tracks are parallel arrays: the index found in one selects the other.
		// Without a match the index ends at trackCount.
		size_t track = 0;
		while (track < trackCount && reader.getNodeName() != trackNames[track])
			++track;
		if (track < trackCount)
			readKeyTrack(reader, tracks[track]);
		else
			logUnknownParticleElement(reader.getNodeName());
	}
}

void logUnknownParticleElement(const std::wstring& name)
{
	getLogger()->log(("Particle configuration: unknown element \"" + toUtf8(name) + "\" passed over").c_str(), ELL_WARNING);
}

CSmartPointer<io::IXMLReader> openParticleConfiguration(CContentManager* manager, const std::string& path,
	const std::string& checkedPath)
{
	// The check comes before the file system is asked, on checkedPath; path is what gets opened.
	if (!io::isContentPathInside(checkedPath)) {
		getLogger()->log(("Particle configuration \"" + checkedPath + "\" refused: it lies outside the content").c_str(), ELL_ERROR);
		return nullptr;
	}
	io::IFileSystem* files = manager ? manager->getFileSystem() : nullptr;
	auto reader = CSmartPointer<io::IXMLReader>::adopt(files ? files->createXMLReader(path) : nullptr);
	if (!reader)
		getLogger()->log(("Particle configuration \"" + path + "\" could not be opened").c_str(), ELL_WARNING);
	return reader;
}

} // namespace quellbay
