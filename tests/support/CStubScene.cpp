/*
 * Builds the stub with a timer manager it adopts, so it owns that creation reference.
 */
#include "tests/support/CStubScene.h"

namespace korvix::test {

CStubScene::CStubScene(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: BaseNode(id, parent, owner), TimerManager(CSmartPointer<CTimerManager>::adopt(new CTimerManager()))
{
}

} // namespace korvix::test
