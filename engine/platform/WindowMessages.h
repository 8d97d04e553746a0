#pragma once

#include <cstdint>

namespace korvix::platform {

// Window handle of the platform layer; 0 means none.
using WindowHandle = uintptr_t;

// The messages of the window procedure, with the numbers and parameter
// packing that the engine's handler expects.
enum EWindowMessage : uint32_t
{
	WM_NULL = 0x0000,
	WM_DESTROY = 0x0002,
	WM_SIZE = 0x0005,
	WM_ACTIVATE = 0x0006,
	WM_PAINT = 0x000F,
	WM_CLOSE = 0x0010,
	WM_QUIT = 0x0012,
	WM_ERASEBKGND = 0x0014,
	WM_ACTIVATEAPP = 0x001C,
	WM_NCHITTEST = 0x0084,
	WM_KEYDOWN = 0x0100,
	WM_KEYUP = 0x0101,
	// keys pressed with Alt (and F10): left to the system
	WM_SYSKEYDOWN = 0x0104,
	WM_SYSKEYUP = 0x0105,
	WM_SYSCOMMAND = 0x0112,
	WM_MOUSEMOVE = 0x0200,
	WM_LBUTTONDOWN = 0x0201,
	WM_LBUTTONUP = 0x0202,
	WM_RBUTTONDOWN = 0x0204,
	WM_RBUTTONUP = 0x0205,
	WM_MBUTTONDOWN = 0x0207,
	WM_MBUTTONUP = 0x0208,
	WM_MOUSEWHEEL = 0x020A
};

// WM_SYSCOMMAND commands (wParam with its low four bits cleared).
enum ESystemCommand : uint32_t
{
	SC_SIZE = 0xF000,
	SC_MOVE = 0xF010,
	SC_MINIMIZE = 0xF020,
	SC_MAXIMIZE = 0xF030,
	SC_CLOSE = 0xF060,
	SC_KEYMENU = 0xF100,
	SC_RESTORE = 0xF120,
	SC_SCREENSAVE = 0xF140,
	SC_MONITORPOWER = 0xF170
};

// WM_SIZE kinds.
enum ESizeKind : uint32_t
{
	SIZE_RESTORED = 0,
	SIZE_MINIMIZED = 1,
	SIZE_MAXIMIZED = 2,
	SIZE_MAXSHOW = 3,
	SIZE_MAXHIDE = 4
};

// WM_NCHITTEST answer for the client area.
constexpr int64_t HTCLIENT = 1;

// Wheel units of one notch in WM_MOUSEWHEEL's high word.
constexpr int WHEEL_DELTA = 120;

// WM_ACTIVATE low word.
enum EActivation : uint32_t
{
	WA_INACTIVE = 0,
	WA_ACTIVE = 1,
	WA_CLICKACTIVE = 2
};

struct SWindowMessage
{
	WindowHandle Window = 0;
	uint32_t Message = WM_NULL;
	uint64_t WParam = 0;
	int64_t LParam = 0;
	// WM_KEYDOWN and WM_KEYUP: the character the key produced (0 for none)
	// and the modifier states at that key press.
	wchar_t Character = 0;
	bool Shift = false;
	bool Control = false;
};

inline int64_t makePointParam(int x, int y)
{
	return static_cast<int64_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
		static_cast<uint16_t>(x));
}
// WM_MOUSEWHEEL's wParam: the signed wheel amount in its high word.
inline uint64_t makeWheelParam(int wheelUnits)
{
	return static_cast<uint64_t>(static_cast<uint16_t>(static_cast<int16_t>(wheelUnits))) << 16;
}
inline int getParamX(int64_t lParam) { return static_cast<int16_t>(lParam & 0xFFFF); }
inline int getParamY(int64_t lParam) { return static_cast<int16_t>((lParam >> 16) & 0xFFFF); }
inline uint32_t lowWord(uint64_t value) { return static_cast<uint32_t>(value & 0xFFFF); }
inline uint32_t highWord(uint64_t value) { return static_cast<uint32_t>((value >> 16) & 0xFFFF); }

} // namespace korvix::platform
