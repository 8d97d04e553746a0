/*
 * Puts one owned building on a level and drives building tasks on it directly, in steps of 20 ms.
 * A step notes the task for the clean-up, moves the recorder's clock, updates the task and records
 * the sound cues; the longer runs repeat that step until the task ends or a condition holds. The
 * destructor then has the noted tasks leave their nodes.
 */
#include "tests/game/field/BuildingTaskFixtures.h"

#include "engine/scene/SceneManager.h"
#include "tests/game/level/LevelDataFixtures.h"

#include <gtest/gtest.h>

namespace quellbay::test {

using namespace korvix;

CTaskBed::CTaskBed(const std::string& properties, const std::string& features)
{
	Place = placeAs("Place2",
		makeBuilding("<string Name=\"Name\" Value=\"Kiosk1\"/><int Name=\"Level\" Value=\"1\"/>"
					 "<int Name=\"Type\" Value=\"1\"/>" +
				properties,
			features),
		true);
	// Drops the events of the set-up, so that a test sees only what follows.
	Recorder->Events.clear();
}

CTaskBed::~CTaskBed()
{
	// the nodes' listener lists hold their tasks until they leave
	for (const CSmartPointer<GBuildingTask>& task : Tracked)
		task->leave();
}

void CTaskBed::track(GBuildingTask& task)
{
	// A task is tracked again on each step but kept once, so it leaves only once at the end.
	for (const CSmartPointer<GBuildingTask>& tracked : Tracked)
		if (tracked.get() == &task)
			return;
	Tracked.emplace_back(&task);
}

TemplateCollectionNode* CTaskBed::templates() const
{
	auto* manager = Level ? dynamic_cast<SceneManager*>(Level->getOwner()) : nullptr;
	return manager ? manager->getTemplateCollection() : nullptr;
}

GLevelPath* CTaskBed::carPath(const std::string& points)
{
	if (points.empty())
		return Level && Level->getLevelPaths() ? Level->getLevelPaths()->getRandomCarPath(NameId("Place2")) : nullptr;
	// The member keeps the paths alive behind the raw pointer returned. Another call with points
	// replaces them, so a path from an earlier call must not be used after it.
	OwnPaths = CSmartPointer<GLevelPaths>::adopt(new GLevelPaths());
	korvix::test::CLevelXml xml("<?xml version=\"1.0\"?>\n<LevelPaths><CarPaths><Path ID=\"Own\">" + points +
		"</Path></CarPaths></LevelPaths>");
	OwnPaths->load(xml.reader());
	return OwnPaths->getRandomCarPath(NameId("Own"));
}

void CTaskBed::setBuildTimeM(float value)
{
	// The place may hold a level configuration of its own, so the value goes into both.
	Level->getLevelConfiguration()->getModifierValues().BuildTimeM = value;
	if (Place && Place->getLevelConfiguration())
		Place->getLevelConfiguration()->getModifierValues().BuildTimeM = value;
}

bool CTaskBed::step(GBuildingTask& task)
{
	track(task);
	// Moved before the update, so events of the first step are noted at 20 ms, not 0.
	Recorder->NowMs += 20;
	const bool running = task.update(20);
	Cues.record(application()->getSoundManager());
	return running;
}

int CTaskBed::runToEnd(GBuildingTask& task, int limit)
{
	// A task that ends in its third update gives 3; limit + 1 means it was still running.
	for (int steps = 1; steps <= limit; ++steps)
		if (!step(task))
			return steps;
	return limit + 1;
}

int CTaskBed::stepsUntil(GBuildingTask& task, const std::function<bool()>& condition, int limit)
{
	for (int steps = 1; steps <= limit; ++steps) {
		// The step's answer is ignored, so stepping goes on after the task has ended, until the
		// condition holds.
		step(task);
		if (condition())
			return steps;
	}
	return limit + 1;
}

BaseProgressBarNode* CTaskBed::bar() const
{
	return Place ? asBaseProgressBarNode(Place->findChild(NameId("ProgressBarOverBuilding"), 1)) : nullptr;
}

int CTaskBed::countChildren(BaseNode* node, const char* name) const
{
	int count = 0;
	for (uint32_t i = 0; node && i < node->getChildCount(); ++i)
		count += node->getChild(i)->getName() == NameId(name) ? 1 : 0;
	return count;
}

} // namespace quellbay::test
