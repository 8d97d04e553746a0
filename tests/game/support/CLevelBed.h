#pragma once

#include "engine/core/CSmartPointer.h"
#include "game/field/GGameLevelScene.h"
#include "tests/game/support/CGameBed.h"

#include <string>
#include <vector>

namespace quellbay::test {

// A game bed with what the start-up loading gives a level: the start-up node
// classes, the sound pack, the level atlases, the level templates on the level
// scene manager and the buildings configuration. The level scene manager hangs
// under a scene of the main one, as under the play screen: it gets the frame's
// input and is drawn with it.
class CLevelBed : public CGameBed
{
public:
	explicit CLevelBed(const std::string& contentFolder = BuiltAssetsFolder);
	~CLevelBed();

	// The level of a folder ("levels/level2", or the test's in its content):
	// Level.kscn, LevelConfiguration.xml and LevelPaths.xml, set up as the
	// play screen does; null when the scene or its configuration does not load.
	korvix::CSmartPointer<GGameLevelScene> loadLevel(const std::string& folder);
	// Shown alone on the level scene manager, its first states run.
	void show(GGameLevelScene* level);
	// The level scene manager emptied and its queue drained.
	void close();

	// The place of that node name in the shown level; null when none.
	GBuildingNode* place(const std::string& name) const;
	GGameLevelScene* level() const { return Level.get(); }

private:
	korvix::CSmartPointer<korvix::SceneNode> Host;
	korvix::CSmartPointer<GGameLevelScene> Level;
	std::vector<korvix::CSmartPointer<korvix::CContent>> Held;
};

} // namespace quellbay::test
