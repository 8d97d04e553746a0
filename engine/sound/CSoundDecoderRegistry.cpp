/*
 * Finds a decoder for a sound file in two passes over the loaders: first those that accept the
 * file name, then those that recognise the content. The constructor attaches the registry to the
 * holder that getSoundDecoderRegistry asks, and the destructor detaches it.
 */
#include "engine/sound/CSoundDecoderRegistry.h"

#include "engine/core/CSingletonHolder.h"
#include "engine/sound/COggDecoderLoader.h"
#include "engine/sound/CSoundDecoder.h"
#include "engine/sound/CWavDecoderLoader.h"

#include <IReadFile.h>

namespace korvix {

namespace {
using RegistryHolder = CSingletonHolder<CSoundDecoderRegistry>;
}

CSoundDecoderRegistry::CSoundDecoderRegistry()
{
	RegistryHolder::attach(this);
	Loaders.push_back(CSmartPointer<ISoundDecoderLoader>::adopt(new CWavDecoderLoader()));
	Loaders.push_back(CSmartPointer<ISoundDecoderLoader>::adopt(new COggDecoderLoader()));
}

CSoundDecoderRegistry::~CSoundDecoderRegistry() { RegistryHolder::detach(this); }

CSoundDecoder* CSoundDecoderRegistry::openDecoder(irr::io::IReadFile* file) const
{
	if (!file)
		return nullptr;
	const std::string name = file->getFileName().c_str();
	// Marks the loaders that were really handed the file; one that refused the name, or whose seek
	// failed, still gets its turn by content.
	std::vector<bool> triedByName(Loaders.size(), false);
	for (size_t i = 0; i < Loaders.size(); ++i) {
		if (!Loaders[i]->acceptsName(name) || !file->seek(0))
			continue;
		triedByName[i] = true;
		if (CSoundDecoder* decoder = Loaders[i]->createDecoder(file))
			return decoder;
	}
	// a loader that already failed on this very file would fail again
	for (size_t i = 0; i < Loaders.size(); ++i) {
		// The second seek is needed because recognises may have moved the read position, and
		// createDecoder is to start at the first byte.
		if (triedByName[i] || !file->seek(0) || !Loaders[i]->recognises(file) || !file->seek(0))
			continue;
		if (CSoundDecoder* decoder = Loaders[i]->createDecoder(file))
			return decoder;
	}
	return nullptr;
}

CSoundDecoderRegistry* getSoundDecoderRegistry() { return RegistryHolder::get(); }

void destroySoundDecoderRegistry() { RegistryHolder::destroy(); }

} // namespace korvix
