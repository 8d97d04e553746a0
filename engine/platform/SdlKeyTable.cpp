/*
 * Translates between SDL keys and Windows virtual key codes in both directions, using shared
 * tables. translateSdlKey lets keyOf find the code, then works out the system-key flag from the
 * modifiers. findSdlKey goes the other way and fills in a keycode and a scancode, reading both
 * from tables laid out for a US keyboard so that it works without SDL's video subsystem.
 */
#include "engine/platform/SdlKeyTable.h"

#include "engine/core/VirtualKeyCodes.h"

#include <SDL.h>

namespace korvix::platform {

namespace {

// The columns change with the table: Sdl is a keycode in KeycodeRows and a scancode in the other
// two, and KeyCode is a virtual key except in PunctuationKeycodes, where it is an SDL keycode.
struct SKeyRow
{
	int32_t Sdl;
	int KeyCode;
	wchar_t Character;
};

// Row order matters where two keys share a virtual key: findSdlKey takes the first, so VK_RETURN
// gives the main Return key and VK_SHIFT the left Shift.
const SKeyRow KeycodeRows[] = {
	{SDLK_BACKSPACE, VK_BACK, L'\b'},
	{SDLK_TAB, VK_TAB, L'\t'},
	{SDLK_RETURN, VK_RETURN, L'\r'},
	{SDLK_KP_ENTER, VK_RETURN, L'\r'},
	{SDLK_ESCAPE, VK_ESCAPE, 27},
	{SDLK_SPACE, VK_SPACE, 0},
	{SDLK_CLEAR, VK_CLEAR, 0},
	{SDLK_PAUSE, VK_PAUSE, 0},
	{SDLK_CAPSLOCK, VK_CAPITAL, 0},
	{SDLK_PAGEUP, VK_PRIOR, 0},
	{SDLK_PAGEDOWN, VK_NEXT, 0},
	{SDLK_END, VK_END, 0},
	{SDLK_HOME, VK_HOME, 0},
	{SDLK_LEFT, VK_LEFT, 0},
	{SDLK_UP, VK_UP, 0},
	{SDLK_RIGHT, VK_RIGHT, 0},
	{SDLK_DOWN, VK_DOWN, 0},
	{SDLK_PRINTSCREEN, VK_SNAPSHOT, 0},
	{SDLK_INSERT, VK_INSERT, 0},
	{SDLK_DELETE, VK_DELETE, 0},
	{SDLK_LSHIFT, VK_SHIFT, 0},
	{SDLK_RSHIFT, VK_SHIFT, 0},
	{SDLK_LCTRL, VK_CONTROL, 0},
	{SDLK_RCTRL, VK_CONTROL, 0},
	{SDLK_LALT, VK_MENU, 0},
	{SDLK_RALT, VK_MENU, 0},
	{SDLK_LGUI, VK_LWIN, 0},
	{SDLK_RGUI, VK_RWIN, 0},
	{SDLK_APPLICATION, VK_APPS, 0},
	{SDLK_NUMLOCKCLEAR, VK_NUMLOCK, 0},
	{SDLK_SCROLLLOCK, VK_SCROLL, 0},
	{SDLK_KP_MULTIPLY, VK_MULTIPLY, 0},
	{SDLK_KP_PLUS, VK_ADD, 0},
	{SDLK_KP_MINUS, VK_SUBTRACT, 0},
	{SDLK_KP_DIVIDE, VK_DIVIDE, 0},
};

// Punctuation keys by their place (US names).
const SKeyRow ScancodeRows[] = {
	{SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0},
	{SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0},
	{SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0},
	{SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0},
	{SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0},
	{SDL_SCANCODE_SLASH, VK_OEM_2, 0},
	{SDL_SCANCODE_GRAVE, VK_OEM_3, 0},
	{SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0},
	{SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0},
	{SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0},
	{SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0},
	{SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0},
};

// Keypad 1-9, 0 and the decimal point without Num Lock: the navigation keys.
const int KeypadNavigation[] = {VK_END, VK_DOWN, VK_NEXT, VK_LEFT, VK_CLEAR, VK_RIGHT, VK_HOME, VK_UP, VK_PRIOR,
	VK_INSERT};

template <size_t N>
const SKeyRow* findRow(const SKeyRow (&rows)[N], int32_t value)
{
	for (const SKeyRow& row : rows) {
		if (row.Sdl == value)
			return &row;
	}
	return nullptr;
}

// Tries the typed character first, so letters follow the user's layout, then the keypad, the named
// keys and the punctuation places, and last the US place of the key. When nothing matches, the key
// keeps its defaults.
SVirtualKey keyOf(int32_t keycode, int scancode, uint16_t modifiers)
{
	SVirtualKey key;
	if (keycode >= SDLK_a && keycode <= SDLK_z) {
		key.KeyCode = 'A' + (keycode - SDLK_a);
		return key;
	}
	if (keycode >= SDLK_0 && keycode <= SDLK_9) {
		key.KeyCode = '0' + (keycode - SDLK_0);
		return key;
	}
	if (keycode >= SDLK_F1 && keycode <= SDLK_F12) {
		key.KeyCode = VK_F1 + (keycode - SDLK_F1);
		return key;
	}
	if (keycode >= SDLK_F13 && keycode <= SDLK_F24) {
		key.KeyCode = VK_F13 + (keycode - SDLK_F13);
		return key;
	}
	if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) {
		// SDL orders the keypad 1 to 9, then 0. Index 2 is keypad 3, giving VK_NUMPAD0 + 3 or
		// VK_NEXT; index 9 is keypad 0, giving VK_NUMPAD0 or VK_INSERT.
		const int index = scancode - SDL_SCANCODE_KP_1;
		if ((modifiers & KMOD_NUM) == 0)
			key.KeyCode = KeypadNavigation[index];
		else
			key.KeyCode = VK_NUMPAD0 + (index == 9 ? 0 : index + 1);
		return key;
	}
	if (scancode == SDL_SCANCODE_KP_PERIOD) {
		key.KeyCode = (modifiers & KMOD_NUM) != 0 ? VK_DECIMAL : VK_DELETE;
		return key;
	}
	if (const SKeyRow* row = findRow(KeycodeRows, keycode)) {
		key.KeyCode = row->KeyCode;
		key.Character = row->Character;
		return key;
	}
	if (const SKeyRow* row = findRow(ScancodeRows, scancode)) {
		key.KeyCode = row->KeyCode;
		return key;
	}
	// a layout whose letter or digit keys bring other characters
	if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
		// On a French layout the key at the place of 1 brings "&", which no earlier step matches,
		// so it becomes '1' here.
		key.KeyCode = 'A' + (scancode - SDL_SCANCODE_A);
	} else if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
		// The scancode of 0 comes after that of 9, while the character '0' comes before '1', so it
		// is handled apart.
		key.KeyCode = scancode == SDL_SCANCODE_0 ? '0' : '1' + (scancode - SDL_SCANCODE_1);
	}
	return key;
}

} // namespace

namespace {

// The place of a key on a US keyboard: SDL's own keymap is known only once its
// video subsystem runs.
int scancodeOfKeycode(int32_t keycode)
{
	// Keys without a character have their scancode with this bit set as keycode, so clearing the
	// bit gives the scancode back.
	if (keycode & SDLK_SCANCODE_MASK)
		return keycode & ~SDLK_SCANCODE_MASK;
	if (keycode >= SDLK_a && keycode <= SDLK_z)
		return SDL_SCANCODE_A + (keycode - SDLK_a);
	// Starts at 1, because 0 has its scancode after 9 and gets its own case below.
	if (keycode >= SDLK_1 && keycode <= SDLK_9)
		return SDL_SCANCODE_1 + (keycode - SDLK_1);
	switch (keycode) {
	case SDLK_0:
		return SDL_SCANCODE_0;
	case SDLK_BACKSPACE:
		return SDL_SCANCODE_BACKSPACE;
	case SDLK_TAB:
		return SDL_SCANCODE_TAB;
	case SDLK_RETURN:
		return SDL_SCANCODE_RETURN;
	case SDLK_ESCAPE:
		return SDL_SCANCODE_ESCAPE;
	case SDLK_SPACE:
		return SDL_SCANCODE_SPACE;
	case SDLK_DELETE:
		return SDL_SCANCODE_DELETE;
	default:
		return SDL_SCANCODE_UNKNOWN;
	}
}

// The characters of the punctuation keys on a US keyboard.
const SKeyRow PunctuationKeycodes[] = {
	{SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0},
	{SDL_SCANCODE_EQUALS, SDLK_EQUALS, 0},
	{SDL_SCANCODE_COMMA, SDLK_COMMA, 0},
	{SDL_SCANCODE_MINUS, SDLK_MINUS, 0},
	{SDL_SCANCODE_PERIOD, SDLK_PERIOD, 0},
	{SDL_SCANCODE_SLASH, SDLK_SLASH, 0},
	{SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 0},
	{SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 0},
	{SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, 0},
	{SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 0},
	{SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 0},
	{SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, 0},
};

} // namespace

bool findSdlKey(int keyCode, SSdlKey& key)
{
	int32_t keycode = 0;
	if (keyCode >= 'A' && keyCode <= 'Z')
		keycode = SDLK_a + (keyCode - 'A');
	else if (keyCode >= '0' && keyCode <= '9')
		keycode = SDLK_0 + (keyCode - '0');
	else if (keyCode >= VK_F1 && keyCode < VK_F13)
		keycode = SDLK_F1 + (keyCode - VK_F1);
	else if (keyCode >= VK_F13 && keyCode < VK_F13 + 12)
		keycode = SDLK_F13 + (keyCode - VK_F13);
	for (const SKeyRow& row : KeycodeRows) {
		// The test for 0 keeps a code found by the ranges above and makes the first matching row
		// win.
		if (keycode == 0 && row.KeyCode == keyCode)
			keycode = row.Sdl;
	}
	if (keycode != 0) {
		key.Keycode = keycode;
		key.Scancode = scancodeOfKeycode(keycode);
		return true;
	}
	for (const SKeyRow& row : ScancodeRows) {
		if (row.KeyCode == keyCode) {
			key.Scancode = row.Sdl;
			// The result is used without a null test, so each scancode in ScancodeRows needs a row
			// in PunctuationKeycodes: add to both together.
			key.Keycode = findRow(PunctuationKeycodes, row.Sdl)->KeyCode;
			return true;
		}
	}
	// Keypad digits end here, for instance, as no range or row holds their codes; key is left
	// untouched.
	return false;
}

SVirtualKey translateSdlKey(int32_t keycode, int scancode, uint16_t modifiers)
{
	SVirtualKey key = keyOf(keycode, scancode, modifiers);
	// The Alt key itself counts as Alt whatever the modifiers say.
	const bool alt = (modifiers & KMOD_ALT) != 0 || key.KeyCode == VK_MENU;
	// Alt+F4 is a system key and so is F10 with any modifiers, but Ctrl+Alt+Delete is not, since
	// Ctrl cancels the effect of Alt.
	key.System = key.KeyCode == VK_F10 || (alt && (modifiers & KMOD_CTRL) == 0);
	return key;
}

} // namespace korvix::platform
