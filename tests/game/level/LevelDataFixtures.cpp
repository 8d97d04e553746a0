/*
 * Turns text and a temporary folder into what level and profile tests work on. A document becomes
 * a file that an XML reader takes in, starting before its first node. The profile bed builds
 * settings, then a file system over them, then the manager that uses both, and can replace the
 * manager to read the saved profiles afresh. The log helpers search the lines a capture has
 * gathered.
 */
#include "tests/game/level/LevelDataFixtures.h"

#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/io/CFileSystem.h"
#include "engine/properties/CPropertyContainer.h"
#include "tests/support/ArchiveFixtures.h"

#include <IReadFile.h>
#include <fstream>
#include <sstream>

namespace korvix::test {

CLevelXml::CLevelXml(const std::string& text)
{
	irr::io::IReadFile* file = createBytesFile(text, "level.xml");
	Reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(file));
	// Gives up the reference held since createBytesFile; the object keeps only the reader.
	file->drop();
}

bool CLevelXml::advanceTo(const std::wstring& element)
{
	while (Reader->read()) {
		if (Reader->getNodeType() == io::EXML_ELEMENT && Reader->getNodeName() == element)
			return true;
	}
	return false;
}

CProfileBed::CProfileBed()
	: Settings(CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer()))
{
	Settings->setStringW("PublisherName", L"Brenmoor");
	Settings->setStringW("TitleName", L"Quellbay");
	Settings->setStringW("ProfilesCryptKey", L"");
	Files = CSmartPointer<io::CFileSystem>::adopt(new io::CFileSystem(Settings.get()));
	Files->setSharedDataBase(Root / "var/games");
	Manager = CSmartPointer<CProfileManager>::adopt(new CProfileManager(Files.get(), Settings.get()));
}

CProfileBed::~CProfileBed() { Manager = nullptr; }

CProfile* CProfileBed::addActivePlayer(const std::wstring& name)
{
	Manager->addProfile(name);
	Manager->setActiveProfile(Manager->getProfileCount() - 1);
	return Manager->getActiveProfile();
}

CProfile* CProfileBed::reloadActivePlayer()
{
	// The old manager goes first. With the assignment below alone, the new one would be built
	// while the old one still lived.
	Manager = nullptr;
	Manager = CSmartPointer<CProfileManager>::adopt(new CProfileManager(Files.get(), Settings.get()));
	Manager->loadUserProfiles();
	return Manager->getActiveProfile();
}

bool anyLineMentions(CScopedLogCapture& capture, const std::string& text)
{
	for (const auto& line : capture.sink().Lines) {
		if (line.Text.find(text) != std::string::npos)
			return true;
	}
	return false;
}

std::string warningLines(CScopedLogCapture& capture)
{
	std::string lines;
	for (const auto& line : capture.sink().Lines) {
		if (line.Level >= ELL_WARNING)
			lines += line.Text + "\n";
	}
	return lines;
}

std::string readAssetFile(const std::string& path)
{
	std::ifstream in(std::string(QUELLBAY_ASSETS_DIR) + "/" + path, std::ios::binary);
	std::ostringstream bytes;
	bytes << in.rdbuf();
	return bytes.str();
}

} // namespace korvix::test
