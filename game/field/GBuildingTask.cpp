#include "game/field/GBuildingTask.h"

#include "engine/core/CEvent.h"
#include "game/field/GBuildingNode.h"

namespace quellbay {

using namespace korvix;

GBuildingTask::GBuildingTask(GBuildingNode* place) : Place(place)
{
	CategoryMask = EEC_GAME | EEC_SCENE;
}

GBuildingTask::~GBuildingTask() { leave(); }

void GBuildingTask::leave()
{
	if (!Place)
		return;
	CSmartPointer<GBuildingNode> place = Place;
	Place = nullptr;
	place->removePostListener(this);
	place->forgetTask(this);
}

} // namespace quellbay
