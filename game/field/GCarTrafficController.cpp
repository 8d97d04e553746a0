/*
 * Spawns neutral cars on timers and makes them hurry near priority vehicles. The constructor turns
 * the level's paths into Spawners; update counts these down, spawns, then hurries cars and handles
 * their timers and cues. Cars come into the list through registerCar and leave it through
 * unregisterCar, and the records hold plain pointers. A car must therefore unregister before it is
 * freed.
 */
#include "game/field/GCarTrafficController.h"

#include "engine/app/CApplication.h"
#include "engine/core/CLogger.h"
#include "engine/core/CRandom.h"
#include "engine/scene/BaseNode.h"
#include "engine/sound/CSoundManager.h"
#include "game/actors/GCarNode.h"
#include "game/actors/GTemplateLookup.h"
#include "game/level/GLevelPaths.h"

namespace quellbay {

using namespace korvix;

namespace {

NameId neutralCarId()
{
	static const NameId name("NeutralCar");
	return name;
}

// The path's Time as a spawner can use it; logged when it cannot.
bool usableTime(const GLevelPath& path, size_t index)
{
	const int32_t low = path.getTimeMin();
	const int32_t high = path.getTimeMax();
	// With 0 <= low <= high, the casts to unsigned and the modulus in the constructor and update
	// cannot wrap.
	if (low >= 0 && high >= low)
		return true;
	getLogger()->log(("Car traffic: \"NeutralCar\" path " + std::to_string(index) + " has the Time " +
						 std::to_string(low) + "," + std::to_string(high) +
						 " (a bound below 0 or the maximum below the minimum); it spawns no cars")
						 .c_str(),
		ELL_WARNING);
	return false;
}

} // namespace

GCarTrafficController::GCarTrafficController(GLevelPaths* paths, BaseNode* cargosNode) : CargosNode(cargosNode)
{
	if (!paths)
		return;
	const std::vector<GLevelPath*> carPaths = paths->getCarPaths(neutralCarId());
	for (size_t i = 0; i < carPaths.size(); ++i) {
		GLevelPath* path = carPaths[i];
		// A path without cars or with a Time of 0,0 is passed over without a warning.
		if (path->getCars().empty() || (path->getTimeMin() == 0 && path->getTimeMax() == 0))
			continue;
		if (!usableTime(*path, i))
			continue;
		SSpawner spawner;
		spawner.Path = path;
		const uint32_t high = static_cast<uint32_t>(path->getTimeMax());
		// The first pause ignores the minimum: a Time of 4000,9000 starts anywhere from 0 to 8999,
		// later pauses from 4000 to 8999.
		spawner.Countdown = high == 0 ? 0 : static_cast<int32_t>(getRandom()->next() % high);
		Spawners.push_back(spawner);
	}
}

GCarTrafficController::~GCarTrafficController()
{
	// cars hold the controller, so none is left; the records go as they are
	Cars.clear();
}

// The car belongs to the cargos node; the returned pointer is borrowed. The template choice is
// stored even when no car comes of it.
GPathMovableNode* GCarTrafficController::spawnCar(SSpawner& spawner)
{
	const std::vector<NameId>& names = spawner.Path->getCars();
	const int32_t count = static_cast<int32_t>(names.size());
	int32_t chosen = 0;
	if (count >= 2) {
		// A draw equal to the previous index is moved to the last entry: of three names, after 1 a
		// draw of 1 becomes 2.
		chosen = getRandom()->range(0, count - 1);
		if (chosen == spawner.LastTemplate)
			chosen = count - 1;
	}
	spawner.LastTemplate = chosen;
	if (!CargosNode)
		return nullptr;
	BaseNode* model = findSceneTemplate(*CargosNode, names[static_cast<size_t>(chosen)]);
	// The kind check is what makes the static_cast of the clone below valid.
	if (!model || !model->isKindOf(EGT_CAR_NODE))
		return nullptr;
	auto* car = static_cast<GCarNode*>(model->clone(CargosNode, nullptr));
	if (!car)
		return nullptr;
	const CSmartPointer<BaseNode> held(car);
	car->setVisible(true);
	car->setTrafficController(this, false);
	// Speeds run from 70 to 79, so cars on one road do not all move alike.
	car->setVelocity(70.f + static_cast<float>(getRandom()->next() % 10));
	// the speed it returns to after a hurry is its own, not the template's
	if (SCar* record = findCar(car))
		record->OwnVelocity = car->getVelocity();
	std::vector<irr::core::vector2df> points;
	points.reserve(spawner.Path->getPoints().size());
	for (const GLevelPathPoint& point : spawner.Path->getPoints())
		points.emplace_back(point.X, point.Y);
	car->start(points, NameId(), false, false);
	return car;
}

void GCarTrafficController::update(uint32_t elapsedMs)
{
	// a car's cue or a spawn must not free the controller under the loop
	const CSmartPointer<GCarTrafficController> self(this);
	const int32_t elapsed = static_cast<int32_t>(elapsedMs);
	// About half the spawners start with a car already under way, advanced by up to 510 steps: a
	// step of 20 ms times 255 puts it 5100 ms down the road.
	if (FirstUpdate) {
		FirstUpdate = false;
		for (size_t i = 0; i < Spawners.size(); ++i) {
			if ((getRandom()->nextMT() & 1) != 0)
				continue;
			CSmartPointer<GPathMovableNode> car(spawnCar(Spawners[i]));
			if (car)
				car->advance(elapsedMs * static_cast<uint32_t>(getRandom()->range(0, 510)));
		}
	}
	for (size_t i = 0; i < Spawners.size(); ++i) {
		SSpawner& spawner = Spawners[i];
		// A spawner releases one car per update however long the step is, and the overshoot is
		// dropped when the pause is drawn anew.
		spawner.Countdown -= elapsed;
		if (spawner.Countdown > 0)
			continue;
		const int32_t low = spawner.Path->getTimeMin();
		const int32_t span = spawner.Path->getTimeMax() - low;
		// Equal bounds give a span of 0, for which the modulus must be skipped; the pause is then
		// exactly the minimum.
		spawner.Countdown = low + (span > 0 ? static_cast<int32_t>(getRandom()->next() % static_cast<uint32_t>(span)) : 0);
		spawnCar(Spawners[i]);
	}
	// Runs before the timers, so a car hurried now loses this step at once: 1000 becomes 980 after
	// 20 ms. While it stays near the vehicle the time is renewed on each update, so the second
	// really counts from leaving the box.
	hurryCarsNearPriorityVehicles();
	for (size_t i = 0; i < Cars.size(); ++i) {
		SCar& record = Cars[i];
		record.Position = record.Car->getPosition();
		if (record.State == ECS_HURRIED) {
			record.Timer -= static_cast<float>(elapsedMs);
			if (record.Timer < 0.f) {
				record.Timer = 0.f;
				record.State = ECS_NORMAL;
				record.Car->setVelocity(record.OwnVelocity);
			}
		}
		if (!record.SoundDone && record.Position.X >= CueLeft && record.Position.X <= CueRight) {
			// Set before the cue, and the record is not touched afterwards: a cue handler that
			// changes Cars would leave the reference dangling.
			record.SoundDone = true;
			playCarCue();
		}
	}
}

// The box edges are exclusive: around a vehicle at X 500, a car at 534 can be hurried and one at
// 535 cannot. Both loops hold references into Cars, so setVelocity must not register or unregister
// a car.
void GCarTrafficController::hurryCarsNearPriorityVehicles()
{
	for (const SCar& vehicle : Cars) {
		if (!vehicle.Priority)
			continue;
		const irr::core::vector3df& centre = vehicle.Car->getPosition();
		for (SCar& other : Cars) {
			if (other.Priority)
				continue;
			const irr::core::vector3df& at = other.Car->getPosition();
			if (at.X > centre.X - HurryBoxHalfWidth && at.X < centre.X + HurryBoxHalfWidth &&
				at.Y > centre.Y - HurryBoxHalfHeight && at.Y < centre.Y + HurryBoxHalfHeight) {
				other.State = ECS_HURRIED;
				other.Timer = HurryTimeMs;
				other.Car->setVelocity(HurryVelocity);
			}
		}
	}
}

// A car should be registered once: the lookups stop at the first matching record.
void GCarTrafficController::registerCar(GPathMovableNode* car, bool priority)
{
	if (!car)
		return;
	SCar record;
	record.Priority = priority;
	record.OwnVelocity = car->getVelocity();
	record.Position = car->getPosition();
	// A priority vehicle counts as heard already; for the others one random bit decides whether
	// they will be.
	record.SoundDone = priority ? true : (getRandom()->next() & 1) != 0;
	record.Car = car;
	Cars.push_back(record);
}

void GCarTrafficController::unregisterCar(GPathMovableNode* car)
{
	for (auto it = Cars.begin(); it != Cars.end(); ++it) {
		if (it->Car == car) {
			Cars.erase(it);
			return;
		}
	}
}

// The pointer lasts only until Cars next grows or loses a record.
GCarTrafficController::SCar* GCarTrafficController::findCar(const GPathMovableNode* car)
{
	for (SCar& record : Cars) {
		if (record.Car == car)
			return &record;
	}
	return nullptr;
}

void GCarTrafficController::playCarCue()
{
	static const NameId cue("GameCar");
	CApplication* application = findApplication();
	if (CSoundManager* sounds = application ? application->getSoundManager() : nullptr)
		sounds->playCue(cue, false, 0);
}

} // namespace quellbay
