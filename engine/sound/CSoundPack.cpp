/*
 * Builds cues from the XML of a sound pack and hands them to a manager. load comes before
 * registerCues, which passes on the cues held at that moment.
 */
#include "engine/sound/CSoundPack.h"

#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/sound/CSoundManager.h"

namespace korvix {

CSoundPack::CSoundPack(const ContentId& id) : CContent(id) { Flags = ECF_SHARED; }

bool CSoundPack::load(io::IXMLReader* reader, IAudioDriver* driver)
{
	if (!reader)
		return false;
	bool foundPack = false;
	while (reader->read()) {
		const io::EXmlNode type = reader->getNodeType();
		if (type == io::EXML_ELEMENT_END && reader->getNodeName() == L"SoundPack")
			break;
		if (type == io::EXML_ELEMENT && reader->getNodeName() == L"SoundPack")
			foundPack = true;
		if (type != io::EXML_ELEMENT || reader->getNodeName() != L"SoundCue")
			continue;
		const std::string name = toUtf8(reader->getAttributeValue(L"Name"));
		auto cue = CSmartPointer<CSoundCue>::adopt(new CSoundCue(name.empty() ? NameId() : NameId(name)));
		cue->load(reader, Id.getOwner(), driver);
		// Kept even when the name is empty or repeated, or when no SoundPack element came before
		// it; in that last case load can still answer false with cues in the list.
		Cues.push_back(cue);
	}
	return foundPack;
}

void CSoundPack::registerCues(CSoundManager* manager)
{
	if (!manager)
		return;
	for (auto& cue : Cues)
		manager->registerCue(cue.get());
}

} // namespace korvix
