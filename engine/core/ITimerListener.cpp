#include "engine/core/ITimerListener.h"

#include "engine/core/CSmartPointer.h"
#include "engine/core/CTimerManager.h"

namespace korvix {

ITimerListener::~ITimerListener()
{
	if (Manager)
		Manager->removeTimer(this);
}

void ITimerListener::setTimerManager(CTimerManager* manager)
{
	if (manager == Manager)
		return;
	// leaving the old manager may drop the reference that kept this alive
	CSmartPointer<ITimerListener> self(this);
	if (Manager)
		Manager->removeTimer(this);
	if (manager)
		manager->addTimer(this);
}

} // namespace korvix
