/*
 * Loads and saves sets of named values as XML documents, in one file for the user account and one
 * for the computer. Reading unscrambles a file into memory, parses it there and hands each element
 * to a callback that fills the matching profile; writing goes the other way and replaces the old
 * file only at the end. Profiles point back to the manager without holding it, so that pointer is
 * cleared whenever a player is removed or the manager goes. Default sets are merged in after a
 * load, because loading a profile clears it first. When both data folders give the same path,
 * either save writes every profile, as each save replaces the whole file.
 */
#include "engine/app/CProfileManager.h"

#include "engine/app/CApplication.h"
#include "engine/core/CLogger.h"
#include "engine/core/CSingletonHolder.h"
#include "engine/io/CAtomicWriteFile.h"
#include "engine/io/CVirtualFile.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"

#include <algorithm>
#include <string>

namespace korvix {

namespace {

using ProfileManagerHolder = CSingletonHolder<CProfileManager>;

const char* const ProfileFileName = "profile.dat";
constexpr long ProfileFileChunkSize = 65536;
constexpr size_t ScrambleBlockSize = 4096;
// the user file holds the players' progress; the shared one is read by every
// account of the computer, never written by them through our permissions
constexpr mode_t UserFilePermissions = 0600;
constexpr mode_t SharedFilePermissions = 0644;

CProfileManager* createDefaultProfileManager()
{
	CApplication* application = getApplication();
	return new CProfileManager(application->getFileSystem(), application->getSettings());
}

// An empty folder stays an empty path instead of becoming "/profile.dat"; reading and writing both
// take the empty path as having no data folder.
std::string inFolder(const std::string& folder)
{
	return folder.empty() ? std::string() : folder + "/" + ProfileFileName;
}

// Silent for a count of 0; otherwise the count follows the text, as in "Skipped player profiles
// without a name (2)".
void logCount(int count, const char* what, const std::string& path)
{
	if (count > 0)
		getLogger()->logWithSource((std::string(what) + " (" + std::to_string(count) + ")").c_str(), path.c_str(),
		                           ELL_WARNING);
}

} // namespace

CProfileManager::CProfileManager(io::IFileSystem* fileSystem, CPropertyContainer* settings)
	: FileSystem(fileSystem), Settings(settings)
{
	ProfileManagerHolder::attach(this);
	CommonDefaults = CSmartPointer<CProfile>::adopt(new CProfile(this));
	PlayerDefaults = CSmartPointer<CProfile>::adopt(new CProfile(this));
	GlobalProfile = CSmartPointer<CProfile>::adopt(new CProfile(this));
	CommonProfile = CSmartPointer<CProfile>::adopt(new CProfile(this));
}

CProfileManager::~CProfileManager()
{
	// the game may still hold a profile; its save then answers false
	for (CProfile* profile : {CommonDefaults.get(), PlayerDefaults.get(), GlobalProfile.get(), CommonProfile.get()})
		profile->Manager = nullptr;
	for (const auto& profile : Profiles)
		profile->Manager = nullptr;
	ActiveProfile = nullptr;
	ProfileManagerHolder::detach(this);
}

// The results of the two loads are not passed on: a first run without files is normal, so the
// answer is true either way and each load logs its own trouble.
bool CProfileManager::loadAll()
{
	loadUserProfiles();
	loadSharedProfiles();
	// Has to follow the loading, which would clear entries added earlier.
	CommonProfile->addMissingFrom(CommonDefaults.get());
	return true;
}

CProfile* CProfileManager::getProfile(int index) const
{
	// Negative indexes give null too, so setActiveProfile(-1) leaves no player active.
	return index >= 0 && index < getProfileCount() ? Profiles[index].get() : nullptr;
}

CProfile* CProfileManager::findProfile(const std::wstring& name) const
{
	for (const auto& profile : Profiles) {
		if (profile->getName() == name)
			return profile.get();
	}
	return nullptr;
}

bool CProfileManager::addProfile(const std::wstring& name)
{
	if (findProfile(name))
		return false;
	if (getProfileCount() >= MaximumPlayerCount) {
		getLogger()->log("No more players can be added: the limit is reached", ELL_WARNING);
		return false;
	}
	auto profile = CSmartPointer<CProfile>::adopt(new CProfile(this));
	profile->setName(name);
	profile->addMissingFrom(PlayerDefaults.get());
	// Growing the vector moves the smart pointers, not the profiles, so ActiveProfile and pointers
	// lent out earlier stay valid.
	Profiles.push_back(profile);
	return true;
}

void CProfileManager::setActiveProfile(int index) { ActiveProfile = getProfile(index); }

void CProfileManager::removeProfile(int index)
{
	if (!getProfile(index))
		return;
	// The game may still hold the removed profile; without a manager its save answers false.
	Profiles[index]->Manager = nullptr;
	Profiles.erase(Profiles.begin() + index);
	// Cleared whichever player was removed, so the unheld pointer cannot outlast its profile.
	ActiveProfile = nullptr;
}

bool CProfileManager::saveProfile(CProfile* profile)
{
	if (!profile)
		return false;
	if (profile == GlobalProfile.get())
		return saveSharedProfiles();
	if (profile == CommonProfile.get())
		return saveUserProfiles();
	// Compares addresses only. The default sets and removed players match nothing and are not
	// saved.
	const bool isPlayer = std::any_of(Profiles.begin(), Profiles.end(),
	                                  [profile](const CSmartPointer<CProfile>& player) { return player.get() == profile; });
	return isPlayer && saveUserProfiles();
}

std::string CProfileManager::getUserFilePath() const
{
	return FileSystem ? inFolder(FileSystem->getUserDataDirectory()) : std::string();
}

std::string CProfileManager::getSharedFilePath() const
{
	return FileSystem ? inFolder(FileSystem->getSharedDataDirectory()) : std::string();
}

// Runs the same way in both directions, since XOR with the same byte twice restores the value:
// 0x41 with 0x20 gives 0x61, and again gives 0x41. Without settings the key is empty and the bytes
// pass unchanged.
bool CProfileManager::scrambleCopy(irr::io::IReadFile* source, irr::io::IWriteFile* target) const
{
	if (!source || !target)
		return false;
	// the key is never logged
	const std::string key = Settings ? Settings->getString("ProfilesCryptKey") : std::string();
	unsigned char block[ScrambleBlockSize];
	size_t keyPosition = 0;
	for (;;) {
		const irr::s32 count = source->read(block, sizeof(block));
		if (count <= 0)
			return true;
		if (!key.empty()) {
			// the position runs on across blocks
			for (irr::s32 i = 0; i < count; ++i) {
				// The key position must not restart with each block: with a key of 3 bytes, a full
				// block of 4096 ends one byte into the key, so the next block begins at key index
				// 1.
				block[i] ^= static_cast<unsigned char>(key[keyPosition]);
				if (++keyPosition == key.size())
					keyPosition = 0;
			}
		}
		if (target->write(block, static_cast<irr::u32>(count)) != count)
			return false;
	}
}

// Gives a reader over the unscrambled text, or null after logging why. The caller has already
// checked FileSystem.
CSmartPointer<io::IXMLReader> CProfileManager::openProfileFile(const std::string& path)
{
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(FileSystem->openFile(path));
	if (!file) {
		getLogger()->logWithSource("No profiles file yet at", path.c_str(), ELL_INFORMATION);
		return {};
	}
	// Checked before copying, because the whole file is then held in memory.
	if (file->getSize() > MaximumFileSize) {
		getLogger()->logWithSource("The profiles file is too large to be one; not read", path.c_str(), ELL_WARNING);
		return {};
	}
	auto memory = CSmartPointer<io::CVirtualFile>::adopt(new io::CVirtualFile(ProfileFileName, ProfileFileChunkSize));
	if (!scrambleCopy(file.get(), memory.get())) {
		getLogger()->logWithSource("Could not read the profiles file", path.c_str(), ELL_WARNING);
		return {};
	}
	file = nullptr;
	// Copying left the position at the end; the reader has to start at the first byte.
	memory->seek(0);
	// the reader takes the whole text now and keeps no file
	auto reader = CSmartPointer<io::IXMLReader>::adopt(FileSystem->createXMLReader(memory.get()));
	if (!reader)
		getLogger()->logWithSource("Could not read the profiles file", path.c_str(), ELL_WARNING);
	return reader;
}

bool CProfileManager::readProfileFile(const std::string& path, const ElementReader& readElement)
{
	if (!FileSystem || path.empty()) {
		getLogger()->log("No data folder for the profiles file", ELL_ERROR);
		return false;
	}
	CSmartPointer<io::IXMLReader> reader = openProfileFile(path);
	if (!reader)
		return false;
	SReadSummary summary;
	while (reader->read()) {
		const io::EXmlNode type = reader->getNodeType();
		// Refers to the reader's own string, which changes with the next node.
		const std::wstring& element = reader->getNodeName();
		if (type == io::EXML_ELEMENT_END && element == L"Profiles") {
			summary.Ended = true;
			break;
		}
		if (type != io::EXML_ELEMENT)
			continue;
		// The root element alone is enough, so a file with no players in it is still a valid one.
		// The callback gets a copy of the name because it may move the reader on while loading.
		if (element == L"Profiles")
			summary.Recognised = true;
		else if (readElement(*reader, std::wstring(element), summary))
			summary.Recognised = true;
	}
	logCount(summary.Nameless, "Skipped player profiles without a name", path);
	logCount(summary.Repeated, "Skipped player profiles of a name already read", path);
	logCount(summary.OverLimit, "Skipped player profiles beyond the limit of players", path);
	// Each callback answers true for the elements it takes, so reaching this means no profile was
	// touched.
	if (!summary.Recognised) {
		getLogger()->logWithSource("The profiles file holds no profiles; the values stay as they were", path.c_str(),
		                           ELL_WARNING);
		return false;
	}
	// A file cut short still counts as loaded, with the profiles read up to that point.
	if (!summary.Ended)
		getLogger()->logWithSource("The profiles file ends early; kept what it held", path.c_str(), ELL_WARNING);
	return true;
}

bool CProfileManager::loadUserProfiles()
{
	// Elements it does not know, such as "GlobalProfile" in a file shared by both kinds, are
	// answered with false and passed over; loadSharedProfiles reads the same file again for that
	// one.
	return readProfileFile(getUserFilePath(), [this](io::IXMLReader& reader, const std::wstring& element,
	                                                 SReadSummary& summary) {
		if (element == L"CommonProfile") {
			CommonProfile->load(&reader);
			return true;
		}
		if (element == L"Profile") {
			readPlayerElement(reader, summary);
			return true;
		}
		return false;
	});
}

bool CProfileManager::loadSharedProfiles()
{
	return readProfileFile(getSharedFilePath(), [this](io::IXMLReader& reader, const std::wstring& element,
	                                                   SReadSummary&) {
		if (element != L"GlobalProfile")
			return false;
		GlobalProfile->load(&reader);
		return true;
	});
}

// Adds one player from the element the reader stands on. When it skips one, the reader is not
// moved, and the element's contents go by in readProfileFile as unknown elements.
void CProfileManager::readPlayerElement(io::IXMLReader& reader, SReadSummary& summary)
{
	// copies: the reader's strings go with the next node
	const std::wstring name = reader.getAttributeValue(L"Name");
	const bool active = reader.getAttributeValue(L"Active") == L"true";
	if (name.empty()) {
		++summary.Nameless;
		return;
	}
	// Players already in the list before the load count as well, so loading again leaves their
	// present values alone.
	if (findProfile(name)) {
		++summary.Repeated;
		return;
	}
	// With name and limit both checked here, addProfile below cannot refuse, and the last entry is
	// certain to be the new player.
	if (getProfileCount() >= MaximumPlayerCount) {
		++summary.OverLimit;
		return;
	}
	addProfile(name);
	CProfile* profile = Profiles.back().get();
	// the file's values replace the defaults, which then fill what it lacks
	profile->load(&reader);
	// Loading cleared the defaults that addProfile had set. With defaults Volume 5 and Level 1 and
	// a file holding only Level 3, the player ends with Level 3 and Volume 5.
	profile->addMissingFrom(PlayerDefaults.get());
	// If several players are marked, the last one read becomes active.
	if (active)
		ActiveProfile = profile;
}

bool CProfileManager::saveUserProfiles()
{
	const std::string path = getUserFilePath();
	// without a shared folder of its own, the global profile lives in this file too
	const bool withGlobalProfile = getSharedFilePath() == path;
	return writeProfileFile(path, true, withGlobalProfile, UserFilePermissions);
}

bool CProfileManager::saveSharedProfiles()
{
	const std::string path = getSharedFilePath();
	const bool withUserProfiles = getUserFilePath() == path;
	// A file that also holds the players keeps the stricter user permissions; only a separate
	// shared file is readable by other accounts.
	return writeProfileFile(path, withUserProfiles, true, withUserProfiles ? UserFilePermissions : SharedFilePermissions);
}

// Builds the whole document in memory first, so a failure to create the writer leaves the disk
// untouched; only then is it scrambled into the new file.
bool CProfileManager::writeProfileFile(
    const std::string& path, bool withUserProfiles, bool withGlobalProfile, mode_t permissions)
{
	if (!FileSystem || path.empty()) {
		getLogger()->log("Could not save the profiles: no data folder", ELL_ERROR);
		return false;
	}
	auto memory = CSmartPointer<io::CVirtualFile>::adopt(new io::CVirtualFile(ProfileFileName, ProfileFileChunkSize));
	{
		// The inner block releases the writer before the memory file is rewound and read.
		auto writer = CSmartPointer<io::IXMLWriter>::adopt(FileSystem->createXMLWriter(memory.get()));
		if (!writer) {
			getLogger()->logWithSource("Could not save the profiles to", path.c_str(), ELL_ERROR);
			return false;
		}
		writeDocument(*writer, withUserProfiles, withGlobalProfile);
	}
	memory->seek(0);
	io::CAtomicWriteFile::removeStaleTemporaries(path);
	// the old file stays until the new one is whole on the disk
	auto target = CSmartPointer<io::CAtomicWriteFile>::adopt(
	    io::CAtomicWriteFile::create(FileSystem.get(), path, permissions));
	// The order matters: commit runs only after every byte was copied, so a partly written file
	// does not take the old one's place.
	if (!target || !scrambleCopy(memory.get(), target.get()) || !target->commit()) {
		getLogger()->logWithSource("Could not save the profiles; the old file stays:", path.c_str(), ELL_ERROR);
		return false;
	}
	return true;
}

// Players are written in list order, which gives them the same indexes when the file is loaded
// into an empty list.
void CProfileManager::writeDocument(io::IXMLWriter& writer, bool withUserProfiles, bool withGlobalProfile) const
{
	writer.writeXMLHeader();
	writer.writeElement(L"Profiles");
	writer.writeLineBreak();
	if (withUserProfiles) {
		writeProfileElement(writer, L"CommonProfile", *CommonProfile);
		for (const auto& profile : Profiles)
			writeProfileElement(writer, L"Profile", *profile, profile->getName().c_str(), profile.get() == ActiveProfile);
	}
	if (withGlobalProfile)
		writeProfileElement(writer, L"GlobalProfile", *GlobalProfile);
	writer.writeClosingTag(L"Profiles");
	writer.writeLineBreak();
}

void CProfileManager::writeProfileElement(
    io::IXMLWriter& writer, const wchar_t* element, const CProfile& profile, const wchar_t* name, bool active)
{
	// Only the active player gets the "Active" attribute; readPlayerElement takes anything other
	// than "true" as not active.
	writer.writeElement(element, false, name ? L"Name" : nullptr, name, active ? L"Active" : nullptr,
	                    active ? L"true" : nullptr);
	writer.writeLineBreak();
	profile.writeXml(&writer);
	writer.writeClosingTag(element);
	writer.writeLineBreak();
}

CProfileManager* getProfileManager() { return ProfileManagerHolder::get(&createDefaultProfileManager); }

void destroyProfileManager() { ProfileManagerHolder::destroy(); }

} // namespace korvix
