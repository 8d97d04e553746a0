#pragma once

#include "game/field/GWorkTask.h"

namespace quellbay {

// A broken place's repair: RepairTime of work; an abort puts the problem back.
class GRepairTask : public GWorkTask
{
public:
	GRepairTask(GGameLevelScene* level, GBuildingNode* place, korvix::BaseNode* cargoLayer,
		korvix::TemplateCollectionNode* templates, GLevelPath* carPath, float materials, int32_t workers);

protected:
	void onWorkFinished() override;
	void onWorkAborted() override;
};

} // namespace quellbay
