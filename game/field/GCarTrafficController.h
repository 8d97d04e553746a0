#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/NameId.h"
#include "game/actors/ITrafficController.h"
#include "game/level/GLevelPath.h"

#include <vector3d.h>
#include <vector>

namespace korvix {
class BaseNode;
}

namespace quellbay {

class GLevelPaths;

// The neutral cars of a level: cars from the templates of each "NeutralCar"
// path's Cars list, spawned as children of the level's cargos node at random
// pauses within the path's Time, the roads filled on the first update, cars
// near a priority vehicle hurried away for a second, and about half of them
// heard once as they cross the middle of the screen.
//
// The cargos node is borrowed (its cars hold the controller: a count would
// make a cycle); the level clears it before the node goes. Cars are borrowed
// as well: each leaves the controller before it goes.
class GCarTrafficController : public ITrafficController
{
public:
	static constexpr float HurryVelocity = 160.f;
	static constexpr float HurryTimeMs = 1000.f;
	// half the box around a priority vehicle, pixels
	static constexpr float HurryBoxHalfWidth = 35.f;
	static constexpr float HurryBoxHalfHeight = 16.f;
	static constexpr float CueLeft = 400.f;
	static constexpr float CueRight = 600.f;

	// A spawner for each usable "NeutralCar" path of the paths (null: none).
	GCarTrafficController(GLevelPaths* paths, korvix::BaseNode* cargosNode);
	~GCarTrafficController() override;

	// The level lets its cargos node go: no car is spawned any more.
	void releaseCargosNode() { CargosNode = nullptr; }
	korvix::BaseNode* getCargosNode() const { return CargosNode; }

	// One step of the level's simulation, also while it is paused.
	void update(uint32_t elapsedMs);

	// --- ITrafficController
	void registerCar(GPathMovableNode* car, bool priority) override;
	void unregisterCar(GPathMovableNode* car) override;

	struct SSpawner
	{
		korvix::CSmartPointer<GLevelPath> Path;
		int32_t Countdown = 0;
		// index into the path's Cars
		int32_t LastTemplate = 0;
	};
	enum ECarState
	{
		ECS_NORMAL = 1,
		ECS_HURRIED = 2
	};
	struct SCar
	{
		bool Priority = false;
		float OwnVelocity = 0.f;
		ECarState State = ECS_NORMAL;
		float Timer = 0.f;
		bool SoundDone = true;
		irr::core::vector3df Position;
		GPathMovableNode* Car = nullptr;
	};
	const std::vector<SSpawner>& getSpawners() const { return Spawners; }
	const std::vector<SCar>& getCars() const { return Cars; }
	bool isFirstUpdate() const { return FirstUpdate; }

	// A car of the spawner's next template, started on its path; null when
	// its template is missing or no car.
	GPathMovableNode* spawnCar(SSpawner& spawner);

protected:
	// The cue of a car crossing the middle of the screen.
	virtual void playCarCue();

private:
	SCar* findCar(const GPathMovableNode* car);
	void hurryCarsNearPriorityVehicles();

	bool FirstUpdate = true;
	korvix::BaseNode* CargosNode = nullptr;
	std::vector<SSpawner> Spawners;
	std::vector<SCar> Cars;
};

} // namespace quellbay
