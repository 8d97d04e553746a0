#pragma once

#include <cstdint>

namespace korvix::platform {

struct SVirtualKey
{
	// Win32 virtual-key code; 0 for a key without one.
	int KeyCode = 0;
	// The character of keys that bring no text event of their own
	// (Backspace, Tab, Enter, Esc); 0 for the others.
	wchar_t Character = 0;
	// Alt without Control, or F10: a system key, left to the system.
	bool System = false;
};

// The virtual key of an SDL key press: SDL keycode, SDL scancode and SDL
// modifier bits of the event. Letters and digits follow the keyboard layout
// (the keycode); punctuation keys and keys the layout gives no Latin letter
// follow their place on the keyboard (the scancode).
SVirtualKey translateSdlKey(int32_t keycode, int scancode, uint16_t modifiers);

struct SSdlKey
{
	int32_t Keycode = 0;
	int Scancode = 0;
};

// The SDL key of a virtual-key code on a US layout, the one translateSdlKey
// answers that code for; false for a code without one.
bool findSdlKey(int keyCode, SSdlKey& key);

} // namespace korvix::platform
