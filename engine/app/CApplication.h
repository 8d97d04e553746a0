#pragma once

#include "engine/core/CScopedEvent.h"
#include "engine/core/CSmartPointer.h"
#include "engine/platform/CVirtualClock.h"
#include "engine/core/IEventListener.h"
#include "engine/core/SystemEvents.h"
#include "engine/app/IApplicationWindowHost.h"
#include "engine/app/SApplicationParameters.h"
#include "engine/platform/IWindowSystem.h"
#include "engine/scene/ISceneHost.h"

#include <IEventReceiver.h>
#include <string>
#include <vector>

namespace korvix {

class CApplicationWindow;
class CContentManager;
class CContentProcessorsManager;
class CCursorControl;
class CTimerManager;
class SceneManager;
class CPropertyContainer;
class CSoundManager;
class CTextDictionary;
class IAudioDriver;
namespace io {
class IFileSystem;
}
namespace video {
class CVideoDevice;
}

// The engine's one process object: video and audio drivers, settings, clock,
// the registered listeners and the main loop; its window (CApplicationWindow)
// posts the events of window messages back through it.
class CApplication : public IEventListener, public ISceneHost, private IApplicationWindowHost
{
public:
	explicit CApplication(const SApplicationParameters& parameters);
	~CApplication() override;

	bool onEvent(CEvent* event) override;
	bool sendUp(int mode, CEvent* event) override;
	// Delivery to the registered listeners, in ascending priority.
	bool sendDown(int mode, CEvent* event) override;
	bool dispatchEvent(int mode, CEvent* event) { return sendDown(mode, event); }

	// The main loop; ends at the quit message. Without a window (the null
	// driver) it runs on the clock until closeDevice, or until SIGTERM or
	// SIGINT makes a close request that no listener consumes.
	virtual bool run();
	virtual void closeDevice();
	virtual void sleep(uint32_t milliseconds, bool pauseClock = false);
	virtual bool recreateDevice(const SApplicationParameters& parameters);
	// A new content manager over the video driver, the file system and the
	// content-processors manager; the caller owns it and registers it as a listener.
	virtual CContentManager* createContentManager();

	// A new scene manager (no content owner, the empty name, no parent); the
	// caller owns it, registers it as a listener and gives it a timer manager.
	virtual SceneManager* createSceneManager();
	// A new timer manager; the caller owns it and registers it as a listener.
	CTimerManager* createTimerManager() override;
	// Borrowed; null before a window exists.
	CCursorControl* getCursorControl() const override;

	virtual void setWindowCaption(const std::wstring& text);
	virtual void setResizable(bool resizable);
	virtual bool isWindowActive() const;
	virtual bool isWindowFocused() const;
	virtual bool isWindowMinimized() const;
	virtual bool isFullscreen() const;
	// Gamma per channel with a relative brightness and contrast (0 for none).
	virtual bool setGammaRamp(float red, float green, float blue, float brightness, float contrast);
	// Brightness and contrast are answered 0.
	virtual bool getGammaRamp(float& red, float& green, float& blue, float& brightness, float& contrast) const;
	virtual bool openUrl(const std::wstring& text);

	// The listener list holds a reference to each listener.
	bool addEventListener(IEventListener* listener, int priority) override;
	void removeEventListener(IEventListener* listener) override;
	// The registered listeners, additions waiting for the end of a delivery included.
	size_t getEventListenerCount() const { return Listeners.size() + PendingAdditions.size(); }

	// One pass of the main loop, for hosts that drive it themselves; run()
	// calls beginLoop() once and then passes until the quit message.
	void beginLoop();
	void runPass();
	bool isRunning() const { return Running; }

	// Borrowed pointers; null when absent.
	irr::video::IVideoDriver* getVideoDriver() const override;
	// The video layer over the current device; a new one with every device.
	video::CVideoDevice* getVideoDevice() const { return VideoDevice.get(); }
	IAudioDriver* getAudioDriver() const { return AudioDriver.get(); }
	io::IFileSystem* getFileSystem() const { return FileSystem.get(); }
	CPropertyContainer* getSettings() const { return Settings.get(); }
	CSoundManager* getSoundManager() const override { return SoundManager.get(); }
	CTextDictionary* getTextDictionary() const override { return TextDictionary.get(); }
	CContentProcessorsManager* getContentProcessorsManager() const { return ContentProcessorsManager.get(); }
	CVirtualClock* getTimer() const { return Clock.get(); }
	uint32_t getRealTime() const override;
	platform::IWindowSystem* getWindowSystem() const { return WindowSystem.get(); }
	platform::WindowHandle getWindowHandle() const;
	const std::vector<platform::SDisplayMode>& getVideoModeList() const { return VideoModes; }
	const SApplicationParameters& getParameters() const override { return Parameters; }

	void setUpdateStep(uint32_t milliseconds) { UpdateStep = milliseconds; }
	void setMinFrameTime(uint32_t milliseconds) { MinFrameTime = milliseconds; }
	uint32_t getUpdateStep() const { return UpdateStep; }
	uint32_t getMinFrameTime() const { return MinFrameTime; }

private:
	struct SListenerEntry
	{
		CSmartPointer<IEventListener> Listener;
		int Priority = 0;
	};

	// Forwards the Irrlicht device's log lines to the engine's logger.
	class CIrrlichtLogForwarder : public irr::IEventReceiver
	{
	public:
		bool OnEvent(const irr::SEvent& event) override;
	};

	// The window of the parameters (none for the null driver); a failure is logged.
	void createWindow();
	// In full screen at the desktop's resolution, the desktop's size.
	void applyDesktopResolution();
	bool createVideoDriver(int driverType);
	irr::IrrlichtDevice* createDeviceOfType(irr::video::E_DRIVER_TYPE type);
	bool createAudioDriver(int driverType);
	void createContentProcessorsManager();
	void closeVideoDevice();
	// The null driver without a window: nothing waits for window messages.
	bool isHeadless() const;
	void handleTerminationRequest();
	bool postWindowEvent(CEvent* event) override;
	void stopClock() override;
	// An event made from the arguments: to this object, then to the listeners.
	template <class TEvent, class... TArgs>
	void postEvent(TArgs&&... args)
	{
		CScopedEvent<TEvent> event(std::forward<TArgs>(args)...);
		if (!onEvent(event.get()))
			dispatchEvent(ERM_SELF_THEN_DOWN, event.get());
	}
	// The update and draw events of the main loop, sent again from frame to
	// frame while no receiver keeps them: nothing is allocated per frame.
	void postFlowUpdate(int elapsedMs);
	void postFlowDraw();
	void sortListeners();
	void applyPendingListenerChanges();
	void removeRegisteredListener(IEventListener* listener);
	bool isRegistered(IEventListener* listener) const;
	void logSystemVersion();
	void postAudioDriverCreated();

	SApplicationParameters Parameters;
	CSmartPointer<CEventSystemFlowUpdate> UpdateEvent;
	CSmartPointer<CEventSystemFlowDraw> DrawEvent;

	std::vector<SListenerEntry> Listeners;
	std::vector<SListenerEntry> PendingAdditions;
	std::vector<IEventListener*> PendingRemovals;
	unsigned DeliveryDepth = 0;
	bool Running = false;

	CSmartPointer<platform::IWindowSystem> WindowSystem;
	CSmartPointer<platform::ISystemClock> SystemClock;
	CSmartPointer<CVirtualClock> Clock;
	CSmartPointer<CPropertyContainer> Settings;
	CSmartPointer<io::IFileSystem> FileSystem;
	CSmartPointer<CSoundManager> SoundManager;
	CSmartPointer<CTextDictionary> TextDictionary;
	CSmartPointer<video::CVideoDevice> VideoDevice;
	CSmartPointer<IAudioDriver> AudioDriver;
	CSmartPointer<CContentProcessorsManager> ContentProcessorsManager;
	std::vector<platform::SDisplayMode> VideoModes;
	CIrrlichtLogForwarder IrrlichtLog;

	uint32_t MinFrameTime = 5;
	uint32_t UpdateStep = 15;
	uint32_t LastUpdateTime = 0;
	// after the window system, which it borrows
	CSmartPointer<CApplicationWindow> Window;
};

// The application of the process, made with the engine defaults on first use.
CApplication* getApplication();
// The application of the process when one exists; never makes one.
CApplication* findApplication();

// A new application; null when no video driver of a real type could be made.
// The caller owns the reference; the object is the one getApplication answers.
CApplication* createApplication(const SApplicationParameters& parameters);

} // namespace korvix
