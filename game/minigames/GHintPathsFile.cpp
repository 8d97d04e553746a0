/*
 * Turns the name of a hint paths file into loaded paths in three steps: the name must stay inside
 * the content, the file must open, and only then are the caller's paths touched.
 */
#include "game/minigames/GHintPathsFile.h"

#include "engine/core/CLogger.h"
#include "engine/core/CSmartPointer.h"
#include "engine/io/FilePaths.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "game/level/GLevelPaths.h"

namespace quellbay {

using namespace korvix;

bool loadHintPaths(io::IFileSystem* files, const std::string& path, GLevelPaths& paths)
{
	if (path.empty() || !io::getPathRoot(path).empty() || !io::isContentPathInside(io::normalizePath(path))) {
		getLogger()->logWithSource("Refused a hint paths file outside the content", path.c_str(), ELL_ERROR);
		return false;
	}
	// A null file system gives a null reader, so it ends in the same logged failure as a file that
	// does not open.
	auto reader = CSmartPointer<io::IXMLReader>::adopt(files ? files->createXMLReader(path) : nullptr);
	if (!reader) {
		getLogger()->logWithSource("Unable to open the hint paths", path.c_str(), ELL_ERROR);
		return false;
	}
	paths.load(reader.get());
	return true;
}

} // namespace quellbay
