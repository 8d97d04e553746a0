#pragma once

#include "engine/content/CContentManager.h"
#include "engine/app/CApplication.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/CTimerManager.h"
#include "engine/io/IArchive.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GLoadFirstContent.h"
#include "tests/support/CFakePlatform.h"

#include <string>
#include <vector>

namespace korvix::test {

// The program's content as the program sees it, on the null video driver:
// the application with its processors, one mounted asset archive (the built
// folder or assets.kca alone), a content manager, and a scene manager whose
// timers the test advances.
class CContentCheckBed
{
public:
	// key: the setting "AssetsCryptKey" for a scrambled archive.
	CContentCheckBed(const std::string& archivePath, const std::wstring& key);
	~CContentCheckBed();
	CContentCheckBed(const CContentCheckBed&) = delete;
	CContentCheckBed& operator=(const CContentCheckBed&) = delete;

	// Every file of the mounted archive, by name.
	std::vector<std::string> listFiles() const;
	bool exists(const std::string& name) const;
	std::string read(const std::string& name) const;
	// Scene time in 10 ms steps: the scene manager's timers and those of every
	// scene it shows (which the application would otherwise drive).
	void advance(int elapsedMs);

	CSmartPointer<CFakeWindowSystem> Windows;
	CSmartPointer<CFakeClock> Clock;
	CSmartPointer<CApplication> Application;
	io::IArchive* Archive = nullptr;
	CSmartPointer<CContentManager> Content;
	CSmartPointer<CTimerManager> Timers;
	CSmartPointer<SceneManager> Scenes;
	quellbay::GLoadFirstContent LoadedFirst;
};

// Every file below a disk folder, by its relative "/" name, sorted.
std::vector<std::string> listFolderFiles(const std::string& folder);

} // namespace korvix::test
