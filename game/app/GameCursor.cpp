#include "game/app/GameCursor.h"

#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/content/ImageContent.h"
#include "engine/platform/CCursorControl.h"
#include "game/app/GGameApplication.h"

namespace quellbay {

using namespace korvix;

namespace {

constexpr int CursorHotSpot = 2;

} // namespace

void applyGameCursor(CApplication* application, CContentManager* content, bool windowsCursor)
{
	CCursorControl* cursor = application ? application->getCursorControl() : nullptr;
	if (!cursor)
		return;
	if (windowsCursor) {
		cursor->setCustomCursor(nullptr, 0, 0);
		return;
	}
	auto image = CSmartPointer<CContent>::adopt(content ? content->getContent(ECT_IMAGE, GGameApplication::CursorImagePath, true) : nullptr);
	if (auto* picture = dynamic_cast<ImageContent*>(image.get()))
		cursor->setCustomCursor(picture->getImage(), CursorHotSpot, CursorHotSpot);
}

} // namespace quellbay
