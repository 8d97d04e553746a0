/*
 * A property container that stores itself as a "Parameters" element, leaves saving to its manager
 * (false without one) and can fill its gaps from another container.
 */
#include "engine/content/CProfile.h"

#include "engine/content/CProfileManager.h"

namespace korvix {

CProfile::CProfile(CProfileManager* manager) : CPropertyContainer(nullptr), Manager(manager) {}

CProfile::~CProfile() = default;

bool CProfile::save() { return Manager && Manager->saveProfile(this); }

void CProfile::load(io::IXMLReader* reader)
{
	// the "Parameters" element itself comes by as a nameless property and is dropped
	CPropertyContainer::readXml(reader, false, L"Parameters");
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
		// Existing values win. The test also sees names added earlier in this loop, so a name
		// repeated in other keeps its first value.
		if (indexOf(name) == -1)
			add(name, other->getPropertyDataAt(position));
	}
}

} // namespace korvix
