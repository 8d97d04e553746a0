/*
 * Keeps the file system for the particle processors and answers each save with a warning that
 * names the file, if there is one.
 */
#include "engine/nodes/CParticleContentProcessor.h"

#include "engine/core/CLogger.h"

namespace korvix {

CParticleContentProcessor::CParticleContentProcessor(io::IFileSystem* fileSystem) : FileSystem(fileSystem) {}

bool CParticleContentProcessor::save(CContentManager*, CContent*, irr::io::IWriteFile* file, int32_t)
{
	getLogger()->logWithSource(
		"Particle collection can't be saved", file ? file->getFileName().c_str() : "", ELL_WARNING);
	return false;
}

} // namespace korvix
