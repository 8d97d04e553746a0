/*
 * Runs a GWorkTask that reports its end to the level as a cleaning and, when aborted, marks the
 * place dirty.
 */
#include "game/field/GCleaningTask.h"

#include "game/field/GBuildingNode.h"
#include "game/level/GGameEvents.h"

namespace quellbay {

using namespace korvix;

GCleaningTask::GCleaningTask(GGameLevelScene* level, GBuildingNode* place, BaseNode* cargoLayer,
	TemplateCollectionNode* templates, GLevelPath* carPath, float materials, int32_t workers)
	: GWorkTask(level, place, cargoLayer, templates, carPath, materials, workers)
{
}

void GCleaningTask::onWorkFinished()
{
	GWorkTask::onWorkFinished();
	postToLevel(new GCleaningFinishedEvent(getPlace()));
}

void GCleaningTask::onWorkAborted()
{
	// The base goes first, so EP_DIRTY stands even if it changes the problem.
	GWorkTask::onWorkAborted();
	if (getPlace())
		getPlace()->setProblem(GBuildingNode::EP_DIRTY);
}

} // namespace quellbay
