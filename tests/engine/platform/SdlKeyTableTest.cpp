/*
 * Checks the translation between SDL keys and virtual-key codes in both directions. The first test
 * feeds key, scancode and modifiers through translateSdlKey and compares the code, the character
 * and the system flag with a table. The second starts from a virtual-key code, asks findSdlKey for
 * an SDL key and requires the translation to lead back to the same code.
 */
#include "engine/core/VirtualKeyCodes.h"
#include "engine/platform/SdlKeyTable.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace korvix::platform {
namespace {

// One key press as SDL reports it, followed by the expected translation. Name only labels a
// failing row.
struct SKeyCase
{
	const char* Name;
	// Depends on the keyboard layout, while the scancode below names the physical key. Rows where
	// the two disagree show which one decides.
	int32_t Keycode;
	SDL_Scancode Scancode;
	uint16_t Modifiers;
	int KeyCode;
	wchar_t Character;
	// True for F10, for Alt itself and for a key pressed with Alt but without Control.
	bool System;
};

TEST(SdlKeyTableTest, SdlKeysBecomeVirtualKeys)
{
	// Character is filled for Escape, Tab, Enter and Backspace; letters, digits and Space leave it
	// 0. Keypad keys depend on Num Lock: keypad 1 gives 97 with it and 35, the code of End,
	// without it. Where the layout's key has no code of its own, the scancode decides: 0x444 on
	// the A key gives 'A', and 0xE4 on the apostrophe key gives 222. A key that neither resolves
	// gives code 0.
	const SKeyCase cases[] = {
		{"a", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 'A', 0, false},
		{"Shift+a: the letter's code, the text comes apart", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, 'A', 0, false},
		{"z", SDLK_z, SDL_SCANCODE_Z, KMOD_NONE, 'Z', 0, false},
		{"0", SDLK_0, SDL_SCANCODE_0, KMOD_NONE, '0', 0, false},
		{"9", SDLK_9, SDL_SCANCODE_9, KMOD_NONE, '9', 0, false},
		{"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, 27, 27, false},
		{"Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, 9, L'\t', false},
		{"Shift+Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_RSHIFT, 9, L'\t', false},
		{"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, 13, L'\r', false},
		{"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, 13, L'\r', false},
		{"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, 8, L'\b', false},
		{"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, 32, 0, false},
		{"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, 46, 0, false},
		{"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, 45, 0, false},
		{"Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, 36, 0, false},
		{"End", SDLK_END, SDL_SCANCODE_END, KMOD_NONE, 35, 0, false},
		{"Page Up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, 33, 0, false},
		{"Page Down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, 34, 0, false},
		{"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, 37, 0, false},
		{"Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, 38, 0, false},
		{"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, 39, 0, false},
		{"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, 40, 0, false},
		{"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, 112, 0, false},
		{"F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, 123, 0, false},
		{"F10 is a system key", SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, 121, 0, true},
		{"left Shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 16, 0, false},
		{"right Control", SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL, 17, 0, false},
		{"Alt", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, 18, 0, true},
		{"Alt+A", SDLK_a, SDL_SCANCODE_A, KMOD_LALT, 'A', 0, true},
		{"Control+Alt+A is no system key", SDLK_a, SDL_SCANCODE_A, KMOD_LALT | KMOD_LCTRL, 'A', 0, false},
		{"keypad 1 with Num Lock", SDLK_KP_1, SDL_SCANCODE_KP_1, KMOD_NUM, 97, 0, false},
		{"keypad 0 with Num Lock", SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NUM, 96, 0, false},
		{"keypad 1 without Num Lock", SDLK_KP_1, SDL_SCANCODE_KP_1, KMOD_NONE, 35, 0, false},
		{"keypad 8 without Num Lock", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, 38, 0, false},
		{"keypad point without Num Lock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, 46, 0, false},
		{"keypad point with Num Lock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, 110, 0, false},
		{"keypad plus", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NUM, 107, 0, false},
		{"semicolon", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KMOD_NONE, 186, 0, false},
		{"minus", SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_NONE, 189, 0, false},
		{"German umlaut key", 0xE4, SDL_SCANCODE_APOSTROPHE, KMOD_NONE, 222, 0, false},
		{"Cyrillic letter on the A key", 0x444, SDL_SCANCODE_A, KMOD_NONE, 'A', 0, false},
		{"French digit key", 0xE9, SDL_SCANCODE_2, KMOD_NONE, '2', 0, false},
		{"key without a virtual key", SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, KMOD_NONE, 0, 0, false},
	};
	for (const SKeyCase& row : cases) {
		SCOPED_TRACE(row.Name);
		const SVirtualKey key = translateSdlKey(row.Keycode, row.Scancode, row.Modifiers);
		EXPECT_EQ(key.KeyCode, row.KeyCode);
		EXPECT_EQ(key.Character, row.Character);
		EXPECT_EQ(key.System, row.System);
	}
}

} // namespace
} // namespace korvix::platform

namespace korvix::platform {
namespace {

// A key that the platform delivers for a virtual-key code comes back as that
// code through the table that reads the desktop's keys.
TEST(SdlKeyTableTest, TheSdlKeyOfAVirtualKeyTranslatesBack)
{
	// A keypad digit would not fit this list as it stands: the loop translates without Num Lock,
	// and keypad 1 then reads as 35 instead of 97.
	const int codes[] = {'A', 'N', 'Z', '0', '7', '9', VK_RETURN, VK_ESCAPE, VK_BACK, VK_TAB, VK_SPACE, VK_LEFT,
		VK_DOWN, VK_F1, VK_F10, VK_F13, VK_DELETE, VK_SHIFT, VK_OEM_MINUS, VK_OEM_PERIOD, VK_OEM_102};
	for (int code : codes) {
		SCOPED_TRACE(code);
		SSdlKey key;
		ASSERT_TRUE(findSdlKey(code, key));
		EXPECT_NE(key.Scancode, SDL_SCANCODE_UNKNOWN);
		// The scancode is passed along as well, since the translation may fall back on it.
		EXPECT_EQ(translateSdlKey(key.Keycode, key.Scancode, KMOD_NONE).KeyCode, code);
	}
	SSdlKey key;
	// Codes without an SDL key are reported through the return value, so a caller must check it
	// before using the key.
	EXPECT_FALSE(findSdlKey(0, key));
	EXPECT_FALSE(findSdlKey(0xFE, key));
}

} // namespace
} // namespace korvix::platform
