/*
 * Sets up an application with a null video driver, a fake window system and a fake clock, and
 * mounts a game archive in it, so that content can be loaded without a screen. Time passes for the
 * timers only when advance is called. The remaining methods list, find and read files, and the
 * destructor takes the parts down in an order that keeps each one alive while others still need
 * it.
 */
#include "tests/content/CContentCheckBed.h"

#include "engine/core/ListenerPriority.h"
#include "engine/io/IFileSystem.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/SceneNode.h"
#include "game/frontend/GameNodeClasses.h"
#include "tests/support/ArchiveFixtures.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace korvix::test {

namespace {

CApplication* createNullApplication(CFakeWindowSystem* windows, CFakeClock* clock)
{
	SApplicationParameters parameters;
	parameters.DriverType = EDT_NULL_DRIVER;
	parameters.Width = 1024;
	parameters.Height = 768;
	parameters.WindowSystem = windows;
	parameters.Clock = clock;
	CApplication* application = createApplication(parameters);
	if (!application || !application->getVideoDevice())
		throw std::runtime_error("the content check's application has no video device");
	return application;
}

} // namespace

// Each member is built from earlier ones, and C++ builds them in the order the class declares
// them, whatever the order here; the declaration must keep Windows and Clock ahead of Application,
// and Application ahead of Content.
CContentCheckBed::CContentCheckBed(const std::string& archivePath, const std::wstring& key)
	: Windows(CSmartPointer<CFakeWindowSystem>::adopt(new CFakeWindowSystem())),
	  Clock(CSmartPointer<CFakeClock>::adopt(new CFakeClock())),
	  Application(CSmartPointer<CApplication>::adopt(createNullApplication(Windows.get(), Clock.get()))),
	  Content(CSmartPointer<CContentManager>::adopt(Application->createContentManager())),
	  LoadedFirst(Application.get(), Content.get())
{
	Application->getSettings()->setStringW("AssetsCryptKey", key);
	// the game's scene files name its classes, as the program registers them
	quellbay::registerApplicationNodeClasses(CNodeFactory::getInstance());
	quellbay::registerStartupNodeClasses(CNodeFactory::getInstance());
	Archive = Application->getFileSystem()->addArchive(archivePath);
	// The content manager joins the listeners only after this test: a throw skips the destructor,
	// which is what takes it off again.
	if (!Archive)
		throw std::runtime_error("cannot mount " + archivePath);
	Application->addEventListener(Content.get(), ELP_CONTENT_MANAGER);
	Timers = CSmartPointer<CTimerManager>::adopt(Application->createTimerManager());
	Scenes = CSmartPointer<SceneManager>::adopt(Application->createSceneManager());
	Scenes->setTimerManager(Timers.get());
}

CContentCheckBed::~CContentCheckBed()
{
	Scenes->showScene(nullptr);
	// One last tick while the scene manager still exists; it was given this timer manager, so it
	// also goes first.
	Timers->update(1);
	Scenes = nullptr;
	LoadedFirst.release();
	// The content manager leaves the listeners and drops its content while the application is
	// still there.
	Application->removeEventListener(Content.get());
	Content->releaseAllContent();
	Content = nullptr;
	Timers = nullptr;
	Application = nullptr;
}

// Time goes by in steps of at most 10 ms: 25 becomes 10, 10 and 5. Zero or less does nothing. In
// each step the scenes' own timers run before the shared ones.
void CContentCheckBed::advance(int elapsedMs)
{
	for (int done = 0; done < elapsedMs; done += 10) {
		const uint32_t step = static_cast<uint32_t>(std::min(10, elapsedMs - done));
		// The count is asked for on every pass, as a timer may change the list of scenes.
		for (uint32_t i = 0; i < Scenes->getChildCount(); ++i) {
			if (auto* scene = nodeCast<SceneNode>(Scenes->getChild(i))) {
				if (scene->getTimerManager())
					scene->getTimerManager()->update(step);
			}
		}
		Timers->update(step);
	}
}

std::vector<std::string> CContentCheckBed::listFiles() const
{
	std::vector<std::string> names;
	// a mounted folder lists nothing itself
	if (Archive->getType() == "mount")
		return listFolderFiles(Archive->getName());
	for (unsigned i = 0; i < Archive->getFileCount(); ++i) {
		if (const io::ArchiveEntry* entry = Archive->getFileInfo(i))
			names.push_back(entry->Name);
	}
	// Sorted, so that the result does not depend on the order of the entries in the archive.
	std::sort(names.begin(), names.end());
	return names;
}

// Goes through subfolders too and names files relative to the folder with forward slashes:
// "ui/a.xml" for that file under "data". A folder that does not exist makes the iterator throw.
std::vector<std::string> listFolderFiles(const std::string& folder)
{
	std::vector<std::string> names;
	const std::filesystem::path base(folder);
	for (const auto& entry : std::filesystem::recursive_directory_iterator(base)) {
		if (entry.is_regular_file())
			names.push_back(std::filesystem::relative(entry.path(), base).generic_string());
	}
	std::sort(names.begin(), names.end());
	return names;
}

bool CContentCheckBed::exists(const std::string& name) const
{
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(Application->getFileSystem()->openFile(name));
	return file != nullptr;
}

// A missing file and an empty one both give an empty string; exists tells them apart.
std::string CContentCheckBed::read(const std::string& name) const
{
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(Application->getFileSystem()->openFile(name));
	return file ? readRest(file.get()) : std::string();
}

} // namespace korvix::test
