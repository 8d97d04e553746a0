#pragma once

#include "engine/core/CEventOf.h"
#include "engine/core/CHeldPointer.h"
#include "engine/core/CSmartPointer.h"

#include <IVideoDriver.h>
#include <cstddef>

namespace korvix {

class IAudioDriver;
namespace video {
class CVideoDevice;
}

// The destruction of the audio driver: no event class of the engine has this
// id and nothing in the engine posts it, yet the handlers of the device events
// answer it (for a class that brings it).
constexpr int EVENT_ID_AUDIO_DRIVER_DESTROYED = 11;

// Device events: a video or audio driver made or gone.
class CEventSystemDevice : public CEventOf<1, CEvent>
{
public:
	CEventSystemDevice() { Category = EEC_DEVICE; }
};

KORVIX_EVENT(CEventSystemDeviceVideoDriverDestroyed, 9, CEventSystemDevice)

class CEventSystemDeviceVideoDriverCreated : public CEventOf<10, CEventSystemDevice>
{
public:
	explicit CEventSystemDeviceVideoDriverCreated(video::CVideoDevice* device);
	~CEventSystemDeviceVideoDriverCreated() override;
	video::CVideoDevice* getVideoDevice() const { return Device; }
	irr::video::IVideoDriver* getVideoDriver() const;

private:
	video::CVideoDevice* Device;
};

class CEventSystemDeviceAudioDriverCreated : public CEventOf<12, CEventSystemDevice>
{
public:
	// The driver is held while the event lives; TDriver is complete where the
	// event is made, so that this module needs no more than its name.
	template <class TDriver>
	explicit CEventSystemDeviceAudioDriverCreated(TDriver* driver) : Driver(driver)
	{
	}
	explicit CEventSystemDeviceAudioDriverCreated(std::nullptr_t = nullptr) {}
	IAudioDriver* getAudioDriver() const { return Driver.get(); }

private:
	CHeldPointer<IAudioDriver> Driver;
};

// Application flow: update, draw, focus, activation, close, destroy.
class CEventSystemFlow : public CEventOf<2, CEvent>
{
public:
	CEventSystemFlow() { Category = EEC_FLOW; }
};

class CEventSystemFlowUpdate : public CEventOf<14, CEventSystemFlow>
{
public:
	explicit CEventSystemFlowUpdate(int elapsedMs) : ElapsedMs(elapsedMs) {}
	int getElapsedMs() const { return ElapsedMs; }
	// For the sender that sends the event again: never while a receiver keeps it.
	void setElapsedMs(int elapsedMs) { ElapsedMs = elapsedMs; }

private:
	int ElapsedMs;
};

KORVIX_EVENT(CEventSystemFlowDraw, 15, CEventSystemFlow)

class CEventSystemFlowFocus : public CEventOf<17, CEventSystemFlow>
{
public:
	explicit CEventSystemFlowFocus(bool focused) : Focused(focused) {}
	bool isFocused() const { return Focused; }

private:
	bool Focused;
};

class CEventSystemFlowActivate : public CEventOf<18, CEventSystemFlow>
{
public:
	explicit CEventSystemFlowActivate(int active) : Active(active) {}
	int getActive() const { return Active; }

private:
	int Active;
};

KORVIX_EVENT(CEventSystemFlowCloseRequest, 19, CEventSystemFlow)
KORVIX_EVENT(CEventSystemFlowDestroy, 20, CEventSystemFlow)

// Input. The family root sets no category; keys and mouse set their own.
KORVIX_EVENT(CEventSystemInput, 3, CEvent)

class CEventSystemKey : public CEventOf<4, CEventSystemInput>
{
public:
	CEventSystemKey(wchar_t character, int keyCode, bool shift, bool control)
		: Character(character), KeyCode(keyCode), Shift(shift), Control(control)
	{
		Category = EEC_KEYBOARD;
	}
	wchar_t getCharacter() const { return Character; }
	int getKeyCode() const { return KeyCode; }
	bool isShiftDown() const { return Shift; }
	bool isControlDown() const { return Control; }

private:
	wchar_t Character;
	int KeyCode;
	bool Shift;
	bool Control;
};

KORVIX_EVENT(CEventSystemKeyDown, 32, CEventSystemKey)
KORVIX_EVENT(CEventSystemKeyUp, 33, CEventSystemKey)

class CEventSystemMouse : public CEventOf<5, CEventSystemInput>
{
public:
	CEventSystemMouse(int x, int y) : X(x), Y(y) { Category = EEC_MOUSE; }
	int getX() const { return X; }
	int getY() const { return Y; }

private:
	int X;
	int Y;
};

KORVIX_EVENT(CEventSystemMouseMove, 21, CEventSystemMouse)
KORVIX_EVENT(CEventSystemMouseLeftDown, 22, CEventSystemMouse)
KORVIX_EVENT(CEventSystemMouseRightDown, 23, CEventSystemMouse)
KORVIX_EVENT(CEventSystemMouseMiddleDown, 24, CEventSystemMouse)
KORVIX_EVENT(CEventSystemMouseLeftUp, 25, CEventSystemMouse)
KORVIX_EVENT(CEventSystemMouseRightUp, 26, CEventSystemMouse)
KORVIX_EVENT(CEventSystemMouseMiddleUp, 27, CEventSystemMouse)

class CEventSystemMouseWheel : public CEventOf<31, CEventSystemMouse>
{
public:
	// delta in notches: +1.0 per notch away from the user.
	CEventSystemMouseWheel(int x, int y, float delta) : CEventOf(x, y), Delta(delta) {}
	float getDelta() const { return Delta; }

private:
	float Delta;
};

} // namespace korvix
