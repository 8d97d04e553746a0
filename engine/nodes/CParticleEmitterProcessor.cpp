/*
 * Creates a particle emitter of the class named in the file's XML and lets it read its own
 * settings, refusing files without the element or with an unknown type.
 */
#include "engine/nodes/CParticleEmitterProcessor.h"

#include "engine/content/CXmlContentFile.h"
#include "engine/core/TextConversion.h"
#include "engine/nodes/BaseEmitter.h"
#include "engine/nodes/EmitterFactory.h"

namespace korvix {

CContent* CParticleEmitterProcessor::load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id)
{
	CXmlContentFile xml(manager, getFileSystem(), file);
	if (!xml.getReader())
		return nullptr;
	if (!xml.findElement(L"ParticleEmitter"))
		return xml.refuse("No ParticleEmitter element in the particle emitter file");
	// Read while the reader still stands on the found element, before loadXml takes the reader
	// over.
	const std::wstring typeName = xml.getReader()->getAttributeValue(L"Type");
	auto emitter = CSmartPointer<BaseEmitter>::adopt(getEmitterFactory()->create(typeName, id));
	if (!emitter)
		return xml.refuse("Unknown particle emitter type " + toUtf8(typeName));
	xml.readInFolder([&] { emitter->loadXml(xml.getReader()); });
	return xml.loaded(emitter, "particle emitter");
}

} // namespace korvix
