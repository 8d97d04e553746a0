/*
 * Handles typed keys for the developer mode: a sliding window of recent characters is compared
 * with a fixed word, and a match sets the global flag. Once it is set, two key combinations save a
 * screenshot or load the shared configurations again. The caller owns the window and passes it in
 * for each key, so the word builds up across events.
 */
#include "game/app/GDeveloperKeys.h"

#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/content/ImageContent.h"
#include "engine/core/CLogger.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/SystemEvents.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "game/app/GDeveloperMode.h"
#include "game/app/GGameApplication.h"
#include "game/app/GameBuildSettings.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GComicsConfiguration.h"
#include "game/level/GLevelScores.h"
#include "game/level/GUpgradesConfiguration.h"

#include <IImage.h>
#include <IVideoDriver.h>
#include <cctype>
#include <filesystem>

namespace quellbay {

using namespace korvix;

namespace {

// Loads into the object that is already there, so pointers to it stay valid. When the file does
// not open, the configuration keeps what it had.
template <class TConfiguration>
void reload(io::IFileSystem* files, TConfiguration* configuration, const char* path)
{
	auto reader = CSmartPointer<io::IXMLReader>::adopt(files ? files->createXMLReader(path) : nullptr);
	if (!reader || !configuration) {
		getLogger()->logWithSource("Configuration not reloaded", path, ELL_INFORMATION);
		return;
	}
	configuration->load(reader.get());
}

} // namespace

const char* GDeveloperKeys::getBuildWord() { return QUELLBAY_DEVELOPER_WORD_TEXT; }

bool GDeveloperKeys::appendTypedKey(std::string& typedKeys, wchar_t character, const std::string& word)
{
	// a character outside one byte counts as no character: it is in no word
	const int narrow = character > 0 && character < 256 ? static_cast<int>(character) : 0;
	// The narrowing above keeps std::tolower within the values it is defined for. A key without a
	// character still puts a 0 in the window, so one pressed amid the word breaks it.
	typedKeys += static_cast<char>(std::tolower(narrow));
	// A ninth character pushes out the first, so the word is found whatever was typed before it.
	// It must be 8 lower-case characters long to match.
	if (typedKeys.size() > WordLength)
		typedKeys.erase(0, typedKeys.size() - WordLength);
	if (typedKeys.size() != WordLength || typedKeys != word)
		return false;
	// Emptied so that the next match needs the whole word again.
	typedKeys.clear();
	return true;
}

void GDeveloperKeys::onKeyDown(GGameApplication& game, std::string& typedKeys, const CEventSystemKeyDown& event)
{
	// Typing is followed even while the mode is on; nothing here turns the flag off again.
	if (appendTypedKey(typedKeys, event.getCharacter(), getBuildWord()))
		gDeveloperMode = true;
	if (!gDeveloperMode || !event.isControlDown() || !event.isShiftDown())
		return;
	if (event.getKeyCode() == 'S')
		takeScreenshot(game.getApplication(), game.getContentManager());
	else if (event.getKeyCode() == 'R')
		reloadConfigurations(game);
}

std::string GDeveloperKeys::takeScreenshot(CApplication* application, CContentManager* content)
{
	irr::video::IVideoDriver* driver = application ? application->getVideoDriver() : nullptr;
	io::IFileSystem* files = application ? application->getFileSystem() : nullptr;
	if (!driver || !files || !content)
		return {};
	irr::video::IImage* image = driver->createScreenShot();
	if (!image)
		return {};
	auto picture = CSmartPointer<ImageContent>::adopt(new ImageContent(ContentId(), image));
	// Gives back the reference createScreenShot returned; from here on the picture's content
	// object keeps the image.
	image->drop();
	const std::string folder = files->getUserDataDirectory();
	std::string path;
	std::error_code error;
	for (unsigned number = 0;; ++number) {
		path = folder + "/screenshot" + std::to_string(number) + ".jpg";
		// With 0 and 1 on disk the picture becomes screenshot2.jpg. The error_code form does not
		// throw, and a failed query counts as "not there", which ends the loop.
		if (!std::filesystem::exists(path, error))
			break;
	}
	if (!content->saveContent(ECT_IMAGE, picture.get(), path))
		return {};
	return path;
}

void GDeveloperKeys::reloadConfigurations(GGameApplication& game)
{
	CApplication* application = game.getApplication();
	io::IFileSystem* files = application ? application->getFileSystem() : nullptr;
	reload(files, game.getBuildingsConfiguration(), "levels/common/BuildingsConfiguration.xml");
	reload(files, game.getUpgradesConfiguration(), "levels/common/UpgradesConfiguration.xml");
	reload(files, game.getComicsConfiguration(), "scenes/ComicsConfiguration.xml");
	// read at start from levels/common; this name is the reload's own, and our content has no such file
	reload(files, game.getLevelScores(), "scenes/LevelScores.xml");
}

} // namespace quellbay
