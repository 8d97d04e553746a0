#pragma once

#include "engine/app/CProfile.h"
#include "engine/core/CSmartPointer.h"

#include <IReadFile.h>
#include <IWriteFile.h>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace korvix {

namespace io {
class IFileSystem;
class IXMLReader;
class IXMLWriter;
} // namespace io

// Keeps what survives between runs: the player profiles and the common
// profile of the user account in "profile.dat" of the user data folder, and
// the global profile of the computer in "profile.dat" of the shared data
// folder. The files are UTF-16 XML, scrambled byte-wise with the setting
// "ProfilesCryptKey" when it is not empty. Nothing is saved unless asked.
// Main thread only.
class CProfileManager : public virtual CRefCounted
{
public:
	// More players than the player-selection screen can show are refused.
	static constexpr int MaximumPlayerCount = 10;
	// A profiles file is a few kilobytes; larger ones are not read.
	static constexpr long MaximumFileSize = 16L * 1024 * 1024;

	// fileSystem gives the data folders and the files, settings the key; both
	// held, either may be null (then nothing loads or saves, or the key is
	// empty). A manager made directly is the one getProfileManager answers.
	CProfileManager(io::IFileSystem* fileSystem, CPropertyContainer* settings);
	~CProfileManager() override;

	// Loads both files, then adds the missing common defaults to the common
	// profile. The game fills the two default sets first.
	bool loadAll();
	// False when the file is missing, unreadable, too large or holds no profiles.
	bool loadUserProfiles();
	bool loadSharedProfiles();
	// Each rewrites its whole file atomically: false (logged) when it could not
	// be written, and the old file stays. When there is no shared folder apart
	// from the user's, the one file there holds every profile.
	bool saveUserProfiles();
	bool saveSharedProfiles();
	// Saves the file that holds the profile; false for the default sets and
	// for profiles of no file.
	bool saveProfile(CProfile* profile);

	// Lent; null when the index is not below the count.
	CProfile* getProfile(int index) const;
	int getProfileCount() const { return static_cast<int>(Profiles.size()); }
	// The first player of exactly that name (case-sensitive), null when none.
	CProfile* findProfile(const std::wstring& name) const;
	// Appends a player with the player defaults; false when the name is taken
	// or the players are at MaximumPlayerCount.
	bool addProfile(const std::wstring& name);
	// Null when the index is out of range.
	void setActiveProfile(int index);
	// Out of range does nothing; otherwise no player is active afterwards.
	void removeProfile(int index);

	// Lent, live as long as the manager.
	CProfile* getCommonDefaults() const { return CommonDefaults.get(); }
	CProfile* getPlayerDefaults() const { return PlayerDefaults.get(); }
	CProfile* getGlobalProfile() const { return GlobalProfile.get(); }
	CProfile* getCommonProfile() const { return CommonProfile.get(); }
	// Lent; null when none.
	CProfile* getActiveProfile() const { return ActiveProfile; }

	// Copies source to target, each byte XOR-ed with the key's bytes in turn
	// (a plain copy for an empty key); the same call scrambles and unscrambles.
	// False when the target took fewer bytes than it was given.
	bool scrambleCopy(irr::io::IReadFile* source, irr::io::IWriteFile* target) const;

	// "profile.dat" in the data folders; empty when the folder cannot be made.
	std::string getUserFilePath() const;
	std::string getSharedFilePath() const;

private:
	struct SReadSummary
	{
		bool Recognised = false;
		bool Ended = false;
		int Nameless = 0;
		int Repeated = 0;
		int OverLimit = 0;
	};
	using ElementReader = std::function<bool(io::IXMLReader& reader, const std::wstring& element, SReadSummary& summary)>;

	// Walks the profiles file at path up to the end of "Profiles", handing each
	// element to readElement, which answers whether it knew the element.
	bool readProfileFile(const std::string& path, const ElementReader& readElement);
	CSmartPointer<io::IXMLReader> openProfileFile(const std::string& path);
	void readPlayerElement(io::IXMLReader& reader, SReadSummary& summary);
	bool writeProfileFile(const std::string& path, bool withUserProfiles, bool withGlobalProfile, mode_t permissions);
	void writeDocument(io::IXMLWriter& writer, bool withUserProfiles, bool withGlobalProfile) const;
	static void writeProfileElement(io::IXMLWriter& writer, const wchar_t* element, const CProfile& profile,
	                                const wchar_t* name = nullptr, bool active = false);

	CSmartPointer<io::IFileSystem> FileSystem;
	CSmartPointer<CPropertyContainer> Settings;
	CSmartPointer<CProfile> CommonDefaults;
	CSmartPointer<CProfile> PlayerDefaults;
	CSmartPointer<CProfile> GlobalProfile;
	CSmartPointer<CProfile> CommonProfile;
	CProfile* ActiveProfile = nullptr; // one of Profiles, not held twice
	std::vector<CSmartPointer<CProfile>> Profiles;
};

// Made on first use over the application's file system and settings,
// destroyed at exit or by the shutdown; using it afterwards raises
// CDeadReferenceError.
CProfileManager* getProfileManager();
void destroyProfileManager();

} // namespace korvix
