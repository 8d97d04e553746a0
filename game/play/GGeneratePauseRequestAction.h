#pragma once

#include "engine/core/CSmartPointer.h"
#include "game/play/GTutorialAction.h"

namespace quellbay {

// Pauses the level while its hint is shown and resumes it when the hint ends.
// It never completes: its hint needs another action or a message box.
class GGeneratePauseRequestAction : public GTutorialAction
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	void activate(korvix::IEventListener* target) override;
	bool isCompleted() const override { return false; }
	void finish() override;
	bool canComplete() const override { return false; }

private:
	korvix::CSmartPointer<korvix::IEventListener> Target;
};

} // namespace quellbay
