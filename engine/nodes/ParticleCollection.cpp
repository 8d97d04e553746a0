/*
 * Reads named particle emitters from XML and keeps them in a map ordered by name. For each emitter
 * element, load has the factory create an object by its type, lets that object read its own
 * settings, then hands it to the content manager and to this collection. Both of these last steps
 * need the name, which is known only after loadXml.
 */
#include "engine/nodes/ParticleCollection.h"

#include "engine/content/CContentManager.h"
#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/nodes/BaseEmitter.h"
#include "engine/nodes/EmitterFactory.h"

namespace korvix {

ParticleCollection::ParticleCollection(const ContentId& id) : CContent(id) { Flags = ECF_NEVER_CACHED; }

ParticleCollection::~ParticleCollection() { clear(); }

void ParticleCollection::clear()
{
	// The member is emptied before the local map releases its references at the end of the
	// function, so anything run by a release finds no emitters here.
	std::map<std::string, CSmartPointer<BaseEmitter>> emitters;
	emitters.swap(Emitters);
}

void ParticleCollection::addEmitter(BaseEmitter* emitter)
{
	if (emitter)
		Emitters.emplace(emitter->getName(), emitter);
}

BaseEmitter* ParticleCollection::getEmitter(const std::string& name) const
{
	const auto found = Emitters.find(name);
	return found == Emitters.end() ? nullptr : found->second.get();
}

std::vector<std::string> ParticleCollection::getEmitterNames() const
{
	std::vector<std::string> names;
	for (const auto& entry : Emitters)
		names.push_back(entry.first);
	return names;
}

bool ParticleCollection::load(io::IXMLReader* reader)
{
	clear();
	if (!reader)
		return false;
	CContentManager* manager = Id.getOwner();
	bool foundElement = false;
	while (reader->read()) {
		const io::EXmlNode type = reader->getNodeType();
		if (type == io::EXML_ELEMENT_END && reader->getNodeName() == L"ParticleCollection")
			break;
		if (type != io::EXML_ELEMENT)
			continue;
		// Set for an element of any name, so a file with an empty root still loads with true.
		foundElement = true;
		// Other elements are stepped into rather than skipped, so emitters inside the root are
		// reached.
		if (!manager || reader->getNodeName() != L"ParticleEmitter")
			continue;
		const std::wstring typeName = reader->getAttributeValue(L"Type");
		auto emitter = CSmartPointer<BaseEmitter>::adopt(getEmitterFactory()->create(typeName, ContentId(manager, "")));
		if (!emitter) {
			getLogger()->logWithSource(("Unknown particle emitter type " + toUtf8(typeName)).c_str(),
				Id.getName().c_str(), ELL_WARNING);
			io::skipElement(reader);
			continue;
		}
		emitter->loadXml(reader);
		if (emitter->getName().empty()) {
			getLogger()->logWithSource("A particle emitter without a name is left out", Id.getName().c_str(),
				ELL_WARNING);
			continue;
		}
		manager->addContent(ContentId(manager, emitter->getName()), emitter.get());
		addEmitter(emitter.get());
	}
	return foundElement;
}

} // namespace korvix
