#pragma once

#include "engine/core/CEvent.h"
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
class CEventSystemDevice : public CEvent
{
	KORVIX_EVENT_TYPE(CEventSystemDevice, 1, CEvent)
public:
	CEventSystemDevice() { Category = EEC_DEVICE; }
};

class CEventSystemDeviceVideoDriverDestroyed : public CEventSystemDevice
{
	KORVIX_EVENT_TYPE(CEventSystemDeviceVideoDriverDestroyed, 9, CEventSystemDevice)
};

class CEventSystemDeviceVideoDriverCreated : public CEventSystemDevice
{
	KORVIX_EVENT_TYPE(CEventSystemDeviceVideoDriverCreated, 10, CEventSystemDevice)
public:
	explicit CEventSystemDeviceVideoDriverCreated(video::CVideoDevice* device);
	~CEventSystemDeviceVideoDriverCreated() override;
	video::CVideoDevice* getVideoDevice() const { return Device; }
	irr::video::IVideoDriver* getVideoDriver() const;

private:
	video::CVideoDevice* Device;
};

class CEventSystemDeviceAudioDriverCreated : public CEventSystemDevice
{
	KORVIX_EVENT_TYPE(CEventSystemDeviceAudioDriverCreated, 12, CEventSystemDevice)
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
class CEventSystemFlow : public CEvent
{
	KORVIX_EVENT_TYPE(CEventSystemFlow, 2, CEvent)
public:
	CEventSystemFlow() { Category = EEC_FLOW; }
};

class CEventSystemFlowUpdate : public CEventSystemFlow
{
	KORVIX_EVENT_TYPE(CEventSystemFlowUpdate, 14, CEventSystemFlow)
public:
	explicit CEventSystemFlowUpdate(int elapsedMs) : ElapsedMs(elapsedMs) {}
	int getElapsedMs() const { return ElapsedMs; }
	// For the sender that sends the event again: never while a receiver keeps it.
	void setElapsedMs(int elapsedMs) { ElapsedMs = elapsedMs; }

private:
	int ElapsedMs;
};

class CEventSystemFlowDraw : public CEventSystemFlow
{
	KORVIX_EVENT_TYPE(CEventSystemFlowDraw, 15, CEventSystemFlow)
};

class CEventSystemFlowFocus : public CEventSystemFlow
{
	KORVIX_EVENT_TYPE(CEventSystemFlowFocus, 17, CEventSystemFlow)
public:
	explicit CEventSystemFlowFocus(bool focused) : Focused(focused) {}
	bool isFocused() const { return Focused; }

private:
	bool Focused;
};

class CEventSystemFlowActivate : public CEventSystemFlow
{
	KORVIX_EVENT_TYPE(CEventSystemFlowActivate, 18, CEventSystemFlow)
public:
	explicit CEventSystemFlowActivate(int active) : Active(active) {}
	int getActive() const { return Active; }

private:
	int Active;
};

class CEventSystemFlowCloseRequest : public CEventSystemFlow
{
	KORVIX_EVENT_TYPE(CEventSystemFlowCloseRequest, 19, CEventSystemFlow)
};

class CEventSystemFlowDestroy : public CEventSystemFlow
{
	KORVIX_EVENT_TYPE(CEventSystemFlowDestroy, 20, CEventSystemFlow)
};

// Input. The family root sets no category; keys and mouse set their own.
class CEventSystemInput : public CEvent
{
	KORVIX_EVENT_TYPE(CEventSystemInput, 3, CEvent)
};

class CEventSystemKey : public CEventSystemInput
{
	KORVIX_EVENT_TYPE(CEventSystemKey, 4, CEventSystemInput)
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

class CEventSystemKeyDown : public CEventSystemKey
{
	KORVIX_EVENT_TYPE(CEventSystemKeyDown, 32, CEventSystemKey)
public:
	using CEventSystemKey::CEventSystemKey;
};

class CEventSystemKeyUp : public CEventSystemKey
{
	KORVIX_EVENT_TYPE(CEventSystemKeyUp, 33, CEventSystemKey)
public:
	using CEventSystemKey::CEventSystemKey;
};

class CEventSystemMouse : public CEventSystemInput
{
	KORVIX_EVENT_TYPE(CEventSystemMouse, 5, CEventSystemInput)
public:
	CEventSystemMouse(int x, int y) : X(x), Y(y) { Category = EEC_MOUSE; }
	int getX() const { return X; }
	int getY() const { return Y; }

private:
	int X;
	int Y;
};

#define KORVIX_MOUSE_EVENT(ClassName, Id)                 \
	class ClassName : public CEventSystemMouse            \
	{                                                     \
		KORVIX_EVENT_TYPE(ClassName, Id, CEventSystemMouse) \
	public:                                               \
		using CEventSystemMouse::CEventSystemMouse;       \
	};

KORVIX_MOUSE_EVENT(CEventSystemMouseMove, 21)
KORVIX_MOUSE_EVENT(CEventSystemMouseLeftDown, 22)
KORVIX_MOUSE_EVENT(CEventSystemMouseRightDown, 23)
KORVIX_MOUSE_EVENT(CEventSystemMouseMiddleDown, 24)
KORVIX_MOUSE_EVENT(CEventSystemMouseLeftUp, 25)
KORVIX_MOUSE_EVENT(CEventSystemMouseRightUp, 26)
KORVIX_MOUSE_EVENT(CEventSystemMouseMiddleUp, 27)

#undef KORVIX_MOUSE_EVENT

class CEventSystemMouseWheel : public CEventSystemMouse
{
	KORVIX_EVENT_TYPE(CEventSystemMouseWheel, 31, CEventSystemMouse)
public:
	// delta in notches: +1.0 per notch away from the user.
	CEventSystemMouseWheel(int x, int y, float delta) : CEventSystemMouse(x, y), Delta(delta) {}
	float getDelta() const { return Delta; }

private:
	float Delta;
};

} // namespace korvix
