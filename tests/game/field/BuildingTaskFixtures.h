#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/nodes/BaseProgressBarNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/field/GBuildingTask.h"
#include "game/level/GLevelPaths.h"
#include "tests/game/field/FieldFixtures.h"

#include <functional>
#include <string>
#include <vector>

namespace quellbay::test {

// The first level with one owned place, "Place2", that a task runs on, and
// the level's 20 ms steps driving a task directly.
class CTaskBed : public CFieldBed
{
public:
	// properties: a building's "Properties" rows (its Name, Level 1 and Type 1 come first).
	explicit CTaskBed(const std::string& properties = "", const std::string& features = "");
	// The tasks stepped or tracked leave their nodes, as the level has them do.
	~CTaskBed();
	void track(GBuildingTask& task);

	korvix::TemplateCollectionNode* templates() const;
	korvix::BaseNode* cargos() const { return Level ? Level->getCargosNode() : nullptr; }
	// The level's car path towards the place; a path of the given points when any.
	GLevelPath* carPath(const std::string& points = "");
	void setBuildTimeM(float value);

	// One 20 ms step of the task (the recorder's clock and the cues following); its answer.
	bool step(GBuildingTask& task);
	// Steps until the task answers false; the number of steps, at most limit.
	int runToEnd(GBuildingTask& task, int limit = 2000);
	// The steps until the condition holds, at most limit (then limit + 1).
	int stepsUntil(GBuildingTask& task, const std::function<bool()>& condition, int limit = 2000);
	// The bar over the place, if one is shown.
	korvix::BaseProgressBarNode* bar() const;
	int countChildren(korvix::BaseNode* node, const char* name) const;

	GBuildingNode* Place = nullptr;

private:
	korvix::CSmartPointer<GLevelPaths> OwnPaths;
	std::vector<korvix::CSmartPointer<GBuildingTask>> Tracked;
};

} // namespace quellbay::test
