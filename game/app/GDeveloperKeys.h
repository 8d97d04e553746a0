#pragma once

#include <string>

namespace korvix {
class CApplication;
class CContentManager;
class CEventSystemKeyDown;
} // namespace korvix

namespace quellbay {

class GGameApplication;

// The hidden developer mode's side of the application's key handling: the
// last typed characters against the word of the build, and, once the mode is
// on, Ctrl+Shift+S (a screenshot) and Ctrl+Shift+R (the shared configurations
// read again).
class GDeveloperKeys
{
public:
	static constexpr size_t WordLength = 8;

	// The word of the build (QUELLBAY_DEVELOPER_WORD).
	static const char* getBuildWord();

	// Lower-cases the character (0 for a key without one) onto typedKeys,
	// keeping the last WordLength; true, with typedKeys emptied, when they
	// spell the word.
	static bool appendTypedKey(std::string& typedKeys, wchar_t character, const std::string& word);

	// The whole handling of one key-down; the event is never consumed.
	static void onKeyDown(GGameApplication& game, std::string& typedKeys, const korvix::CEventSystemKeyDown& event);

	// The first "screenshotN.jpg" of the user data folder that is not on disk;
	// empty when there is no driver or it makes no picture.
	static std::string takeScreenshot(korvix::CApplication* application, korvix::CContentManager* content);
	static void reloadConfigurations(GGameApplication& game);
};

} // namespace quellbay
