/*
 * Writes a small content folder into a temporary place, mounts it in a fresh content bed and
 * checks what becomes of the entries of a "LoadFirst.xml". The fixture's constructor writes the
 * files that the entries name; loadList() then writes the list, builds the bed on the folder and
 * answers what the load answered. The bed does not exist before that, so a test has to load first
 * and ask the dictionary, the sound manager or the loaded content afterwards.
 */
#include "tests/content/CContentCheckBed.h"
#include "tests/support/AtlasFixtures.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CTemporaryFolder.h"
#include "tests/support/SoundFiles.h"

#include "engine/content/CTextDictionary.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/sound/CSoundCue.h"
#include "engine/sound/CSoundManager.h"
#include "engine/sound/CSoundPack.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace korvix::test {
namespace {

// A small content folder: a dictionary, an atlas collection and a sound pack.
class LoadFirstContent : public testing::Test
{
protected:
	// The mounted content is the folder "content"; one file lies beside it, outside.
	LoadFirstContent()
	{
		Folder.writeFile("content/strings/Dictionary.xml", "<Dictionary><s n=\"Hello\">Hi there</s></Dictionary>");
		std::filesystem::create_directories(Folder / "content/art");
		writeUiAtlas(Folder / "content/art");
		const Bytes wav = pcmWav(1, 22050, 16, 100);
		// The string is built from both ends of the buffer, so zero bytes in the sound data do not
		// cut the file short.
		Folder.writeFile("content/sounds/beep.wav", std::string(wav.begin(), wav.end()));
		Folder.writeFile("content/sounds/Pack.xml",
			"<SoundPack><SoundCue Name=\"Beep\"><Sound Filename=\"beep.wav\"/></SoundCue></SoundPack>");
		// From the content root "../outside.xml" names a file that exists, so a refusal comes from
		// the path and not from a missing file.
		Folder.writeFile("outside.xml", "<Dictionary><s n=\"Outside\">no</s></Dictionary>");
		Folder.writeFile("content/ui/Templates.kscn",
			"<SceneNode Type=\"TemplateCollectionNode\"><SceneNode Type=\"BaseNode\"><Properties>"
			"<string Name=\"Name\" Value=\"Look\"/></Properties></SceneNode></SceneNode>");
		// An existing scene whose root is no template collection, for the entry that names the
		// wrong type of file.
		Folder.writeFile("content/ui/Plain.kscn", "<SceneNode Type=\"SceneNode\"/>");
	}

	bool loadList(const std::string& entries)
	{
		Folder.writeFile("content/LoadFirst.xml", "<LoadFirst>" + entries + "</LoadFirst>");
		// The list has to be on disk before the load below; a second call replaces both the list
		// and the bed.
		Bed = std::make_unique<CContentCheckBed>(Folder / "content", L"");
		return Bed->LoadedFirst.load("LoadFirst.xml");
	}

	bool knowsPicture(const std::string& name) const
	{
		return Bed->Content->findContent(ECT_ATLAS_TEXTURE, ContentId(Bed->Content.get(), name)) != nullptr;
	}

	// Declared before Bed and so destroyed after it: the folder outlives the bed mounted on it.
	CTemporaryFolder Folder;
	std::unique_ptr<CContentCheckBed> Bed;
};

TEST_F(LoadFirstContent, EveryEntryLoadsInItsWay)
{
	CScopedLogCapture log;
	EXPECT_TRUE(loadList("<Dictionary File=\"strings/Dictionary.xml\"/><AtlasTextureCollection File=\"art/ui.atxc\"/>"
						 "<SoundPack File=\"sounds/Pack.xml\"/>"));
	EXPECT_EQ(Bed->Application->getTextDictionary()->lookup("Hello"), L"Hi there");
	EXPECT_TRUE(knowsPicture("ui/red.png"));
	// Three entries, but two held objects: the dictionary's texts go to the application, while the
	// atlas collection and the sound pack are kept in the order of the list, which puts the pack
	// at index 1.
	ASSERT_EQ(Bed->LoadedFirst.getLoaded().size(), 2u);
	auto* pack = dynamic_cast<CSoundPack*>(Bed->LoadedFirst.getLoaded()[1].get());
	ASSERT_TRUE(pack);
	EXPECT_EQ(pack->getCueCount(), 1u);
	// registered: a second cue of the same name is refused
	auto again = CSmartPointer<CSoundCue>::adopt(new CSoundCue(NameId("Beep")));
	EXPECT_FALSE(Bed->Application->getSoundManager()->registerCue(again.get()));
	// the collection is held, so its pictures stay known when unused content goes
	Bed->Content->releaseUnusedContent();
	EXPECT_TRUE(knowsPicture("ui/red.png"));
}

// A bad entry is logged and makes the answer false; the entries after it still load.
TEST_F(LoadFirstContent, BadEntriesAreRefusedAndTheRestLoads)
{
	struct SCase
	{
		const char* Entry;
		const char* Line;
	};
	// A path that climbs out, an absolute one and an empty one share one message. A missing file
	// is reported in words that depend on the kind of entry.
	const SCase cases[] = {
		{"<Dictionary File=\"../outside.xml\"/>", "Refused a path to load first outside the content"},
		{"<AtlasTextureCollection File=\"/etc/passwd\"/>", "Refused a path to load first outside the content"},
		{"<SoundPack File=\"\"/>", "Refused a path to load first outside the content"},
		{"<AtlasTextureCollection File=\"missing.xml\"/>", "Could not load the content to load first"},
		{"<Dictionary File=\"missing.xml\"/>", "Could not load the dictionary"},
		{"<Texture File=\"art/sheet.png\"/>", "Unknown kind of content to load first"},
		{"<TemplateCollection File=\"ui/Plain.kscn\"/>", "Could not load the template collection"},
		{"<TemplateCollection File=\"../outside.xml\"/>", "Refused a path to load first outside the content"},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Entry);
		CScopedLogCapture log;
		// The good entry stands after the bad one, so its picture is known only if the load went
		// on past the failure.
		EXPECT_FALSE(loadList(std::string(c.Entry) + "<AtlasTextureCollection File=\"art/ui.atxc\"/>"));
		EXPECT_TRUE(log.contains(c.Line)) << c.Line;
		EXPECT_TRUE(knowsPicture("ui/red.png"));
		// A key that is not in the dictionary comes back between percent signs; had the outside
		// file been read, the answer would be "no".
		EXPECT_EQ(Bed->Application->getTextDictionary()->lookup("Outside"), L"%Outside%");
		// Ends this bed before the next is built; the assignment in loadList() alone would have
		// two alive for a moment.
		Bed.reset();
	}
}

// The scene manager's templates: the collection is held and answered.
TEST_F(LoadFirstContent, TheTemplateCollectionIsHeldForTheSceneManager)
{
	CScopedLogCapture log;
	EXPECT_TRUE(loadList("<TemplateCollection File=\"ui/Templates.kscn\"/>"));
	TemplateCollectionNode* templates = Bed->LoadedFirst.getTemplateCollection();
	ASSERT_NE(templates, nullptr);
	EXPECT_NE(templates->getTemplate(NameId("Look")), nullptr);
	ASSERT_EQ(Bed->LoadedFirst.getLoaded().size(), 1u);
	EXPECT_EQ(Bed->LoadedFirst.getLoaded()[0].get(), static_cast<CContent*>(templates));
	// templates is a bare pointer, so after the release only the getter is asked.
	Bed->LoadedFirst.release();
	EXPECT_EQ(Bed->LoadedFirst.getTemplateCollection(), nullptr);
}

TEST_F(LoadFirstContent, MissingListIsLogged)
{
	CScopedLogCapture log;
	Folder.writeFile("content/other.xml", "<LoadFirst/>");
	// Built by hand, because loadList() would write the very list that has to be absent.
	Bed = std::make_unique<CContentCheckBed>(Folder / "content", L"");
	EXPECT_FALSE(Bed->LoadedFirst.load("LoadFirst.xml"));
	EXPECT_TRUE(log.contains("Could not read the list of content to load first"));
}

} // namespace
} // namespace korvix::test
