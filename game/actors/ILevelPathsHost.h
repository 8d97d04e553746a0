#pragma once

namespace quellbay {

class GLevelPaths;

// A scene that holds a level's paths: the walkers standing in it take their
// routes from there. The level play field implements it.
class ILevelPathsHost
{
public:
	// Lent; null while the level has no paths.
	virtual GLevelPaths* getLevelPaths() const = 0;

protected:
	~ILevelPathsHost() = default;
};

} // namespace quellbay
