/*
 * Checks the content manager: how it turns a path or an open file into a content object, when it
 * caches, shares or copies that object, and when it lets go of it. Requests run through the folder
 * stack and path checks, then the cache, then the processor registered for the type, which here is
 * a stub that counts loads and records calls. Files live in memory except where saving needs a
 * real folder. Many checks rest on reference counts: a cached object nobody else holds counts 1.
 * The last tests send device events through the manager and through a whole application, and
 * compare the recorded order of calls.
 */
#include "engine/app/CApplication.h"
#include "engine/app/EngineContentProcessors.h"
#include "engine/content/CContentManager.h"
#include "engine/content/CContentProcessorsManager.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/ListenerPriority.h"
#include "engine/core/SystemEvents.h"
#include "engine/video/CVideoDevice.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CFakePlatform.h"
#include "tests/support/CMemoryFileSystem.h"
#include "tests/support/CStubContent.h"
#include "tests/support/CStubContentProcessor.h"
#include "tests/support/CTemporaryFolder.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <irrlicht.h>

namespace korvix {
namespace {

using test::CStubContent;
using test::CStubContentProcessor;

// Type codes no engine processor uses; TypeA sorts before TypeZ.
constexpr ContentTypeCode TypeA = makeContentTypeCode("tsta");
constexpr ContentTypeCode TypeB = makeContentTypeCode("tstb");
constexpr ContentTypeCode TypeC = makeContentTypeCode("tstc");
constexpr ContentTypeCode TypeZ = makeContentTypeCode("tstz");
// No processor is registered for this code, so requests and saves with it take the missing
// processor path.
constexpr ContentTypeCode Unregistered = makeContentTypeCode("none");

// A content manager over files in memory and a registry of stub processors.
class CContentManagerTest : public ::testing::Test
{
protected:
	// Builds the three objects in order of dependency, as the registry is given the file system
	// and the manager is given both. One test calls this again for each of its cases to start with
	// an empty cache.
	void SetUp() override
	{
		Files = CSmartPointer<test::CMemoryFileSystem>::adopt(new test::CMemoryFileSystem());
		Processors = CSmartPointer<CContentProcessorsManager>::adopt(
			createEngineContentProcessors(nullptr, nullptr, Files.get(), nullptr));
		Manager = CSmartPointer<CContentManager>::adopt(new CContentManager(nullptr, Files.get(), Processors.get()));
	}

	// Registers a stub and returns a borrowed pointer: the registry's reference keeps it alive
	// after the local one ends. The pointer is good for as long as Processors is not replaced. Tag
	// is what tells stubs apart in Calls.
	CStubContentProcessor* addProcessor(ContentTypeCode type, uint32_t contentFlags, uint32_t priority = 0,
		const std::string& tag = "")
	{
		auto processor = CSmartPointer<CStubContentProcessor>::adopt(
			new CStubContentProcessor(type, contentFlags, priority, false, &Calls));
		processor->Tag = tag;
		Processors->addProcessor(processor.get());
		return processor.get();
	}

	// The manager returns a reference that belongs to the caller, so it is adopted and not counted
	// again. The cast holds just for types served by a stub processor.
	CSmartPointer<CStubContent> get(ContentTypeCode type, const std::string& path, bool useFolder = true)
	{
		return CSmartPointer<CStubContent>::adopt(static_cast<CStubContent*>(Manager->getContent(type, path, useFolder)));
	}

	// Cached by the test: the cache ends up with the only reference.
	CStubContent* cache(ContentTypeCode type, const std::string& name, std::vector<std::string>* destroyed = nullptr)
	{
		auto content = CSmartPointer<CStubContent>::adopt(
			new CStubContent(ContentId(Manager.get(), name), type, ECF_SHARED, true, destroyed));
		// The cache's reference is what keeps the returned pointer alive. A name already cached
		// for this type would be turned down here, so each call needs a fresh one.
		EXPECT_TRUE(Manager->addContent(content.get()));
		return content.get();
	}

	// Gives a borrowed pointer, or null when there is no entry. Looking up adds no reference, so
	// tests can read the count straight from the result.
	CContent* find(ContentTypeCode type, const std::string& name)
	{
		return Manager->findContent(type, ContentId(Manager.get(), name));
	}

	// Members are destroyed in reverse order: the manager goes first, then the registry and the
	// files, while Calls, which the stubs write to, outlives them.
	test::CScopedLogCapture Log;
	std::vector<std::string> Calls;
	CSmartPointer<test::CMemoryFileSystem> Files;
	CSmartPointer<CContentProcessorsManager> Processors;
	CSmartPointer<CContentManager> Manager;
};

// The state of the caching switch during the two requests of a case.
enum class ECaching
{
	On,
	Off,
	// on for the first request, off for the second
	OffAfterFirst
};

// Two requests for one path: how often the file is loaded, whether both
// callers get one object or copies of the cached one, and who holds what.
TEST_F(CContentManagerTest, FlagsAndCachingDecideWhatTwoRequestsGet)
{
	struct SCase
	{
		const char* Name;
		uint32_t Flags;
		ECaching Caching;
		// Loads the processor has made after both requests; 1 means the second was served from the
		// cache.
		int Loads;
		bool SameObject;
		// Whether both results are copies whose Original is the cached object.
		bool Copies;
		// Whether the cache has an entry after both requests, looked up whatever the switch says
		// by then.
		bool Cached;
		// Count of the first result while both are held: 3 is the cache plus two callers sharing
		// one object, 1 is a caller with an object of its own.
		int ReferencesOfFirst;
	};
	const SCase cases[] = {
		{"shared, caching on", ECF_SHARED, ECaching::On, 1, true, false, true, 3},
		{"copied, caching on", 0, ECaching::On, 1, false, true, true, 1},
		{"never cached, caching on", ECF_NEVER_CACHED, ECaching::On, 2, false, false, false, 1},
		{"shared, caching off", ECF_SHARED, ECaching::Off, 2, false, false, false, 1},
		{"copied, caching off", 0, ECaching::Off, 2, false, false, false, 1},
		{"never cached, caching off", ECF_NEVER_CACHED, ECaching::Off, 2, false, false, false, 1},
		// what was cached before caching went off is still handed out with a reference of its own
		{"shared, cached before caching went off", ECF_SHARED, ECaching::OffAfterFirst, 1, true, false, true, 3},
		{"copied, cached before caching went off", 0, ECaching::OffAfterFirst, 1, false, true, true, 1},
		{"never cached, caching off after the first", ECF_NEVER_CACHED, ECaching::OffAfterFirst, 2, false, false,
			false, 1},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Name);
		// Each case needs a new cache and registry; otherwise data/a.dat could be served from the
		// case before and the load count would be wrong.
		SetUp();
		Files->Files["data/a.dat"] = "a";
		CStubContentProcessor* processor = addProcessor(TypeA, c.Flags);
		// Turns caching on for OffAfterFirst too, so that the first request fills the cache before
		// the switch below.
		Manager->setCaching(c.Caching != ECaching::Off);

		auto first = get(TypeA, "data/a.dat");
		if (c.Caching == ECaching::OffAfterFirst)
			Manager->setCaching(false);
		auto second = get(TypeA, "data/a.dat");

		ASSERT_TRUE(first);
		ASSERT_TRUE(second);
		EXPECT_EQ(processor->Loads, c.Loads);
		EXPECT_EQ(first.get() == second.get(), c.SameObject);
		CContent* cached = find(TypeA, "data/a.dat");
		EXPECT_EQ(cached != nullptr, c.Cached);
		EXPECT_EQ(first->Original != nullptr && second->Original != nullptr, c.Copies);
		if (c.Copies) {
			EXPECT_EQ(first->Original, cached);
			EXPECT_EQ(second->Original, cached);
			// Both copies are alive here, yet the cached object counts 1, so a copy's Original is
			// a borrowed pointer and does not keep the object in memory.
			EXPECT_EQ(cached->getReferenceCount(), 1);
		}
		if (c.SameObject) {
			EXPECT_EQ(first.get(), cached);
		}
		EXPECT_EQ(first->getReferenceCount(), c.ReferencesOfFirst);

		// Dropping the callers' references takes a shared object from 3 to 1 and leaves the
		// original of copied content at 1.
		first = nullptr;
		second = nullptr;
		// whatever stays cached is held by the cache alone
		if (cached) {
			EXPECT_EQ(cached->getReferenceCount(), 1);
		}
	}
}

TEST_F(CContentManagerTest, OneFileIsOneEntryWhateverTheSpellingOfItsPath)
{
	Files->Files["fonts/big.xml"] = "font";
	CStubContentProcessor* processor = addProcessor(TypeA, ECF_SHARED);

	auto plain = get(TypeA, "fonts/big.xml");
	auto backslashes = get(TypeA, "fonts\\big.xml");
	auto dotted = get(TypeA, "./fonts//./big.xml");
	auto climbing = get(TypeA, "fonts/x/../big.xml");
	// an open file is known by its own name
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(
		Files->createMemoryReadFile(new char[1], 1, "fonts\\.\\big.xml", true));
	auto byFile = CSmartPointer<CContent>::adopt(Manager->getContent(TypeA, file.get()));

	ASSERT_TRUE(plain);
	EXPECT_EQ(processor->Loads, 1);
	// One opening under the tidied name shows that the other spellings never got as far as the
	// file system.
	EXPECT_EQ(Files->Opened, std::vector<std::string>{"fonts/big.xml"});
	EXPECT_EQ(backslashes.get(), plain.get());
	EXPECT_EQ(dotted.get(), plain.get());
	EXPECT_EQ(climbing.get(), plain.get());
	EXPECT_EQ(byFile.get(), plain.get());
	// The tidied path is also the name the object carries, which matters to code that later
	// removes it by its id.
	EXPECT_EQ(plain->getContentId().getName(), "fonts/big.xml");
}

// A file handed in already open is cached under its own name, so a later request by path finds the
// object. The path is not among the files in memory, so without that entry the second request
// would give null.
TEST_F(CContentManagerTest, LoadsAnOpenFileWithoutOpeningAnything)
{
	CStubContentProcessor* processor = addProcessor(TypeA, ECF_SHARED);
	auto file =
		CSmartPointer<irr::io::IReadFile>::adopt(Files->createMemoryReadFile(new char[1], 1, "images/b.png", true));

	auto content = CSmartPointer<CContent>::adopt(Manager->getContent(TypeA, file.get()));
	auto again = get(TypeA, "images/b.png");

	ASSERT_TRUE(content);
	EXPECT_EQ(again.get(), content.get());
	EXPECT_EQ(processor->Loads, 1);
	EXPECT_TRUE(Files->Opened.empty());
	// The cast selects the overload that takes an open file.
	EXPECT_EQ(Manager->getContent(TypeA, static_cast<irr::io::IReadFile*>(nullptr)), nullptr);
	// a file without a name has no identity to cache it under
	auto unnamed = CSmartPointer<irr::io::IReadFile>::adopt(Files->createMemoryReadFile(new char[1], 1, "", true));
	// The load count below stays at 1, so an unnamed file is turned down before the processor sees
	// it.
	EXPECT_EQ(Manager->getContent(TypeA, unnamed.get()), nullptr);
	EXPECT_EQ(processor->Loads, 1);
}

// A class that is to be copied for each caller but cannot be is a fault of
// that class: it is logged, the caller gets nothing, the cache keeps the object.
TEST_F(CContentManagerTest, NonSharedContentWithoutACopyIsLoggedAndGivesNull)
{
	Files->Files["broken.dat"] = "x";
	CStubContentProcessor* processor = addProcessor(TypeA, 0);
	processor->Copyable = false;

	EXPECT_FALSE(get(TypeA, "broken.dat"));
	EXPECT_FALSE(get(TypeA, "broken.dat"));

	// The load itself worked and the object was cached; it is the making of a copy that failed,
	// once per request. The second request therefore loads nothing but logs again, giving two
	// lines.
	EXPECT_EQ(processor->Loads, 1);
	ASSERT_NE(find(TypeA, "broken.dat"), nullptr);
	EXPECT_EQ(find(TypeA, "broken.dat")->getReferenceCount(), 1);
	ASSERT_EQ(Log.sink().Lines.size(), 2u);
	// The number is the code of TypeA in decimal, so changing the letters given for TypeA changes
	// this text.
	EXPECT_EQ(Log.sink().Lines[0].Text, "The content broken.dat of type #1635021684 is not shared and has no copy");
	EXPECT_EQ(Log.sink().Lines[0].Source, "CContentManager");
	EXPECT_EQ(Log.sink().Lines[0].Level, ELL_ERROR);
}

// Separates the quiet failures from the logged one. An empty path, a missing file and a failed
// load give null without a line in the log, while a type without a processor is a warning.
TEST_F(CContentManagerTest, FailuresGiveNullAndOnlyAMissingProcessorIsLogged)
{
	Files->Files["fonts/a.xml"] = "font";
	Files->Files["bad.dat"] = "bad";
	CStubContentProcessor* processor = addProcessor(TypeA, ECF_SHARED);
	processor->FailLoad = true;

	EXPECT_FALSE(get(TypeA, ""));
	// With a folder pushed an empty path could resolve to the folder itself. It still gives null
	// and opens nothing.
	Manager->pushFolder("fonts/a.xml");
	EXPECT_FALSE(get(TypeA, ""));
	Manager->popFolder();
	EXPECT_TRUE(Files->Opened.empty());
	// A file that cannot be opened does not reach the processor: the two loads counted below both
	// come from bad.dat.
	EXPECT_FALSE(get(TypeA, "missing.dat"));
	EXPECT_FALSE(get(TypeA, "bad.dat"));
	EXPECT_FALSE(get(TypeA, "bad.dat"));
	// a processor that fails leaves nothing in the cache: the next request tries again
	EXPECT_EQ(processor->Loads, 2);
	EXPECT_EQ(find(TypeA, "bad.dat"), nullptr);
	EXPECT_TRUE(Log.sink().Lines.empty());

	// This file exists, so the missing processor is the one reason left for the null.
	EXPECT_FALSE(get(Unregistered, "fonts/a.xml"));
	ASSERT_EQ(Log.sink().Lines.size(), 1u);
	EXPECT_EQ(Log.sink().Lines[0].Text, "IContentProcessor for the content fonts/a.xml and type #1701736302 not found");
	EXPECT_EQ(Log.sink().Lines[0].Source, "CContentManager");
	EXPECT_EQ(Log.sink().Lines[0].Level, ELL_WARNING);
}

// Saving goes by the type passed in and needs neither an id nor a cache entry: the content here
// has an empty id and was never added. The stub writes SaveText and returns SaveResult, so a save
// can be made to fail after it has written.
TEST_F(CContentManagerTest, SavesThroughTheProcessorOfTheType)
{
	test::CTemporaryFolder folder;
	CStubContentProcessor* processor = addProcessor(TypeA, ECF_SHARED);
	auto content = CSmartPointer<CStubContent>::adopt(new CStubContent(ContentId(), TypeA, ECF_SHARED));

	processor->SaveText = "new";
	EXPECT_TRUE(Manager->saveContent(TypeA, content.get(), folder / "out.dat", 7));
	// The processor is told the final path, although the bytes reach it by way of a temporary
	// file.
	EXPECT_EQ(processor->SavedFiles, std::vector<std::string>{folder / "out.dat"});
	// The 7 passed to saveContent arrives at the processor unchanged.
	EXPECT_EQ(processor->LastExtra, 7);
	EXPECT_EQ(test::readWholeFile(folder / "out.dat"), "new");
	// a save that fails after writing leaves the old file whole, and no temporary beside it
	processor->SaveText = "half";
	processor->SaveResult = false;
	EXPECT_FALSE(Manager->saveContent(TypeA, content.get(), folder / "out.dat"));
	EXPECT_EQ(test::readWholeFile(folder / "out.dat"), "new");
	// Counts the entries of the folder: out.dat alone. This has to come before keep.dat is
	// written, which would make it two.
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
	EXPECT_TRUE(Log.sink().Lines.empty());
	// not writable: false, with the reason the file could not be made
	EXPECT_FALSE(Manager->saveContent(TypeA, content.get(), folder / "no-such-folder/out.dat"));
	ASSERT_EQ(Log.sink().Lines.size(), 1u);
	EXPECT_EQ(Log.sink().Lines[0].Source, folder / "no-such-folder/out.dat");
	EXPECT_EQ(Log.sink().Lines[0].Level, ELL_ERROR);
	Log.sink().Lines.clear();

	// without content the old file is not truncated
	folder.writeFile("keep.dat", "old");
	EXPECT_FALSE(Manager->saveContent(TypeA, nullptr, folder / "keep.dat"));
	EXPECT_EQ(test::readWholeFile(folder / "keep.dat"), "old");
	EXPECT_TRUE(Log.contains("No content to save to " + folder / "keep.dat", ELL_ERROR));

	EXPECT_FALSE(Manager->saveContent(Unregistered, content.get(), "out.xml"));
	EXPECT_EQ(Log.sink().Lines.back().Text, "IContentProcessor for saving the content out.xml of type #1701736302 not found");
	EXPECT_EQ(Log.sink().Lines.back().Source, "CContentManager");
	EXPECT_EQ(Log.sink().Lines.back().Level, ELL_WARNING);
	// neither the unwritable file nor the missing content reached the processor
	EXPECT_EQ(processor->SavedFiles.size(), 2u);

	// a path written with backslashes names the same file
	processor->SaveResult = true;
	processor->SaveText = "back";
	EXPECT_TRUE(Manager->saveContent(TypeA, content.get(), folder.path() + "\\back.dat"));
	EXPECT_EQ(test::readWholeFile(folder / "back.dat"), "back");
}

// Paths fetched while a content file is read resolve against that file, and
// must not leave the content folders; the game's own requests may name any file.
TEST_F(CContentManagerTest, PathsResolveAgainstTheFileBeingRead)
{
	struct SCase
	{
		const char* TopFolder; // null: nothing pushed
		const char* Path;
		// False starts from the content root instead of the folder of the file being read. The
		// limit on leaving the content folders applies either way once a file is pushed.
		bool UseFolder;
		const char* Opened; // null: refused and logged
	};
	// The climb is counted from the folder of the pushed file. From scenes/Main.kscn one step up
	// reaches the root, so ../images/a.png opens images/a.png, while ../../a.png needs two and is
	// refused. From /data/scenes there are two steps to use, so three are refused. Below C:/ the
	// same two lead to C:/images/a.png, and below //host/share the folder scenes allows one. An
	// absolute path passes when nothing is pushed.
	const SCase cases[] = {
		{"scenes/Main.kscn", "images/a.png", true, "scenes/images/a.png"},
		{"scenes/Main.kscn", "images/a.png", false, "images/a.png"},
		{nullptr, "images/a.png", true, "images/a.png"},
		{"scenes/Main.kscn", "../images/a.png", true, "images/a.png"},
		{"scenes\\Main.kscn", "..\\images\\.\\a.png", true, "images/a.png"},
		{"/data/scenes/Main.kscn", "../images/a.png", true, "/data/images/a.png"},
		{nullptr, "/srv/game/a.png", true, "/srv/game/a.png"},
		{"scenes/Main.kscn", "../../a.png", true, nullptr},
		{"scenes/Main.kscn", "/etc/passwd", true, nullptr},
		{"scenes/Main.kscn", "/etc/passwd", false, nullptr},
		{"scenes/Main.kscn", "../a.png", false, nullptr},
		{"/data/scenes/Main.kscn", "../../../etc/passwd", true, nullptr},
		{"/data/scenes/Main.kscn", "/etc/passwd", true, nullptr},
		{"scenes/Main.kscn", "../..", true, nullptr},
		{"scenes/Main.kscn", "..", false, nullptr},
		// a drive or a share is the root: the climb is counted below it
		{"C:/data/scenes/Main.kscn", "../../images/a.png", true, "C:/images/a.png"},
		{"C:/data/scenes/Main.kscn", "../../../a.png", true, nullptr},
		{"//host/share/scenes/Main.kscn", "../images/a.png", true, "//host/share/images/a.png"},
		{"//host/share/scenes/Main.kscn", "../../a.png", true, nullptr},
	};
	addProcessor(TypeA, ECF_SHARED);
	for (const SCase& c : cases) {
		SCOPED_TRACE(std::string(c.TopFolder ? c.TopFolder : "(none)") + " " + c.Path);
		Files->Opened.clear();
		Log.sink().Lines.clear();
		if (c.TopFolder)
			Manager->pushFolder(c.TopFolder);

		// Null in each row, refused or not, because no file was put in memory. What tells the rows
		// apart is Opened, which records the attempt even when the file is missing.
		EXPECT_FALSE(get(TypeA, c.Path, c.UseFolder));
		if (c.Opened) {
			EXPECT_EQ(Files->Opened, std::vector<std::string>{c.Opened});
			EXPECT_TRUE(Log.sink().Lines.empty());
		} else {
			EXPECT_TRUE(Files->Opened.empty());
			ASSERT_EQ(Log.sink().Lines.size(), 1u);
			// The message quotes both paths as they were given, before tidying. A row that expects
			// a refusal must name a TopFolder, since a null one cannot be joined to the string.
			EXPECT_EQ(Log.sink().Lines[0].Text,
				std::string("Refused the path ") + c.Path + " named in " + c.TopFolder +
					": it leaves the content folders");
			EXPECT_EQ(Log.sink().Lines[0].Level, ELL_ERROR);
		}
		// Balances the push, so that the next row starts from the bottom entry again.
		if (c.TopFolder)
			Manager->popFolder();
	}
}

// The stack starts with one empty entry, which stands for no folder and makes paths resolve to
// themselves. Popping never removes it, so surplus pops are harmless and depth stays at least 1.
TEST_F(CContentManagerTest, FolderStackKeepsItsEmptyBottomEntry)
{
	Manager->popFolder();
	EXPECT_EQ(Manager->getFolderDepth(), 1u);
	EXPECT_EQ(Manager->resolveFolderPath("a/b.png"), "a/b.png");

	Manager->pushFolder("scenes/Main.kscn");
	Manager->pushFolder("scenes/sub/Part.kscn");
	// Just the top entry counts, and of it just the folder part: scenes/sub/Part.kscn gives
	// scenes/sub/. The entries below are not joined to it.
	EXPECT_EQ(Manager->resolveFolderPath("b.png"), "scenes/sub/b.png");
	Manager->popFolder();
	EXPECT_EQ(Manager->resolveFolderPath("b.png"), "scenes/b.png");
	// The reverse of resolving: the folder of the top entry, scenes/, is taken off the front.
	EXPECT_EQ(Manager->relativeFolderPath("scenes/images/a.png"), "images/a.png");
	Manager->popFolder();
	Manager->popFolder();
	EXPECT_EQ(Manager->getFolderDepth(), 1u);
}

// Follows the counts of objects as they enter and leave the cache. An accepted add takes one
// reference and a refused one takes none, so the caller's own reference is unaffected either way.
TEST_F(CContentManagerTest, AddAndRemoveKeepOneReferencePerEntry)
{
	auto content =
		CSmartPointer<CStubContent>::adopt(new CStubContent(ContentId(Manager.get(), "add/one"), TypeA, ECF_SHARED));
	auto sameName =
		CSmartPointer<CStubContent>::adopt(new CStubContent(ContentId(Manager.get(), "add/one"), TypeA, ECF_SHARED));
	auto neverCached = CSmartPointer<CStubContent>::adopt(
		new CStubContent(ContentId(Manager.get(), "add/never"), TypeA, ECF_NEVER_CACHED));

	EXPECT_FALSE(Manager->addContent(nullptr));
	EXPECT_FALSE(Manager->addContent(neverCached.get()));
	EXPECT_TRUE(Manager->addContent(content.get()));
	// The first object under a name stays; a second is turned down and does not replace it.
	EXPECT_FALSE(Manager->addContent(sameName.get()));
	EXPECT_EQ(content->getReferenceCount(), 2);
	EXPECT_EQ(sameName->getReferenceCount(), 1);
	EXPECT_EQ(find(TypeA, "add/one"), content.get());
	// the owner is not part of the key
	EXPECT_EQ(Manager->findContent(TypeA, ContentId(nullptr, "add/one")), content.get());
	EXPECT_EQ(find(TypeB, "add/one"), nullptr);

	// under a name of the caller's choosing, in the map of the object's own type
	EXPECT_TRUE(Manager->addContent(ContentId(Manager.get(), "add/alias"), sameName.get()));
	EXPECT_EQ(find(TypeA, "add/alias"), sameName.get());

	// Removal gives back the cache's reference, taking the count from 2 to 1. The test's own
	// reference keeps the object usable for the check below.
	Manager->removeContent(content.get());
	Manager->removeContent(nullptr);
	EXPECT_EQ(content->getReferenceCount(), 1);
	EXPECT_EQ(find(TypeA, "add/one"), nullptr);

	// The entry is already gone, so the refusal comes from the switch and not from a duplicate
	// name.
	Manager->setCaching(false);
	EXPECT_FALSE(Manager->addContent(content.get()));
	EXPECT_EQ(content->getReferenceCount(), 1);
}

TEST_F(CContentManagerTest, ReleaseUnusedContentGoesByTypeThenNameAndKeepsWhatIsHeld)
{
	std::vector<std::string> destroyed;
	// name ids are given in the order names are first seen
	CStubContent* zeta = cache(TypeA, "unused/zeta", &destroyed);
	CStubContent* alpha = cache(TypeA, "unused/alpha", &destroyed);
	// This constructor adds a reference to the cache's one, where adopt would not, so kept counts
	// 2 and survives the first two releases.
	CSmartPointer<CStubContent> kept(cache(TypeA, "unused/kept", &destroyed));
	CStubContent* heldByLater = cache(TypeA, "unused/held-by-later", &destroyed);
	CStubContent* texture = cache(TypeZ, "unused/texture", &destroyed);
	CStubContent* holder = cache(TypeZ, "unused/holder", &destroyed);
	(void)zeta;
	// an earlier object holds a later one, and a later one an earlier one
	alpha->hold(texture);
	holder->hold(heldByLater);

	// One pass, in order, with the count looked at when an entry's turn comes. Destroying alpha
	// drops texture to 1 before TypeZ is reached, so texture goes in the same pass. Destroying
	// holder frees held-by-later too late, as TypeA is already done. After this call zeta, alpha,
	// texture and holder point to destroyed objects.
	Manager->releaseUnusedContent();
	EXPECT_EQ(destroyed,
		(std::vector<std::string>{"unused/zeta", "unused/alpha", "unused/texture", "unused/holder"}));
	ASSERT_EQ(find(TypeA, "unused/held-by-later"), heldByLater);
	EXPECT_EQ(heldByLater->getReferenceCount(), 1);

	// The second pass finds held-by-later at 1 and takes it; kept still has its outside holder.
	Manager->releaseUnusedContent();
	EXPECT_EQ(destroyed.back(), "unused/held-by-later");
	EXPECT_EQ(find(TypeA, "unused/kept"), kept.get());
	EXPECT_EQ(kept->getReferenceCount(), 2);

	kept = nullptr;
	Manager->releaseUnusedContent();
	EXPECT_EQ(destroyed.back(), "unused/kept");
	EXPECT_EQ(find(TypeA, "unused/kept"), nullptr);
}

TEST_F(CContentManagerTest, ReleaseAllContentDropsEveryEntryInOrder)
{
	// Declared before held, so that held is released first at the end of the test and can still
	// add its name to a living list.
	std::vector<std::string> destroyed;
	cache(TypeZ, "all/last", &destroyed);
	cache(TypeA, "all/second", &destroyed);
	cache(TypeA, "all/first", &destroyed);
	CSmartPointer<CStubContent> held(cache(TypeA, "all/held", &destroyed));

	// Unlike releasing the unused, this empties the cache whatever the counts are. An object held
	// elsewhere leaves the cache but lives on, which is why all/held is not in the list.
	Manager->releaseAllContent();

	// TypeA comes before TypeZ although all/last was cached first, and second comes before first
	// because its name was seen earlier.
	EXPECT_EQ(destroyed, (std::vector<std::string>{"all/second", "all/first", "all/last"}));
	EXPECT_EQ(held->getReferenceCount(), 1);
	EXPECT_EQ(find(TypeA, "all/held"), nullptr);

	// the manager's end releases what is still cached
	cache(TypeA, "all/at-the-end", &destroyed);
	Manager = nullptr;
	EXPECT_EQ(destroyed.back(), "all/at-the-end");
}

// A device event goes to the processor of each cached type with that type's
// cache, lowest priority first; types without entries or processor are left out.
TEST_F(CContentManagerTest, DeviceEventsReachTheProcessorsOfCachedTypesByPriority)
{
	auto irrlicht = CSmartPointer<irr::IrrlichtDevice>::adopt(irr::createDevice(irr::video::EDT_NULL));
	ASSERT_TRUE(irrlicht);
	auto device = CSmartPointer<video::CVideoDevice>::adopt(new video::CVideoDevice(irrlicht.get(), nullptr));
	irr::video::IVideoDriver* driver = device->getVideoDriver();
	// Replaces the fixture's manager with one that has a driver, so that losing and regaining it
	// can be seen. This must come before anything is cached, because the entries live in the
	// manager.
	Manager = CSmartPointer<CContentManager>::adopt(new CContentManager(driver, Files.get(), Processors.get()));
	EXPECT_EQ(Manager->getCategoryMask() & EEC_DEVICE, static_cast<uint32_t>(EEC_DEVICE));
	// The stub with the higher number is added first, so the expected order can come from the
	// priorities and not from the order of adding.
	addProcessor(TypeA, ECF_SHARED, 1, "a");
	addProcessor(TypeB, ECF_SHARED, 0, "b");
	addProcessor(TypeC, ECF_SHARED, 0, "c");
	addProcessor(TypeZ, ECF_SHARED, 0, "z");
	cache(TypeA, "devices/a1");
	cache(TypeA, "devices/a2");
	cache(TypeB, "devices/b1");
	// Leaves TypeC with no entries after it has had one, which must count the same as TypeZ, where
	// nothing was ever cached.
	Manager->removeContent(cache(TypeC, "devices/c1"));
	// Adding to the cache needs no processor, so a device event can meet a type that has none and
	// has to pass over it.
	cache(Unregistered, "devices/none");

	CScopedEvent<CEventSystemDeviceVideoDriverDestroyed> destroyed;
	EXPECT_FALSE(Manager->route(ERM_SELF_THEN_DOWN, destroyed.get()));
	EXPECT_EQ(Manager->getVideoDriver(), nullptr);
	// The event carries the video device, and the manager takes its driver from there.
	CScopedEvent<CEventSystemDeviceVideoDriverCreated> created(device.get());
	EXPECT_FALSE(Manager->route(ERM_SELF_THEN_DOWN, created.get()));
	EXPECT_EQ(Manager->getVideoDriver(), driver);

	// For each event b with priority 0 comes before a with priority 1, and a gets both its objects
	// in one call. The numbers 9 and 10 are the destroyed and created events.
	EXPECT_EQ(Calls, (std::vector<std::string>{"b handleAll 9 devices/b1", "a handleAll 9 devices/a1 devices/a2",
						 "b handleAll 10 devices/b1", "a handleAll 10 devices/a1 devices/a2"}));
}

// Through the application: the processors manager (priority -1) lets the
// processors follow the driver before the content manager (priority 1) hands
// them their cached content.
TEST(CContentManagerApplicationTest, DeviceRecreationReachesProcessorsThenTheirCache)
{
	test::CScopedLogCapture log;
	auto windows = CSmartPointer<test::CFakeWindowSystem>::adopt(new test::CFakeWindowSystem());
	auto clock = CSmartPointer<test::CFakeClock>::adopt(new test::CFakeClock());
	SApplicationParameters parameters;
	parameters.WindowSystem = windows.get();
	parameters.Clock = clock.get();
	auto application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
	ASSERT_TRUE(application);
	ASSERT_TRUE(application->getContentProcessorsManager());

	std::vector<std::string> calls;
	auto processor = CSmartPointer<CStubContentProcessor>::adopt(
		new CStubContentProcessor(TypeA, ECF_SHARED, 1, true, &calls));
	processor->Tag = "texture";
	application->getContentProcessorsManager()->addProcessor(processor.get());

	auto manager = CSmartPointer<CContentManager>::adopt(application->createContentManager());
	ASSERT_TRUE(manager);
	// A count of 1 means the caller owns the new manager and the application keeps no reference to
	// it.
	EXPECT_EQ(manager->getReferenceCount(), 1);
	EXPECT_EQ(manager->getVideoDriver(), application->getVideoDriver());
	EXPECT_EQ(manager->getFileSystem(), application->getFileSystem());
	EXPECT_EQ(manager->getContentProcessorsManager(), application->getContentProcessorsManager());
	// Puts the manager among the listeners, which is how the events of recreateDevice get to it.
	application->addEventListener(manager.get(), ELP_CONTENT_MANAGER);
	auto content = CSmartPointer<CStubContent>::adopt(
		new CStubContent(ContentId(manager.get(), "app/texture"), TypeA, ECF_SHARED));
	ASSERT_TRUE(manager->addContent(content.get()));

	// One call sends both events: the old driver goes, then the new one arrives.
	ASSERT_TRUE(application->recreateDevice(parameters));

	// For each event the processor hears of the driver change first and is then handed its cached
	// content, so by the time it gets the content at event 10 it has already had the news of the
	// new driver.
	EXPECT_EQ(calls, (std::vector<std::string>{"texture event 9", "texture handleAll 9 app/texture",
						 "texture event 10", "texture handleAll 10 app/texture"}));
	EXPECT_EQ(manager->getVideoDriver(), application->getVideoDriver());
	EXPECT_EQ(application->getContentProcessorsManager()->getVideoDriver(), application->getVideoDriver());
	// The manager is declared after the application, so this test's reference to it ends first; it
	// is taken off the listeners while both still exist.
	application->removeEventListener(manager.get());
}

} // namespace
} // namespace korvix
