/*
 * Reports a finished repair to the level, or makes the place broken again on abort.
 */
#include "game/field/GRepairTask.h"

#include "game/field/GBuildingNode.h"
#include "game/level/GGameEvents.h"

namespace quellbay {

using namespace korvix;

GRepairTask::GRepairTask(GGameLevelScene* level, GBuildingNode* place, BaseNode* cargoLayer,
	TemplateCollectionNode* templates, GLevelPath* carPath, float materials, int32_t workers)
	: GWorkTask(level, place, cargoLayer, templates, carPath, materials, workers)
{
}

void GRepairTask::onWorkFinished()
{
	GWorkTask::onWorkFinished();
	postToLevel(new GRepairFinishedEvent(getPlace()));
}

void GRepairTask::onWorkAborted()
{
	GWorkTask::onWorkAborted();
	// startProblemJob cleared the problem at the start, so without this an aborted repair would
	// leave the place mended.
	if (getPlace())
		getPlace()->setProblem(GBuildingNode::EP_BROKEN);
}

} // namespace quellbay
