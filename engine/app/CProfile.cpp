#include "engine/app/CProfile.h"

#include "engine/app/CProfileManager.h"
#include "engine/io/IXMLReader.h"

namespace korvix {

CProfile::CProfile(CProfileManager* manager) : CPropertyContainer(nullptr), Manager(manager) {}

CProfile::~CProfile() = default;

bool CProfile::save() { return Manager && Manager->saveProfile(this); }

void CProfile::load(io::IXMLReader* reader)
{
	clear();
	if (!reader || reader->isEmptyElement())
		return;
	// The end of the profile's own element ends the block too: a block without
	// its closing tag (or written in the empty form) must not swallow the
	// profiles after it, which the next save would then lose.
	const std::wstring element = reader->getNodeName();
	while (reader->read()) {
		const io::EXmlNode type = reader->getNodeType();
		if (type == io::EXML_ELEMENT_END && (reader->getNodeName() == L"Parameters" || reader->getNodeName() == element))
			return;
		// the "Parameters" element itself comes by as a nameless property and is dropped
		if (type == io::EXML_ELEMENT)
			readProperty(reader);
	}
}

bool CProfile::writeXml(io::IXMLWriter* writer) const
{
	return CPropertyContainer::writeXml(writer, false, L"Parameters", true);
}

void CProfile::addMissingFrom(const CPropertyContainer* other)
{
	if (!other || other == this)
		return;
	for (int position = 0; position < other->getCount(); ++position) {
		const std::string& name = other->getNameAt(position);
		if (indexOf(name) == -1)
			add(name, CSmartPointer<IPropertyData>(other->getPropertyDataAt(position)));
	}
}

} // namespace korvix
