/*
 * Runs the profile manager on real files in a temporary folder and checks what it writes, what it
 * reads back and what is left on disk when a save fails or is cut off. The fixture points the
 * environment variables and the shared data base into that folder. A typical test fills one
 * manager, saves, replaces it through makeManager() as a later run would, loads and compares.
 * Players and the common profile live in the user file and the global profile in the shared one,
 * unless there is no shared folder, when one file holds them all. Failures are brought about by a
 * file size limit, a refused rename, a killed child process and damaged contents.
 */
#include "engine/app/CProfileManager.h"
#include "engine/core/TextConversion.h"
#include "engine/io/CFileSystem.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CTemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace korvix {
namespace {

// The disk file system, except that replacing a file by renaming can be made to fail.
class CRenameFailingFileSystem : public io::CFileSystem
{
public:
	using io::CFileSystem::CFileSystem;
	// With the flag set the real rename is not even tried, so the target stays as it was and the
	// caller sees an ordinary failure.
	bool renameFile(const std::string& oldName, const std::string& newName) override
	{
		return !FailRenames && io::CFileSystem::renameFile(oldName, newName);
	}
	bool FailRenames = false;
};

// File sizes beyond the limit fail with EFBIG for the life of the object.
class CScopedFileSizeLimit
{
public:
	// The limit holds for the whole process, so an object of this class should live no longer than
	// the one save it is meant for.
	explicit CScopedFileSizeLimit(rlim_t bytes)
	{
		getrlimit(RLIMIT_FSIZE, &Previous);
		// The signal has to be ignored before the limit drops. By default SIGXFSZ ends the
		// process; when it is ignored, the write returns an error that the code under test can
		// handle.
		PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
		rlimit limit = Previous;
		// Only the soft limit is lowered. A lowered hard limit could not be raised again without
		// privileges, and the destructor would fail to restore it.
		limit.rlim_cur = bytes;
		setrlimit(RLIMIT_FSIZE, &limit);
	}
	// Undone in reverse order: the old limit is back before the signal gets its old handler, so no
	// write in between can raise it with deadly effect.
	~CScopedFileSizeLimit()
	{
		setrlimit(RLIMIT_FSIZE, &Previous);
		std::signal(SIGXFSZ, PreviousHandler);
	}

private:
	rlimit Previous{};
	void (*PreviousHandler)(int) = nullptr;
};

// Uses lstat(), which does not follow links, so a symbolic link shows up as a link and not as the
// file it points to. A path that does not exist gives 0.
mode_t modeOf(const std::string& path)
{
	struct stat info;
	return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// A directory is listed in no particular order, so the names are sorted to let tests compare them
// with a fixed list.
std::vector<std::string> entriesOf(const std::string& folder)
{
	std::vector<std::string> names;
	for (const auto& entry : std::filesystem::directory_iterator(folder))
		names.push_back(entry.path().filename().string());
	std::sort(names.begin(), names.end());
	return names;
}

// A line of the log that holds the text.
bool logged(test::CScopedLogCapture& log, const std::string& text, int level)
{
	for (const auto& line : log.sink().Lines) {
		// The level has to match as well, so a warning does not satisfy a test that expects an
		// error.
		if (line.Level == level && line.Text.find(text) != std::string::npos)
			return true;
	}
	return false;
}

// A file without the mark FF FE gives a text of its own instead of an empty one, so a failed
// comparison says what was wrong.
std::wstring textOfUtf16File(const std::string& bytes)
{
	if (bytes.size() < 2 || bytes.compare(0, 2, "\xff\xfe") != 0)
		return L"(no byte-order mark)";
	return fromUtf16LE(bytes.data() + 2, bytes.size() - 2);
}

class CProfileManagerTest : public ::testing::Test
{
protected:
	// The publisher and title names become the two folder levels below the data home and below the
	// shared base, as userFolder() and sharedFolder() spell out.
	void SetUp() override
	{
		Settings = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
		Settings->setStringW("PublisherName", L"Tarnvale");
		Settings->setStringW("TitleName", L"Quellbay");
		Settings->setStringW("ProfilesCryptKey", L"");
		FileSystem = CSmartPointer<CRenameFailingFileSystem>::adopt(new CRenameFailingFileSystem(Settings.get()));
		FileSystem->setSharedDataBase(Root / "var/games");
		Manager = makeManager();
	}

	// A manager as the next run of the game makes it: empty, with the defaults filled.
	CSmartPointer<CProfileManager> makeManager()
	{
		// The old manager is released before the next is constructed, as between two runs of a
		// program. Pointers to its profiles must not be used after this call unless the test holds
		// a reference.
		Manager = nullptr;
		auto manager = CSmartPointer<CProfileManager>::adopt(new CProfileManager(FileSystem.get(), Settings.get()));
		// Many expected values below come from these three: a music volume of 80, level 1 and the
		// tutorial switched on.
		manager->getCommonDefaults()->setInt("MusicVolume", 80);
		manager->getPlayerDefaults()->setInt("Level", 1);
		manager->getPlayerDefaults()->setBool("Tutorial", true);
		return manager;
	}

	// Not part of SetUp(), because its absence is a case of its own: without this folder the
	// shared path is the same as the user path. Tests that need two files call it first.
	void makeSharedFolder() const { std::filesystem::create_directories(sharedFolder()); }

	std::string userFolder() const { return Root / "xdg/Tarnvale/Quellbay"; }
	std::string sharedFolder() const { return Root / "var/games/Tarnvale/Quellbay"; }
	std::string userFile() const { return userFolder() + "/profile.dat"; }
	std::string sharedFile() const { return sharedFolder() + "/profile.dat"; }

	// Comes before the two environment members because their initialisers use it; it is also
	// destroyed after them, so the variables are restored before the folder goes.
	test::CTemporaryFolder Root;
	test::CScopedEnvironment Home{"HOME", (Root / "home").c_str()};
	test::CScopedEnvironment DataHome{"XDG_DATA_HOME", (Root / "xdg").c_str()};
	CSmartPointer<CPropertyContainer> Settings;
	CSmartPointer<CRenameFailingFileSystem> FileSystem;
	CSmartPointer<CProfileManager> Manager;
};

// Pins the exact layout: a byte-order mark, CR LF line ends and tabs for depth. The Active
// attribute appears on the active player alone, here Ben at index 1. With the shared folder
// present, the global profile has no place in this file.
TEST_F(CProfileManagerTest, TheUserFileIsUtf16XmlInTheWritersLayout)
{
	makeSharedFolder();
	Manager->getCommonProfile()->setInt("MusicVolume", 7);
	ASSERT_TRUE(Manager->addProfile(L"Anna"));
	ASSERT_TRUE(Manager->addProfile(L"Ben"));
	Manager->setActiveProfile(1);
	ASSERT_TRUE(Manager->saveUserProfiles());

	const std::string bytes = test::readWholeFile(userFile());
	// The length 4 is given because the string contains a zero byte: the mark FF FE, then '<' as
	// 3C 00 in little-endian order.
	EXPECT_EQ(bytes.substr(0, 4), std::string("\xff\xfe<\0", 4));
	EXPECT_EQ(textOfUtf16File(bytes),
	          L"<?xml version=\"1.0\"?>\r\n"
	          L"<Profiles>\r\n"
	          L"\t<CommonProfile>\r\n"
	          L"\t\t<Parameters>\r\n"
	          L"\t\t\t<int Name=\"MusicVolume\" Value=\"7\" />\r\n"
	          L"\t\t</Parameters>\r\n"
	          L"\t</CommonProfile>\r\n"
	          L"\t<Profile Name=\"Anna\">\r\n"
	          L"\t\t<Parameters>\r\n"
	          L"\t\t\t<int Name=\"Level\" Value=\"1\" />\r\n"
	          L"\t\t\t<bool Name=\"Tutorial\" Value=\"true\" />\r\n"
	          L"\t\t</Parameters>\r\n"
	          L"\t</Profile>\r\n"
	          L"\t<Profile Name=\"Ben\" Active=\"true\">\r\n"
	          L"\t\t<Parameters>\r\n"
	          L"\t\t\t<int Name=\"Level\" Value=\"1\" />\r\n"
	          L"\t\t\t<bool Name=\"Tutorial\" Value=\"true\" />\r\n"
	          L"\t\t</Parameters>\r\n"
	          L"\t</Profile>\r\n"
	          L"</Profiles>\r\n");
}

// The names hold what is easily lost on the way: markup characters, a character beyond U+FFFF that
// takes two UTF-16 units, line breaks and tabs that an XML reader would turn into spaces if
// written raw in an attribute, and a literal "&amp;" that must not be unescaped once too often.
TEST_F(CProfileManagerTest, SaveAndLoadRoundTripWithEachKey)
{
	const std::wstring names[] = {
		L"Anna",
		L"Zo\u00eb & \"J\u00fcrgen\" <b>O'Neil</b>",
		L"\u5c0f\u660e \U0001F600",
		L"two\r\nlines\tand &amp; written",
	};
	for (const char* key : {"", "k", "Quellbay secret \xc3\xa9"}) {
		SCOPED_TRACE(key);
		// Without this, a load could succeed on the file of the previous key and hide a save that
		// wrote nothing.
		std::filesystem::remove_all(Root / "xdg");
		Settings->setString("ProfilesCryptKey", key);
		Manager = makeManager();
		for (const std::wstring& name : names)
			ASSERT_TRUE(Manager->addProfile(name));
		Manager->getProfile(1)->setStringW("Title", L"<\"&'>\u00e9\U0001F600");
		Manager->getProfile(3)->setInt("Level", 12);
		Manager->setActiveProfile(2);
		Manager->getCommonProfile()->setBool("FullScreen", false);
		// Saving one player writes the whole file, so the changes made to players 1 and 3 and to
		// the common profile are expected back too.
		ASSERT_TRUE(Manager->getProfile(0)->save());

		Manager = makeManager();
		ASSERT_TRUE(Manager->loadAll());
		ASSERT_EQ(Manager->getProfileCount(), 4);
		for (int i = 0; i < 4; ++i)
			EXPECT_EQ(Manager->getProfile(i)->getName(), names[i]);
		EXPECT_EQ(Manager->getProfile(1)->getStringW("Title"), L"<\"&'>\u00e9\U0001F600");
		EXPECT_EQ(Manager->getProfile(3)->getInt("Level"), 12);
		EXPECT_EQ(Manager->getProfile(0)->getInt("Level"), 1);
		EXPECT_EQ(Manager->getActiveProfile(), Manager->getProfile(2));
		EXPECT_FALSE(Manager->getCommonProfile()->getBool("FullScreen"));
		// The volume was not set in this test, so it is still the default of 80.
		EXPECT_EQ(Manager->getCommonProfile()->getInt("MusicVolume"), 80);
	}
}

// The key is repeated from the first byte on, the byte-order mark included, and the length does
// not change. With the key "ab" a plain 0xFF at offset 0 is stored as 0xFF ^ 0x61 = 0x9E.
TEST_F(CProfileManagerTest, AKeyXorsEveryByteOfTheFile)
{
	ASSERT_TRUE(Manager->addProfile(L"Anna"));
	ASSERT_TRUE(Manager->saveUserProfiles());
	const std::string plain = test::readWholeFile(userFile());

	// The same manager is used again, so the key must be read from the settings at the time of the
	// save and not kept from construction.
	Settings->setString("ProfilesCryptKey", "ab");
	ASSERT_TRUE(Manager->saveUserProfiles());
	const std::string scrambled = test::readWholeFile(userFile());
	ASSERT_EQ(scrambled.size(), plain.size());
	for (size_t i = 0; i < plain.size(); ++i)
		ASSERT_EQ(scrambled[i], static_cast<char>(plain[i] ^ "ab"[i % 2])) << "at byte " << i;

	// read with another key the file is no profiles file: nothing changes
	Settings->setString("ProfilesCryptKey", "");
	Manager = makeManager();
	test::CScopedLogCapture log;
	EXPECT_FALSE(Manager->loadUserProfiles());
	EXPECT_EQ(Manager->getProfileCount(), 0);
	EXPECT_TRUE(logged(log, "holds no profiles", ELL_WARNING));
	// The key must not leak into the log, not even when reading fails.
	for (const auto& line : log.sink().Lines)
		EXPECT_EQ(line.Text.find("ab"), std::string::npos) << line.Text;
}

// The input is plain text with neither a byte-order mark nor an XML header, and is accepted as
// such. Defaults fill in names that the file lacks and do not touch those it has.
TEST_F(CProfileManagerTest, LoadingAddsTheDefaultsAndKeepsTheFilesValues)
{
	Root.writeFile("xdg/Tarnvale/Quellbay/profile.dat",
	               "<Profiles><CommonProfile><Parameters><int Name=\"MusicVolume\" Value=\"5\"/></Parameters>"
	               "</CommonProfile>"
	               "<Profile Name=\"Anna\"><Parameters><float Name=\"Level\" Value=\"2.5\"/>"
	               "<int Name=\"Stars\" Value=\"3\"/></Parameters></Profile></Profiles>");
	// a default added after the file was saved
	Manager->getPlayerDefaults()->setInt("Coins", 100);
	Manager->getCommonDefaults()->setBool("Sound", true);
	ASSERT_TRUE(Manager->loadAll());

	CProfile* anna = Manager->findProfile(L"Anna");
	ASSERT_NE(anna, nullptr);
	EXPECT_EQ(anna->getInt("Coins"), 100);
	EXPECT_TRUE(anna->getBool("Tutorial"));
	EXPECT_EQ(anna->getInt("Stars"), 3);
	// the file's value stays, also of another kind than the default's
	EXPECT_FLOAT_EQ(anna->getFloat("Level"), 2.5f);
	// Level is held as the float 2.5 from the file, so asking for an int finds none and gives 0,
	// not the default of 1.
	EXPECT_EQ(anna->getInt("Level"), 0);
	EXPECT_EQ(Manager->getCommonProfile()->getInt("MusicVolume"), 5);
	EXPECT_TRUE(Manager->getCommonProfile()->getBool("Sound"));
	// No player in the file is marked as active, and loading does not pick one by itself.
	EXPECT_EQ(Manager->getActiveProfile(), nullptr);

	// a default is shared until the game sets the value, which then replaces it
	EXPECT_EQ(anna->get("Coins").get(), Manager->getPlayerDefaults()->get("Coins").get());
	anna->setInt("Coins", 5);
	EXPECT_EQ(Manager->getPlayerDefaults()->getInt("Coins"), 100);
}

// The name of the outer element does not matter, but reading stops at the closing Profiles tag, so
// the last player is not seen. Of the two called Anna the first stays, with level 4. Names are
// compared with regard to case, which makes "anna" a player of its own, and two entries without a
// usable name are passed over.
TEST_F(CProfileManagerTest, ReadsPlayersAsTheFileListsThem)
{
	Root.writeFile("xdg/Tarnvale/Quellbay/profile.dat",
	               "<?xml version=\"1.0\"?>\n<Anything>\n"
	               "<Profile Name=\"Anna\" Active=\"true\"><Parameters><int Name=\"Level\" Value=\"4\"/></Parameters></Profile>\n"
	               "<Profile Name=\"Anna\"><Parameters><int Name=\"Level\" Value=\"9\"/></Parameters></Profile>\n"
	               "<Profile Name=\"\" Active=\"true\"><Parameters/></Profile>\n"
	               "<Profile><Parameters/></Profile>\n"
	               // a block in the empty form ends with its profile
	               "<Profile Name=\"anna\" Active=\"TRUE\"><Parameters/></Profile>\n"
	               "<Profile Name=\"Ben\" Active=\"true\" />\n"
	               "<Profile Name=\"Cleo\"><Parameters></Parameters></Profile>\n"
	               "</Profiles>\n"
	               "<Profile Name=\"After the end\" />\n");
	test::CScopedLogCapture log;
	ASSERT_TRUE(Manager->loadUserProfiles());
	ASSERT_EQ(Manager->getProfileCount(), 4);
	EXPECT_EQ(Manager->getProfile(0)->getName(), L"Anna");
	EXPECT_EQ(Manager->getProfile(0)->getInt("Level"), 4);
	EXPECT_EQ(Manager->getProfile(1)->getName(), L"anna");
	EXPECT_EQ(Manager->getProfile(2)->getName(), L"Ben");
	// Ben has no Parameters block at all and still gets the defaults.
	EXPECT_EQ(Manager->getProfile(2)->getInt("Level"), 1);
	EXPECT_EQ(Manager->getProfile(3)->getName(), L"Cleo");
	// with several marked, the last one wins
	EXPECT_EQ(Manager->getActiveProfile(), Manager->getProfile(2));
	EXPECT_TRUE(logged(log, "without a name (2)", ELL_WARNING));
	EXPECT_TRUE(logged(log, "already read (1)", ELL_WARNING));
}

// The limit holds for adding and for loading alike. Removing a player makes room for another.
TEST_F(CProfileManagerTest, PlayersAreLimitedToTen)
{
	for (int i = 0; i < CProfileManager::MaximumPlayerCount; ++i)
		ASSERT_TRUE(Manager->addProfile(L"Player " + std::to_wstring(i)));
	EXPECT_FALSE(Manager->addProfile(L"One too many"));
	EXPECT_EQ(Manager->getProfileCount(), 10);
	Manager->removeProfile(3);
	EXPECT_TRUE(Manager->addProfile(L"One too many"));

	std::string file = "<Profiles>";
	for (int i = 0; i < 12; ++i)
		file += "<Profile Name=\"P" + std::to_string(i) + "\" Active=\"" + (i == 11 ? "true" : "false") + "\"/>";
	Root.writeFile("xdg/Tarnvale/Quellbay/profile.dat", file + "</Profiles>");
	Manager = makeManager();
	test::CScopedLogCapture log;
	ASSERT_TRUE(Manager->loadUserProfiles());
	EXPECT_EQ(Manager->getProfileCount(), 10);
	EXPECT_EQ(Manager->getProfile(9)->getName(), L"P9");
	// P11 carries the mark but is one of the two left out, and no other player becomes active in
	// its place.
	EXPECT_EQ(Manager->getActiveProfile(), nullptr);
	EXPECT_TRUE(logged(log, "beyond the limit of players (2)", ELL_WARNING));
}

// Names are unique with regard to case, and an index outside the list is harmless: reading gives
// null, removing changes nothing, and activating leaves nobody active.
TEST_F(CProfileManagerTest, PlayerListOperations)
{
	for (const wchar_t* name : {L"Anna", L"Ben", L"Cleo"})
		ASSERT_TRUE(Manager->addProfile(name));
	EXPECT_FALSE(Manager->addProfile(L"Ben"));
	// empty names are the player-selection screen's to refuse
	EXPECT_TRUE(Manager->addProfile(L""));
	EXPECT_EQ(Manager->findProfile(L"ben"), nullptr);
	EXPECT_EQ(Manager->findProfile(L"Ben"), Manager->getProfile(1));
	// Four players make 0 to 3 the valid indices, so 4 is the first one past the end.
	EXPECT_EQ(Manager->getProfile(4), nullptr);
	EXPECT_EQ(Manager->getProfile(-1), nullptr);

	Manager->setActiveProfile(2);
	EXPECT_EQ(Manager->getActiveProfile()->getName(), L"Cleo");
	Manager->removeProfile(7);
	EXPECT_EQ(Manager->getActiveProfile()->getName(), L"Cleo");
	// removing another player leaves none active
	Manager->removeProfile(0);
	EXPECT_EQ(Manager->getActiveProfile(), nullptr);
	EXPECT_EQ(Manager->getProfile(0)->getName(), L"Ben");
	// After the removal the list is Ben, Cleo and the empty name. Index 1 is therefore Cleo, and 3
	// is out of range and clears the choice just made.
	Manager->setActiveProfile(1);
	Manager->setActiveProfile(3);
	EXPECT_EQ(Manager->getActiveProfile(), nullptr);

	// a removed profile kept by the game belongs to no file any more
	CSmartPointer<CProfile> removed(Manager->getProfile(0));
	Manager->removeProfile(0);
	// The extra reference keeps the object alive after its removal; save() then has no manager to
	// write through and answers false.
	EXPECT_FALSE(removed->save());
	EXPECT_EQ(getProfileManager(), Manager.get());
}

// A profile knows which file it belongs to: players and the common profile go to the user file,
// the global one to the shared file. The two sets of defaults belong to neither, so saving them
// fails and creates nothing.
TEST_F(CProfileManagerTest, EachProfileSavesTheFileThatHoldsIt)
{
	makeSharedFolder();
	ASSERT_TRUE(Manager->addProfile(L"Anna"));
	EXPECT_FALSE(Manager->getPlayerDefaults()->save());
	EXPECT_FALSE(Manager->getCommonDefaults()->save());
	EXPECT_FALSE(std::filesystem::exists(userFile()));

	// saving the common profile writes the players too
	ASSERT_TRUE(Manager->getCommonProfile()->save());
	EXPECT_FALSE(std::filesystem::exists(sharedFile()));
	Manager->getGlobalProfile()->setInt("Unlocked", 3);
	ASSERT_TRUE(Manager->getGlobalProfile()->save());
	EXPECT_EQ(textOfUtf16File(test::readWholeFile(sharedFile())),
	          L"<?xml version=\"1.0\"?>\r\n<Profiles>\r\n\t<GlobalProfile>\r\n\t\t<Parameters>\r\n"
	          L"\t\t\t<int Name=\"Unlocked\" Value=\"3\" />\r\n\t\t</Parameters>\r\n\t</GlobalProfile>\r\n"
	          L"</Profiles>\r\n");
	// the shared file is read by every account, written by none but its owner
	EXPECT_EQ(modeOf(sharedFile()) & 0022, 0u);
	// The user file is closed to group and others altogether, whereas the shared one above merely
	// denies them writing.
	EXPECT_EQ(modeOf(userFile()) & 0077, 0u);

	Manager = makeManager();
	ASSERT_TRUE(Manager->loadAll());
	EXPECT_EQ(Manager->getGlobalProfile()->getInt("Unlocked"), 3);
	ASSERT_NE(Manager->findProfile(L"Anna"), nullptr);
}

// A common profile that turns up in the shared file is ignored; its value must show neither in the
// global profile nor in the common one.
TEST_F(CProfileManagerTest, TheSharedFileGivesTheGlobalProfileOnlyItsOwnElement)
{
	makeSharedFolder();
	std::ofstream(sharedFile()) << "<Profiles><GlobalProfile><Parameters><int Name=\"Unlocked\" Value=\"3\"/>"
								   "</Parameters></GlobalProfile><CommonProfile><Parameters><int Name=\"Stray\" "
								   "Value=\"1\"/></Parameters></CommonProfile></Profiles>";
	ASSERT_TRUE(Manager->loadSharedProfiles());
	EXPECT_EQ(Manager->getGlobalProfile()->getInt("Unlocked"), 3);
	EXPECT_EQ(Manager->getGlobalProfile()->indexOf("Stray"), -1);
	EXPECT_EQ(Manager->getCommonProfile()->indexOf("Stray"), -1);
}

TEST_F(CProfileManagerTest, WithoutASharedFolderOneFileHoldsEveryProfile)
{
	// no shared folder: both files would be the same, so neither save may drop the other's profiles
	ASSERT_EQ(Manager->getSharedFilePath(), Manager->getUserFilePath());
	ASSERT_TRUE(Manager->addProfile(L"Anna"));
	Manager->getCommonProfile()->setInt("MusicVolume", 30);
	ASSERT_TRUE(Manager->saveUserProfiles());
	// At this point the file already holds Anna and the volume of 30. The save that follows must
	// write them along with the global value, or the load below would miss them.
	Manager->getGlobalProfile()->setInt("Unlocked", 2);
	ASSERT_TRUE(Manager->saveSharedProfiles());

	Manager = makeManager();
	ASSERT_TRUE(Manager->loadAll());
	EXPECT_EQ(Manager->getProfileCount(), 1);
	EXPECT_EQ(Manager->getCommonProfile()->getInt("MusicVolume"), 30);
	EXPECT_EQ(Manager->getGlobalProfile()->getInt("Unlocked"), 2);
	// The combined file contains the players, so it gets the closed mode of a user file.
	EXPECT_EQ(modeOf(userFile()) & 0077, 0u);

	// The reverse direction: a save started from a player must keep the global value.
	ASSERT_TRUE(Manager->getProfile(0)->save());
	Manager = makeManager();
	ASSERT_TRUE(Manager->loadAll());
	EXPECT_EQ(Manager->getGlobalProfile()->getInt("Unlocked"), 2);
}

// Each way of failing must leave the old bytes, no stray file and two error lines: one for the
// cause, one for the outcome.
TEST_F(CProfileManagerTest, AFailedSaveAnswersFalseAndKeepsTheOldFile)
{
	ASSERT_TRUE(Manager->addProfile(L"Anna"));
	ASSERT_TRUE(Manager->saveUserProfiles());
	const std::string old = test::readWholeFile(userFile());
	// The new file has to be larger than the limit set below, which is the old size plus 64 bytes.
	// One of these names alone takes 46 characters, 92 bytes in UTF-16.
	for (int i = 0; i < 9; ++i)
		ASSERT_TRUE(Manager->addProfile(L"Player with a long name to make the file grow " + std::to_wstring(i)));

	struct SCase
	{
		const char* What;
		const char* Cause;
		std::function<bool()> Save;
	};
	const SCase cases[] = {
		{"the disk is full", "Could not write",
		 [&] {
			 // Lives inside the lambda, so the limit is lifted again before the file is read back
			 // and compared.
			 CScopedFileSizeLimit limit(old.size() + 64);
			 return Manager->saveUserProfiles();
		 }},
		{"the rename fails", "Could not replace",
		 [&] {
			 FileSystem->FailRenames = true;
			 const bool saved = Manager->getProfile(0)->save();
			 FileSystem->FailRenames = false;
			 return saved;
		 }},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.What);
		test::CScopedLogCapture log;
		EXPECT_FALSE(c.Save());
		EXPECT_TRUE(logged(log, c.Cause, ELL_ERROR));
		EXPECT_TRUE(logged(log, "Could not save the profiles; the old file stays:", ELL_ERROR));
		EXPECT_EQ(test::readWholeFile(userFile()), old);
		// no temporary is left behind
		EXPECT_EQ(entriesOf(userFolder()), std::vector<std::string>{"profile.dat"});
	}
	// The failures did not harm the profiles in memory: the same manager now saves all ten, Anna
	// and the nine added later.
	ASSERT_TRUE(Manager->saveUserProfiles());
	Manager = makeManager();
	ASSERT_TRUE(Manager->loadUserProfiles());
	EXPECT_EQ(Manager->getProfileCount(), 10);
}

TEST_F(CProfileManagerTest, TheNextSaveRemovesWhatASaveCutOffLeft)
{
	// Ten players with 5000 values each make a save take long enough for the loop below to catch
	// it half done.
	for (int player = 0; player < 10; ++player) {
		ASSERT_TRUE(Manager->addProfile(L"Player " + std::to_wstring(player)));
		for (int i = 0; i < 5000; ++i)
			Manager->getProfile(player)->setInt("Value" + std::to_string(i), i);
	}
	ASSERT_TRUE(Manager->saveUserProfiles());
	// Its name begins like the profiles file but is not a temporary of a save, so the cleaning up
	// must leave it alone.
	std::ofstream(userFolder() + "/profile.dat.notes") << "mine";

	// a child saves again and again and is killed while a save is under way
	const pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0) {
		// The child stays in this loop until it is killed and so does not run the rest of the
		// test.
		for (;;)
			Manager->saveUserProfiles();
	}
	auto partial = [&] {
		for (const auto& name : entriesOf(userFolder()))
			if (name.rfind("profile.dat.partial", 0) == 0)
				return true;
		return false;
	};
	// Ends the wait after twenty seconds, so a save that is not caught fails the test instead of
	// hanging it.
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	while (!partial() && std::chrono::steady_clock::now() < deadline)
		std::this_thread::sleep_for(std::chrono::microseconds(200));
	// SIGKILL cannot be handled, so the child gets no chance to tidy up after itself.
	kill(child, SIGKILL);
	int status = 0;
	// Waits until the child is really gone, so that nothing changes in the folder while the parent
	// looks at it and saves.
	waitpid(child, &status, 0);
	ASSERT_TRUE(partial()) << "no save was caught under way";

	test::CScopedLogCapture log;
	ASSERT_TRUE(Manager->saveUserProfiles());
	EXPECT_EQ(entriesOf(userFolder()), (std::vector<std::string>{"profile.dat", "profile.dat.notes"}));
	EXPECT_TRUE(logged(log, "Removed the temporary file of an unfinished save", ELL_INFORMATION));
	Manager = makeManager();
	ASSERT_TRUE(Manager->loadUserProfiles());
	EXPECT_EQ(Manager->getProfileCount(), 10);
}

// Both calls must fail with an error in the log, one from looking for the folder to save in, the
// other from looking for the file to read.
TEST_F(CProfileManagerTest, NoDataFolderMeansNoSaveAndNoLoad)
{
	// the data home is a file: no folder can be made under it
	Root.writeFile("xdg", "not a folder");
	test::CScopedLogCapture log;
	EXPECT_FALSE(Manager->saveUserProfiles());
	EXPECT_FALSE(Manager->loadUserProfiles());
	EXPECT_TRUE(logged(log, "no data folder", ELL_ERROR));
	EXPECT_TRUE(logged(log, "No data folder for the profiles file", ELL_ERROR));

	auto detached = CSmartPointer<CProfileManager>::adopt(new CProfileManager(nullptr, nullptr));
	EXPECT_FALSE(detached->saveSharedProfiles());
	// Without a file system there is nothing to read, which loadAll() does not count as a failure;
	// saving does fail.
	EXPECT_TRUE(detached->loadAll());
}

// Damage comes in two kinds. Bytes in which no profiles are found make the load answer false; a
// file cut off after its beginning answers true with a warning and keeps what could be read.
TEST_F(CProfileManagerTest, AFileThatIsNoProfilesFileLeavesTheDefaults)
{
	struct SCase
	{
		const char* What;
		std::string Bytes;
		bool Loaded;
		const char* Logged;
	};
	// Two of the inputs contain zero bytes and are given with their length of 10. In the UTF-16
	// one, the bytes 00 D8 form the first half of a surrogate pair, followed by '>' instead of the
	// second half.
	const SCase cases[] = {
		{"empty", "", false, "holds no profiles"},
		{"random bytes", std::string("\x93\x00\xff\x10<\x01\x7f>\xfe\xff", 10), false, "holds no profiles"},
		{"other XML", "<?xml version=\"1.0\"?><Dictionary><s n=\"a\">b</s></Dictionary>", false, "holds no profiles"},
		{"cut in a tag", "<Profiles><Profile Name=\"Anna", true, "ends early"},
		{"cut in a block", "<Profiles><Profile Name=\"Anna\"><Parameters><int Name=\"Level\" Va", true, "ends early"},
		{"UTF-16 with a lone surrogate", std::string("\xff\xfe<\0P\0\x00\xd8>\0", 10), false, "holds no profiles"},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.What);
		Root.writeFile("xdg/Tarnvale/Quellbay/profile.dat", c.Bytes);
		Manager = makeManager();
		test::CScopedLogCapture log;
		EXPECT_EQ(Manager->loadUserProfiles(), c.Loaded);
		EXPECT_TRUE(logged(log, c.Logged, ELL_WARNING));
		// loadAll() answers true even for the contents that loadUserProfiles() has just refused.
		EXPECT_TRUE(Manager->loadAll());
		EXPECT_EQ(Manager->getCommonProfile()->getInt("MusicVolume"), 80);
		// Covers players read from a file that was cut off: whatever number came through, each
		// must have its defaults.
		for (int i = 0; i < Manager->getProfileCount(); ++i)
			EXPECT_TRUE(Manager->getProfile(i)->getBool("Tutorial"));
	}

	// larger than any profiles file: not read at all; one of the largest size still is
	const std::string path = userFile();
	const std::string largest = "<Profiles><Profile Name=\"Big\"/></Profiles>";
	// Spaces after the closing tag bring the file to exactly the largest size that is read.
	Root.writeFile("xdg/Tarnvale/Quellbay/profile.dat",
		largest + std::string(size_t(CProfileManager::MaximumFileSize) - largest.size(), ' '));
	Manager = makeManager();
	EXPECT_TRUE(Manager->loadUserProfiles());
	EXPECT_EQ(Manager->getProfileCount(), 1);
	// truncate() can also lengthen a file; here it adds a single byte, which takes the file over
	// the limit.
	ASSERT_EQ(truncate(path.c_str(), CProfileManager::MaximumFileSize + 1), 0);
	test::CScopedLogCapture log;
	EXPECT_FALSE(Manager->loadUserProfiles());
	EXPECT_TRUE(logged(log, "too large", ELL_WARNING));
}

// The link itself gives way to a regular file and its target keeps its text. Writing through the
// link would have changed a file elsewhere.
TEST_F(CProfileManagerTest, TheSharedFileIsNeverWrittenThroughALink)
{
	makeSharedFolder();
	Root.writeFile("elsewhere.txt", "keep me");
	std::filesystem::create_symlink(Root / "elsewhere.txt", sharedFile());
	Manager->getGlobalProfile()->setInt("Unlocked", 1);
	ASSERT_TRUE(Manager->saveSharedProfiles());
	EXPECT_EQ(test::readWholeFile(Root / "elsewhere.txt"), "keep me");
	EXPECT_TRUE(S_ISREG(modeOf(sharedFile())));
}

} // namespace
} // namespace korvix
