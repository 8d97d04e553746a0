#include "engine/core/CApplication.h"
#include "engine/core/CLogger.h"
#include "engine/core/CStderrLogSink.h"
#include "engine/core/SystemEvents.h"

#include <irrlicht.h>

using namespace korvix;

namespace {

// Shows each frame until the scenes draw their own.
class GFramePresenter : public IEventListener
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	GFramePresenter() { CategoryMask |= EEC_FLOW; }

	bool onDraw(CEventSystemFlowDraw*)
	{
		irr::video::IVideoDriver* driver = getApplication()->getVideoDriver();
		if (driver && driver->beginScene(true, true, irr::video::SColor(255, 32, 96, 160))) {
			driver->endScene();
		}
		return false;
	}
};

KORVIX_EVENT_MAP(GFramePresenter, IEventListener, map.on(CEventSystemFlowDraw::TypeId, &GFramePresenter::onDraw))

} // namespace

int main()
{
	getLogger()->setSink(CSmartPointer<ILogSink>::adopt(new CStderrLogSink()).get());

	SApplicationParameters parameters;
	parameters.DriverType = EDT_OPENGL_DRIVER;
	parameters.Width = 1024;
	parameters.Height = 768;
	parameters.Bits = 32;
	CApplication* application = createApplication(parameters);
	if (!application) {
		getLogger()->log("Failed to initialize game", ELL_ERROR);
		destroyLogger();
		return 1;
	}
	application->setUpdateStep(10);
	application->setMinFrameTime(10);

	auto presenter = CSmartPointer<GFramePresenter>::adopt(new GFramePresenter());
	application->addEventListener(presenter.get(), 0);
	const bool ran = application->run();
	application->removeEventListener(presenter.get());
	presenter = nullptr;
	application->drop();
	if (!ran)
		getLogger()->log("Failed to run game", ELL_ERROR);
	destroyLogger();
	return ran ? 0 : 1;
}
