/*
 * Builds the engine's services in one object, runs the main loop and delivers events to registered
 * listeners. The constructor makes the window before the video device that draws in it, and both
 * drivers before the content processors that are given them. run() repeats runPass(), which takes
 * one window message or, when there is none, may post update events and a draw event. A posted
 * event goes to onEvent first and, if not consumed, to sendDown, which walks the listeners in
 * ascending priority. Listener changes made during a delivery wait until the outermost delivery
 * ends.
 */
#include "engine/app/CApplication.h"

#include "engine/app/CApplicationWindow.h"
#include "engine/app/EngineContentProcessors.h"
#include "engine/content/CContentManager.h"
#include "engine/content/CContentProcessorsManager.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/CLogger.h"
#include "engine/core/CSingletonHolder.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/ListenerPriority.h"
#include "engine/core/SystemEvents.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IFileSystem.h"
#include "engine/nodes/NodeLibrary.h"
#include "engine/platform/CCursorControl.h"
#include "engine/platform/CTerminationSignals.h"
#include "engine/platform/Shell.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "engine/sound/CNullAudioDriver.h"
#include "engine/sound/COpenALAudioDriver.h"
#include "engine/sound/CSoundManager.h"
#include "engine/video/CVideoDevice.h"

#include <algorithm>
#include <irrlicht.h>
#include <optional>
#include <sys/utsname.h>

namespace korvix {

namespace {

using ApplicationHolder = CSingletonHolder<CApplication>;

// A longer gap than this between updates is dropped instead of being replayed in steps, so a long
// stall does not cause a burst of updates.
constexpr uint32_t MaximumBacklogMs = 200;
constexpr uint32_t InactiveSleepMs = 200;

CApplication* createDefaultApplication() { return createApplication(SApplicationParameters()); }

} // namespace

CApplication* getApplication() { return ApplicationHolder::get(&createDefaultApplication); }

CApplication* findApplication() { return ApplicationHolder::peek(); }

CApplication* createApplication(const SApplicationParameters& parameters)
{
	auto* application = new CApplication(parameters);
	// The constructor cannot return a failure, so a missing driver is its sign. An application
	// that was asked for the null driver is exempt and is returned as it is.
	if (!application->getVideoDriver() && parameters.DriverType != EDT_NULL_DRIVER) {
		// This clears Running, but run() sets it again through beginLoop(), so the loop below goes
		// on taking messages until the quit message arrives.
		application->closeDevice();
		// without a window, run() would wait for a message that never comes
		if (application->getWindowHandle() != 0)
			application->run();
		application->drop();
		return nullptr;
	}
	return application;
}

// Irrlicht sends its log lines through the same receiver as input events, hence the type test.
// Answering true keeps Irrlicht from printing the line itself. Levels other than error and warning
// become information.
bool CApplication::CIrrlichtLogForwarder::OnEvent(const irr::SEvent& event)
{
	if (event.EventType != irr::EET_LOG_TEXT_EVENT)
		return false;
	const int level = event.LogEvent.Level == irr::ELL_ERROR ? ELL_ERROR
		: event.LogEvent.Level == irr::ELL_WARNING           ? ELL_WARNING
															 : ELL_INFORMATION;
	getLogger()->logWithSource(event.LogEvent.Text, "Irrlicht", level);
	return true;
}

CApplication::CApplication(const SApplicationParameters& parameters)
{
	// Attached before anything else is built, so code that calls getApplication() during
	// construction finds this object and does not start a second one.
	ApplicationHolder::attach(this);
	setSceneHost(this);
	CategoryMask |= EEC_DEVICE;

	WindowSystem = parameters.WindowSystem;
	// A window system passed in is shared with the caller, while a default one is adopted, which
	// takes over the reference it was created with. The clock below follows the same rule.
	if (!WindowSystem)
		WindowSystem = CSmartPointer<platform::IWindowSystem>::adopt(platform::createSdlWindowSystem());
	SystemClock = parameters.Clock;
	if (!SystemClock)
		SystemClock = CSmartPointer<platform::ISystemClock>::adopt(platform::createSystemClock());
	Window = CSmartPointer<CApplicationWindow>::adopt(new CApplicationWindow(WindowSystem.get(), this));

	// Filled before the file system is created, because createFileSystem is handed these settings.
	Settings = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	Settings->setStringW("PublisherName", L"Tarnvale");
	Settings->setStringW("TitleName", L"Korvix Sample");
	Settings->setStringW("TitleCaption", L"Korvix Sample");
	Settings->setStringW("ProfilesCryptKey", L"");
	Settings->setStringW("AssetsCryptKey", L"");
	Settings->setStringW("AssetsFolder", L"assets");
	Clock = CSmartPointer<CVirtualClock>::adopt(new CVirtualClock(SystemClock.get()));
	FileSystem = CSmartPointer<io::IFileSystem>::adopt(io::createFileSystem(Settings.get()));
	// No audio driver exists yet. The manager is registered as a listener below, before
	// createAudioDriver posts its event, so that the event can reach it.
	SoundManager = CSmartPointer<CSoundManager>::adopt(new CSoundManager(nullptr));
	TextDictionary = CSmartPointer<CTextDictionary>::adopt(new CTextDictionary(FileSystem.get()));
	addEventListener(SoundManager.get(), ELP_SOUND_MANAGER);

	CLogger* logger = getLogger();
	logger->log((std::string("Irrlicht Engine version ") + IRRLICHT_SDK_VERSION).c_str(), ELL_INFORMATION);
	if (parameters.VersionText != IRRLICHT_SDK_VERSION) {
		const std::string warning = std::string("Warning: The library version of the Irrlicht Engine (") +
			IRRLICHT_SDK_VERSION + ") does not match the version the application was compiled with (" +
			parameters.VersionText + "). This may cause problems.";
		logger->log(warning.c_str(), ELL_WARNING);
	}

	Parameters = parameters;
	// Both objects are held by their own members, so the stored copy lets go of them and
	// getParameters() shows them as null.
	Parameters.WindowSystem = nullptr;
	Parameters.Clock = nullptr;
	logSystemVersion();

	registerNodeLibrary(CNodeFactory::getInstance());
	// The window has to come first, since createDeviceOfType refuses a real driver type while the
	// window handle is 0.
	createWindow();
	VideoModes.push_back(WindowSystem->getDesktopMode());
	createVideoDriver(Parameters.DriverType);
	createAudioDriver(1);
	// Without a video driver the manager stays null, and createApplication discards the object
	// unless the null driver was asked for.
	if (getVideoDriver())
		createContentProcessorsManager();
}

CApplication::~CApplication()
{
	Window->leaveHost();
	// This gives up the application's own reference. The listener list holds another until the
	// loop below.
	ContentProcessorsManager = nullptr;
	// Listeners go one at a time from the back, the reverse of delivery order, and the list is
	// tested again each round because a listener's destructor may remove others.
	while (!Listeners.empty())
		Listeners.pop_back();
	PendingAdditions.clear();
	AudioDriver = nullptr;
	// Closed here and not left to member destruction: IrrlichtLog is declared after VideoDevice
	// and would be destroyed before it, while the device still has it as its event receiver.
	closeVideoDevice();
	Window = nullptr;
	FileSystem = nullptr;
	SoundManager = nullptr;
	TextDictionary = nullptr;
	VideoModes.clear();
	Clock = nullptr;
	Settings = nullptr;
	// Released after Window, which borrows it.
	WindowSystem = nullptr;
	clearSceneHost(this);
	ApplicationHolder::detach(this);
}

void CApplication::logSystemVersion()
{
	utsname name;
	std::string text = "Linux";
	if (uname(&name) == 0)
		text = std::string(name.sysname) + " " + name.release + " " + name.version + " " + name.machine;
	getLogger()->log(text.c_str(), ELL_INFORMATION);
}

// The application consumes nothing itself. An override sees posted events before the listeners do
// and stops delivery by returning true, but it misses the driver-created events posted by the
// constructor, because virtual calls made there resolve to this version.
bool CApplication::onEvent(CEvent*) { return false; }

bool CApplication::sendUp(int, CEvent*) { return false; }

bool CApplication::sendDown(int mode, CEvent* event)
{
	if (!event)
		return false;
	// A listener may release the last outside reference to the application; this one keeps the
	// object alive until the delivery has finished.
	CSmartPointer<CApplication> self(this);
	++DeliveryDepth;
	bool consumed = false;
	// the list does not change during a delivery: changes wait in the pending lists
	for (size_t i = 0; i < Listeners.size() && !consumed; ++i) {
		// A raw pointer is enough: the list keeps its reference during the delivery, even if the
		// listener removes itself. A listener removed this way can still receive events until the
		// outermost delivery ends.
		IEventListener* listener = Listeners[i].Listener.get();
		if ((listener->getCategoryMask() & event->getCategory()) != 0)
			consumed = listener->route(mode, event);
	}
	--DeliveryDepth;
	// Deliveries nest when a listener posts an event of its own. With depth 2 the inner call
	// returns at depth 1 and leaves the lists alone, since the outer loop is still indexing
	// Listeners; the outer call reaches 0 and applies the changes.
	if (DeliveryDepth == 0)
		applyPendingListenerChanges();
	return consumed;
}

bool CApplication::isRegistered(IEventListener* listener) const
{
	return std::any_of(Listeners.begin(), Listeners.end(),
		[listener](const SListenerEntry& entry) { return entry.Listener == listener; });
}

void CApplication::sortListeners()
{
	// Stable, so listeners of equal priority keep their order of registration: A(10), B(20), C(10)
	// becomes A, C, B.
	std::stable_sort(Listeners.begin(), Listeners.end(),
		[](const SListenerEntry& a, const SListenerEntry& b) { return a.Priority < b.Priority; });
}

bool CApplication::addEventListener(IEventListener* listener, int priority)
{
	if (!listener)
		return false;
	if (DeliveryDepth > 0) {
		auto removal = std::find(PendingRemovals.begin(), PendingRemovals.end(), listener);
		// The listener never left the list, so it keeps its old priority and the one passed here
		// is not used.
		if (removal != PendingRemovals.end()) {
			// removed and added again during one delivery: it stays
			PendingRemovals.erase(removal);
			return true;
		}
		const bool pending = std::any_of(PendingAdditions.begin(), PendingAdditions.end(),
			[listener](const SListenerEntry& entry) { return entry.Listener == listener; });
		// A listener can be in the list once; a second registration is refused, whether the first
		// is in effect or still waiting.
		if (pending || isRegistered(listener))
			return false;
		PendingAdditions.push_back({CSmartPointer<IEventListener>(listener), priority});
		return true;
	}
	if (isRegistered(listener))
		return false;
	Listeners.push_back({CSmartPointer<IEventListener>(listener), priority});
	sortListeners();
	return true;
}

void CApplication::removeEventListener(IEventListener* listener)
{
	if (!listener)
		return;
	if (DeliveryDepth > 0) {
		auto addition = std::find_if(PendingAdditions.begin(), PendingAdditions.end(),
			[listener](const SListenerEntry& entry) { return entry.Listener == listener; });
		// An addition that has not taken effect is simply cancelled, and its reference is dropped
		// at once.
		if (addition != PendingAdditions.end()) {
			PendingAdditions.erase(addition);
			return;
		}
		// Only registered listeners are queued, each once. PendingRemovals holds raw pointers,
		// which stay valid during the delivery because Listeners still owns a reference.
		if (isRegistered(listener) &&
			std::find(PendingRemovals.begin(), PendingRemovals.end(), listener) == PendingRemovals.end())
			PendingRemovals.push_back(listener);
		return;
	}
	removeRegisteredListener(listener);
}

// Does nothing when the listener is not in the list; applyPendingListenerChanges relies on this.
void CApplication::removeRegisteredListener(IEventListener* listener)
{
	auto found = std::find_if(Listeners.begin(), Listeners.end(),
		[listener](const SListenerEntry& entry) { return entry.Listener == listener; });
	if (found != Listeners.end())
		Listeners.erase(found);
}

void CApplication::applyPendingListenerChanges()
{
	// No listener waits in both lists, because adding cancels a waiting removal and removing
	// cancels a waiting addition. The order of the two steps therefore does not change the result.
	if (!PendingAdditions.empty()) {
		for (auto& addition : PendingAdditions)
			Listeners.push_back(std::move(addition));
		PendingAdditions.clear();
		sortListeners();
	}
	// a removal drops the last reference of a listener, whose destructor may
	// remove others: take the list first
	std::vector<IEventListener*> removals;
	removals.swap(PendingRemovals);
	// If destroying one listener has already removed a later one, that later pointer is only
	// compared with the entries, not dereferenced, and nothing is found.
	for (IEventListener* listener : removals)
		removeRegisteredListener(listener);
}

void CApplication::beginLoop()
{
	// Counting starts now, so the time between construction and the loop is not taken for a
	// backlog of updates.
	Running = true;
	if (!Window->isExternal())
		LastUpdateTime = Clock->getTime();
}

bool CApplication::run()
{
	// Events handled in the loop may release the last outside reference, and the loop still reads
	// members after each pass.
	CSmartPointer<CApplication> self(this);
	// without a window, nothing but a signal asks a program from outside to close
	std::optional<platform::CTerminationSignals> signals;
	if (isHeadless())
		signals.emplace();
	beginLoop();
	// At least one pass is made. With an external window it is also the last, since its host
	// drives further passes through runPass().
	do
		runPass();
	while (Running && !Window->isExternal());
	return true;
}

// Tests the driver type that was asked for, not the one obtained: an OpenGL request that fell back
// to the null driver does not count as headless.
bool CApplication::isHeadless() const
{
	return Parameters.DriverType == EDT_NULL_DRIVER && Window->getHandle() == 0 && !Window->isExternal();
}

void CApplication::runPass()
{
	Clock->tick();
	// A pass that finds a signal does nothing else, so the close request is dealt with before
	// further messages or frames.
	if (platform::CTerminationSignals::takeRequest()) {
		handleTerminationRequest();
		return;
	}
	const bool external = Window->isExternal();
	// without a window the program runs on as if its window were shown and active
	const bool headless = isHeadless();
	const bool visible = headless || Window->isVisible();

	// The host of an external window pumps the messages itself, so a pass neither takes messages
	// nor sleeps there.
	if (!external) {
		platform::SWindowMessage message;
		bool taken = false;
		// A visible window is polled so that frames can run between messages. A hidden one has
		// nothing to draw, so the pass blocks until a message comes, and a failed wait is treated
		// as a quit.
		if (visible) {
			taken = WindowSystem->peekMessage(message);
		} else {
			taken = true;
			if (!WindowSystem->waitMessage(message))
				message.Message = platform::WM_QUIT;
		}
		// One message uses up the pass, so a window of our own gets a frame only when its queue is
		// empty.
		if (taken) {
			if (message.Message == platform::WM_QUIT)
				Running = false;
			else
				WindowSystem->dispatchMessage(message);
			return;
		}
	}

	if (Running)
		Window->applyPendingResize();

	// The pause used while a frame is not yet due. With a minimum frame time of 0 or 1 ms, even a
	// 1 ms sleep could overshoot, so the loop spins instead.
	uint32_t sleepTime = MinFrameTime > 1 ? 1 : 0;
	if (!visible && !external) {
		if (!Clock->isStopped())
			Clock->stop();
		sleep(sleepTime);
		return;
	}

	if (CCursorControl* cursor = Window->getCursorControl())
		cursor->updatePosition();
	if (headless || Window->isActive()) {
		if (Clock->isStopped())
			Clock->start();
		const uint32_t now = Clock->getTime();
		// With a step of 15, a last update at 700 and now at 1000, the gap of 300 moves the last
		// update to 985, and a single 15 ms update follows.
		if (now - LastUpdateTime > MaximumBacklogMs)
			LastUpdateTime = now - UpdateStep;

		// Too early for a frame: with a minimum of 5, a last update at 1000 and now at 1003, the
		// pass ends without an update or a draw.
		if (LastUpdateTime + MinFrameTime > now) {
			if (!external)
				sleep(sleepTime);
			return;
		}
		// A gap of up to one step is sent as it is, for example 8 ms as one update of 8. A longer
		// gap is cut into whole steps: 50 ms with a step of 15 gives three updates, and the
		// remaining 5 ms stay in LastUpdateTime for a later pass.
		if (LastUpdateTime + UpdateStep >= now) {
			postFlowUpdate(static_cast<int>(now - LastUpdateTime));
			LastUpdateTime = now;
		} else {
			do {
				postFlowUpdate(static_cast<int>(UpdateStep));
				LastUpdateTime += UpdateStep;
			} while (LastUpdateTime + UpdateStep <= now);
		}
		sleepTime = 0;
		// One draw follows however many updates ran. Running is tested again because an update may
		// have called closeDevice().
		if (Running)
			postFlowDraw();
	} else {
		// An inactive window gets no updates but is still drawn, at most about five times a second
		// when the loop sleeps here. The clock is started again by the first pass that finds the
		// window active.
		if (!Clock->isStopped())
			Clock->stop();
		if (Running)
			postFlowDraw();
		sleepTime = InactiveSleepMs;
	}

	if (!external && sleepTime > 0)
		sleep(sleepTime);
}

void CApplication::handleTerminationRequest()
{
	getLogger()->log("Asked to close by a signal", ELL_INFORMATION);
	if (const platform::WindowHandle window = Window->getHandle()) {
		// as the desktop's close button
		WindowSystem->sendMessage(window, platform::WM_SYSCOMMAND, platform::SC_CLOSE);
		return;
	}
	// what the window would do, were there one
	CScopedEvent<CEventSystemFlowCloseRequest> request;
	// A consumed request is a refusal: no destroy event is sent and the loop goes on.
	if (postWindowEvent(request.get()))
		return;
	postEvent<CEventSystemFlowDestroy>();
	Running = false;
}

void CApplication::postFlowUpdate(int elapsedMs)
{
	// a receiver that kept the last one sees it unchanged: it gets a new one
	if (UpdateEvent && UpdateEvent->getReferenceCount() == 1)
		UpdateEvent->setElapsedMs(elapsedMs);
	else
		UpdateEvent = CSmartPointer<CEventSystemFlowUpdate>::adopt(new CEventSystemFlowUpdate(elapsedMs));
	// This second reference lasts for the whole delivery. If a listener runs another pass
	// meanwhile, the count is above 1 and a new event is made, so the one being delivered keeps
	// its elapsed time.
	CSmartPointer<CEventSystemFlowUpdate> event(UpdateEvent);
	if (!onEvent(event.get()))
		dispatchEvent(ERM_SELF_THEN_DOWN, event.get());
}

void CApplication::postFlowDraw()
{
	// Reused under the same rule as the update event: a new one is made when someone else still
	// holds the last.
	if (!DrawEvent || DrawEvent->getReferenceCount() != 1)
		DrawEvent = CSmartPointer<CEventSystemFlowDraw>::adopt(new CEventSystemFlowDraw());
	CSmartPointer<CEventSystemFlowDraw> event(DrawEvent);
	if (!onEvent(event.get()))
		dispatchEvent(ERM_SELF_THEN_DOWN, event.get());
}

void CApplication::closeDevice()
{
	getLogger()->log("closeDevice() was called", ELL_INFORMATION);
	Running = false;
	Window->requestClose();
}

void CApplication::sleep(uint32_t milliseconds, bool pauseClock)
{
	if (milliseconds == 0)
		return;
	// Pauses only a clock that was running, so the start below cannot wake one that had been
	// stopped elsewhere.
	const bool pause = pauseClock && !Clock->isStopped();
	if (pause)
		Clock->stop();
	SystemClock->sleep(milliseconds);
	if (pause)
		Clock->start();
}

irr::video::IVideoDriver* CApplication::getVideoDriver() const
{
	return VideoDevice ? VideoDevice->getVideoDriver() : nullptr;
}

void CApplication::closeVideoDevice()
{
	// whoever still holds the layer sees it closed, never a dead driver
	if (VideoDevice)
		VideoDevice->close();
	VideoDevice = nullptr;
}

// The caller owns the returned device and must drop it. Null means that the type could not be
// made, which createVideoDriver answers by trying the next one.
irr::IrrlichtDevice* CApplication::createDeviceOfType(irr::video::E_DRIVER_TYPE type)
{
	irr::SIrrlichtCreationParameters creation;
	creation.DriverType = type;
	creation.WindowSize = irr::core::dimension2d<irr::u32>(Parameters.Width, Parameters.Height);
	creation.Bits = static_cast<irr::u8>(Parameters.Bits);
	creation.ZBufferBits = Parameters.ZBufferBits;
	creation.Fullscreen = false; // the window system owns full screen
	creation.Stencilbuffer = Parameters.Stencilbuffer;
	creation.Vsync = Parameters.Vsync;
	creation.AntiAlias = Parameters.AntiAlias;
	// The options are known by position alone, so whoever fills DriverOptions must keep to this
	// order.
	creation.HighPrecisionFPU = Parameters.DriverOptions[0];
	creation.Doublebuffer = Parameters.DriverOptions[1];
	creation.Stereobuffer = Parameters.DriverOptions[2];
	creation.WithAlphaChannel = Parameters.DriverOptions[3];
	creation.DriverMultithreaded = Parameters.DriverOptions[4];
	creation.EventReceiver = &IrrlichtLog;
	// The null type needs no window. The others do, so with handle 0 both OpenGL and the software
	// renderer fail here and the null driver is what remains to try.
	const platform::WindowHandle window = type == irr::video::EDT_NULL ? 0 : Window->getHandle();
	if (type != irr::video::EDT_NULL && window == 0)
		return nullptr;
	return WindowSystem->createVideoDevice(window, creation);
}

bool CApplication::createVideoDriver(int driverType)
{
	CLogger* logger = getLogger();
	irr::IrrlichtDevice* device = nullptr;
	switch (driverType) {
	case EDT_NULL_DRIVER:
		device = createDeviceOfType(irr::video::EDT_NULL);
		break;
	case EDT_DIRECT3D8_DRIVER:
	case EDT_DIRECT3D9_DRIVER:
		logger->log("Direct3D is not available on this platform; using OpenGL.", ELL_WARNING);
		[[fallthrough]];
	case EDT_OPENGL_DRIVER:
		device = createDeviceOfType(irr::video::EDT_OPENGL);
		if (!device) {
			logger->log("Could not create OpenGL driver.", ELL_ERROR);
			logger->log("Trying Burning's Video instead.", ELL_WARNING);
			device = createDeviceOfType(irr::video::EDT_BURNINGSVIDEO);
		}
		if (!device) {
			logger->log("Could not create Burning's Video driver.", ELL_ERROR);
			logger->log("Trying the null video driver instead.", ELL_WARNING);
			device = createDeviceOfType(irr::video::EDT_NULL);
		}
		break;
	// An unknown type gets no fallback; the method returns false and VideoDevice is left
	// untouched.
	default:
		logger->log("Unable to create video driver of unknown type.", ELL_ERROR);
		break;
	}
	if (!device)
		return false;
	VideoDevice = CSmartPointer<video::CVideoDevice>::adopt(new video::CVideoDevice(device, FileSystem.get()));
	// Gives up the creation reference, leaving the device to the video layer.
	device->drop();

	Window->place(Parameters.FullScreen, Parameters.Width, Parameters.Height);
	Window->setIcon();
	Window->markShown();
	// Posted last, so receivers find the new device through getVideoDevice() and the window
	// already placed.
	postEvent<CEventSystemDeviceVideoDriverCreated>(VideoDevice.get());
	return true;
}

// Type 0 is the silent driver and 1 is OpenAL with the silent driver as fallback. Other values
// leave AudioDriver null and return false.
bool CApplication::createAudioDriver(int driverType)
{
	IAudioDriver* driver = nullptr;
	if (driverType == 0)
		driver = createNullAudioDriver(FileSystem.get());
	else if (driverType == 1) {
		driver = createOpenALAudioDriver(FileSystem.get());
		// a machine without a sound card still runs, silently
		if (!driver) {
			getLogger()->log("Could not create OpenAL Audio Driver.", ELL_WARNING);
			driver = createNullAudioDriver(FileSystem.get());
		}
	}
	AudioDriver = CSmartPointer<IAudioDriver>::adopt(driver);
	if (!AudioDriver)
		return false;
	getLogger()->log(("Using audio: " + AudioDriver->getDescription()).c_str(), ELL_INFORMATION);
	postEvent<CEventSystemDeviceAudioDriverCreated>(AudioDriver.get());
	return true;
}

void CApplication::createContentProcessorsManager()
{
	ContentProcessorsManager = CSmartPointer<CContentProcessorsManager>::adopt(
		createEngineContentProcessors(VideoDevice.get(), AudioDriver.get(), FileSystem.get(), nullptr));
	// recreateDevice does not make this manager again; being a listener, it can be reached by the
	// driver events posted there.
	addEventListener(ContentProcessorsManager.get(), ELP_CONTENT_PROCESSORS);
}

CContentManager* CApplication::createContentManager()
{
	return new CContentManager(getVideoDriver(), FileSystem.get(), ContentProcessorsManager.get());
}

bool CApplication::recreateDevice(const SApplicationParameters& parameters)
{
	CSmartPointer<CApplication> self(this);
	if (CCursorControl* cursor = Window->getCursorControl())
		cursor->setFullscreen(parameters.FullScreen);
	// Sent while the old driver still exists, so receivers can release what they made with it.
	postEvent<CEventSystemDeviceVideoDriverDestroyed>();
	closeVideoDevice();
	const bool hadFullScreen = Parameters.FullScreen;
	// Worked out before Parameters is overwritten: going from a windowless null driver to a real
	// one is the case that needs a new window.
	const bool makeWindow = Window->getHandle() == 0 && Parameters.DriverType == EDT_NULL_DRIVER &&
		parameters.DriverType != EDT_NULL_DRIVER;

	Parameters = parameters;
	Parameters.WindowSystem = nullptr;
	Parameters.Clock = nullptr;
	// The current window is kept, whatever handle the new parameters carry. When there is none the
	// handle is 0, which leads createWindow to create one.
	Parameters.WindowHandle = Window->getHandle();
	applyDesktopResolution();
	if (hadFullScreen && !Parameters.FullScreen)
		Window->place(false, Parameters.Width, Parameters.Height);
	if (makeWindow)
		createWindow();
	// The old device is already closed, so a failure leaves the application without a video
	// driver.
	if (!createVideoDriver(Parameters.DriverType))
		return false;
	Window->raise();
	return true;
}

void CApplication::createWindow()
{
	if (Parameters.WindowHandle != 0) {
		int width = 0;
		int height = 0;
		// A -1 in either dimension takes both from the window: -1 by 600 on a 1280 by 720 client
		// area becomes 1280 by 720, not full screen. If the size cannot be read, the parameters
		// stay as they are.
		if ((Parameters.Width == -1 || Parameters.Height == -1) &&
			WindowSystem->getClientSize(Parameters.WindowHandle, width, height)) {
			Parameters.Width = width;
			Parameters.Height = height;
			Parameters.FullScreen = false;
		}
		Window->attach(Parameters.WindowHandle);
	} else if (Parameters.DriverType != EDT_NULL_DRIVER) {
		applyDesktopResolution();
		Window->create(Settings->getStringW("TitleCaption"));
	}
}

void CApplication::applyDesktopResolution()
{
	if (!Parameters.FullScreen || !Parameters.DesktopResolution)
		return;
	const platform::SDisplayMode desktop = WindowSystem->getDesktopMode();
	// A desktop size that is not positive is ignored and the requested size stays.
	if (desktop.Width > 0 && desktop.Height > 0) {
		Parameters.Width = desktop.Width;
		Parameters.Height = desktop.Height;
	}
}

// The result tells the caller whether the event was consumed; handleTerminationRequest uses it to
// decide whether to close.
bool CApplication::postWindowEvent(CEvent* event) { return onEvent(event) || dispatchEvent(ERM_SELF_THEN_DOWN, event); }

void CApplication::stopClock()
{
	if (!Clock->isStopped())
		Clock->stop();
}

platform::WindowHandle CApplication::getWindowHandle() const { return Window->getHandle(); }

CCursorControl* CApplication::getCursorControl() const { return Window->getCursorControl(); }

void CApplication::setWindowCaption(const std::wstring& text) { Window->setCaption(text); }

void CApplication::setResizable(bool resizable) { Window->setResizable(resizable); }

bool CApplication::isWindowActive() const { return Window->isActive(); }

bool CApplication::isWindowFocused() const { return Window->isFocused(); }

bool CApplication::isWindowMinimized() const { return Window->isMinimized(); }

bool CApplication::setGammaRamp(float red, float green, float blue, float brightness, float contrast)
{
	return Window->setGammaRamp(red, green, blue, brightness, contrast);
}

bool CApplication::getGammaRamp(float& red, float& green, float& blue, float& brightness, float& contrast) const
{
	return Window->getGammaRamp(red, green, blue, brightness, contrast);
}

// Answers from the stored parameters, not from the window's actual state.
bool CApplication::isFullscreen() const { return Parameters.FullScreen; }

CTimerManager* CApplication::createTimerManager() { return new CTimerManager(); }

SceneManager* CApplication::createSceneManager() { return new SceneManager(ContentId(), nullptr, nullptr); }

// The clock is null early in the constructor and late in the destructor; a call made then gets 0.
uint32_t CApplication::getRealTime() const { return Clock ? Clock->getRealTime() : 0; }

bool CApplication::openUrl(const std::wstring& text)
{
	if (platform::openWithShell(toUtf8(text)))
		return true;
	getLogger()->logWithSourceW(L"Unable to open URL", text.c_str(), ELL_WARNING);
	return false;
}

} // namespace korvix
