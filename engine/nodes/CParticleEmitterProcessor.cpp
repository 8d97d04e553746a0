#include "engine/nodes/CParticleEmitterProcessor.h"

#include "engine/content/CContentManager.h"
#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/nodes/BaseEmitter.h"
#include "engine/nodes/EmitterFactory.h"

namespace korvix {

namespace {

// Reads up to the first element of that name; false at the end of the input.
bool findElement(io::IXMLReader& reader, const wchar_t* name)
{
	while (reader.read()) {
		if (reader.getNodeType() == io::EXML_ELEMENT && reader.getNodeName() == name)
			return true;
	}
	return false;
}

} // namespace

CParticleEmitterProcessor::CParticleEmitterProcessor(io::IFileSystem* fileSystem) : FileSystem(fileSystem) {}

CContent* CParticleEmitterProcessor::load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id)
{
	if (!FileSystem || !file)
		return nullptr;
	auto reader = CSmartPointer<io::IXMLReader>::adopt(FileSystem->createXMLReader(file));
	if (!reader)
		return nullptr;
	const std::string fileName = file->getFileName().c_str();
	if (!findElement(*reader, L"ParticleEmitter")) {
		getLogger()->logWithSource("No ParticleEmitter element in the particle emitter file", fileName.c_str(),
			ELL_ERROR);
		return nullptr;
	}
	const std::wstring typeName = reader->getAttributeValue(L"Type");
	auto emitter = CSmartPointer<BaseEmitter>::adopt(getEmitterFactory()->create(typeName, id));
	if (!emitter) {
		getLogger()->logWithSource(
			("Unknown particle emitter type " + toUtf8(typeName)).c_str(), fileName.c_str(), ELL_ERROR);
		return nullptr;
	}
	if (manager)
		manager->pushFolder(fileName);
	emitter->loadXml(reader.get());
	if (manager)
		manager->popFolder();
	reader = nullptr;
	getLogger()->logWithSource("Loaded particle emitter", fileName.c_str(), ELL_INFORMATION);
	return emitter.release();
}

bool CParticleEmitterProcessor::save(CContentManager*, CContent*, irr::io::IWriteFile* file, int32_t)
{
	getLogger()->logWithSource(
		"Particle collection can't be saved", file ? file->getFileName().c_str() : "", ELL_WARNING);
	return false;
}

} // namespace korvix
