/*
 * Tests reading sound packs from XML and playing their cues. The fixture sets up an in-memory file
 * system, an OpenAL driver on the null backend and a content manager, and its load() reads a pack
 * directly. The sounds of a cue are requested through the content manager, relative to the folder
 * of the pack. StreamingType changes the driver's streaming threshold while a cue is read, so the
 * tests look at the kind of sound that results and at the threshold afterwards. Later tests take
 * the same road through the processor, the content manager and the application.
 */
#include "engine/app/CApplication.h"
#include "engine/app/EngineContentProcessors.h"
#include "engine/content/CContentManager.h"
#include "engine/content/CContentProcessorsManager.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/SystemEvents.h"
#include "engine/io/IXMLReader.h"
#include "engine/sound/CSoundManager.h"
#include "engine/sound/CSoundPack.h"
#include "engine/sound/CSoundPackProcessor.h"
#include "engine/sound/CStaticSound.h"
#include "engine/sound/CStreamedSound.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CFakePlatform.h"
#include "tests/support/CFileMapFileSystem.h"
#include "tests/support/CTemporaryFolder.h"
#include "tests/support/OpenALTesting.h"
#include "tests/support/SoundFiles.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace korvix {
namespace {

// The names in a pack are relative to this file's folder: "sfx/click.wav" becomes
// "sounds/sfx/click.wav".
const char* const PackPath = "sounds/pack.xml";

test::Bytes bytesOf(const std::string& text) { return test::Bytes(text.begin(), text.end()); }

// Sound packs over in-memory files, read as the "sndp" processor reads them,
// their sounds loaded through a content manager and made by OpenAL on its null
// backend.
class CSoundPackTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FileSystem = CSmartPointer<test::CFileMapFileSystem>::adopt(new test::CFileMapFileSystem());
		FileSystem->Files["sounds/sfx/click.wav"] = test::pcmWav(1, 22050, 16, 100);
		// 280000 bytes once decoded: above the default threshold
		FileSystem->Files["sounds/music/long.wav"] = test::pcmWav(1, 22050, 16, 140000);
		Driver = test::makeOpenALDriver(FileSystem.get());
		// A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use
		// Driver without checking it.
		ASSERT_TRUE(Driver);
		// The order matters: the processors are given the driver and the file system, and the
		// content manager is given the processors.
		Processors = CSmartPointer<CContentProcessorsManager>::adopt(
			createEngineContentProcessors(nullptr, Driver.get(), FileSystem.get(), nullptr));
		Content = CSmartPointer<CContentManager>::adopt(
			new CContentManager(nullptr, FileSystem.get(), Processors.get()));
	}

	CSmartPointer<CSoundPack> load(const std::string& xml, IAudioDriver* driver)
	{
		auto file = CSmartPointer<irr::io::IReadFile>::adopt(test::createMemoryFile(bytesOf(xml), PackPath));
		auto reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(file.get()));
		// The id carries the content manager through which the pack asks for its sounds. With a
		// null manager the cues are read but stay without sounds.
		auto pack = CSmartPointer<CSoundPack>::adopt(new CSoundPack(ContentId(Content.get(), PackPath)));
		// The folder must be pushed before reading so that the relative names resolve, and popped
		// afterwards, or the next load would start from a folder left behind.
		Content->pushFolder(PackPath);
		pack->load(reader.get(), driver);
		Content->popFolder();
		return pack;
	}
	CSmartPointer<CSoundPack> load(const std::string& xml) { return load(xml, Driver.get()); }

	size_t timesOpened(const std::string& name) const
	{
		// The name has to be the resolved one, such as "sounds/missing.wav", not the text in the
		// pack.
		return static_cast<size_t>(std::count(FileSystem->Opened.begin(), FileSystem->Opened.end(), name));
	}

	// Members are destroyed in reverse order, so the content manager goes first, and the file
	// system that the others were given goes last.
	CSmartPointer<test::CFileMapFileSystem> FileSystem;
	CSmartPointer<COpenALAudioDriver> Driver;
	CSmartPointer<CContentProcessorsManager> Processors;
	CSmartPointer<CContentManager> Content;
};

TEST_F(CSoundPackTest, ReadsCuesAndTheirSounds)
{
	auto pack = load(R"(<?xml version="1.0"?>
<SoundPack>
	<SoundCue Name="Click" GroupID="2" Vol="0.5" Loop="true" Unknown="x">
		<Sound Filename="sfx/click.wav"/>
		<Note>ignored</Note>
		<Sound Filename="missing.wav"/>
		<Sound Filename="sfx\click.wav"/>
	</SoundCue>
	<SoundCue>
		<Sound Filename="sfx/click.wav"/>
	</SoundCue>
	<SoundCue Name="NoSounds"></SoundCue>
</SoundPack>
<SoundCue Name="AfterTheEnd"></SoundCue>)");
	// Reading ends with the closing SoundPack tag, so the cue that follows it is not counted. A
	// cue without a name or without sounds is.
	ASSERT_EQ(pack->getCueCount(), 3u);
	EXPECT_EQ(pack->getTypeCode(), ECT_SOUND_PACK);
	EXPECT_EQ(pack->getContentFlags(), static_cast<uint32_t>(ECF_SHARED));

	CSoundCue* click = pack->getCue(0);
	EXPECT_EQ(click->getName(), NameId("Click"));
	EXPECT_EQ(click->getGroup(), 2);
	EXPECT_FLOAT_EQ(click->getVolume(), 0.5f);
	EXPECT_TRUE(click->getLoop());
	// relative to the pack's folder; a missing file is left out
	ASSERT_EQ(click->getSoundCount(), 2u);
	EXPECT_TRUE(dynamic_cast<CStaticSound*>(click->getSound(0)));
	// The third entry writes the same path with a backslash and is found as well, which makes two
	// sounds.
	EXPECT_EQ(click->getSound(0)->getContentId().getName(), "sounds/sfx/click.wav");
	EXPECT_EQ(timesOpened("sounds/missing.wav"), 1u);
	// The volume of the cue has been passed on to its sounds.
	EXPECT_FLOAT_EQ(click->getSound(0)->getVolume(), 0.5f);

	CSoundCue* unnamed = pack->getCue(1);
	EXPECT_TRUE(unnamed->getName().isEmpty());
	// These are the values of a cue that sets no attributes: the master group, full volume and no
	// loop.
	EXPECT_EQ(unnamed->getGroup(), -1);
	EXPECT_FLOAT_EQ(unnamed->getVolume(), 1.0f);
	EXPECT_FALSE(unnamed->getLoop());
	EXPECT_EQ(unnamed->getSoundCount(), 1u);
	EXPECT_EQ(pack->getCue(2)->getSoundCount(), 0u);
}

TEST_F(CSoundPackTest, LoopsOnlyForTheExactText)
{
	struct SCase
	{
		const char* Attribute;
		bool Loops;
	};
	// The text is compared as it stands: another case, a number or a leading blank means no loop,
	// just as a missing attribute does.
	const SCase cases[] = {{R"(Loop="true")", true}, {R"(Loop="True")", false}, {R"(Loop="TRUE")", false},
		{R"(Loop="1")", false}, {R"(Loop=" true")", false}, {"", false}};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Attribute);
		auto pack = load(std::string("<SoundPack><SoundCue Name=\"L\" ") + c.Attribute +
			"><Sound Filename=\"sfx/click.wav\"/></SoundCue></SoundPack>");
		ASSERT_EQ(pack->getCueCount(), 1u);
		EXPECT_EQ(pack->getCue(0)->getLoop(), c.Loops);
	}
}

TEST_F(CSoundPackTest, StreamingTypeHoldsForItsOwnCueOnly)
{
	// each load its own file: a sound cached as static is handed out as such
	FileSystem->Files["sounds/music/long2.wav"] = FileSystem->Files["sounds/music/long.wav"];
	FileSystem->Files["sounds/sfx/other.wav"] = FileSystem->Files["sounds/sfx/click.wav"];
	ASSERT_EQ(Driver->getStreamingThreshold(), CNullAudioDriver::DEFAULT_STREAMING_THRESHOLD);
	// "Small" asks for the file that the cue before it has just streamed and still gets a static
	// sound, so a streamed sound is not handed out again from the cache. An unknown type such as 7
	// leaves the driver's threshold in force, and the 280000 bytes of long2.wav exceed 262144. The
	// last cue has no end tag, so the file ends while its own setting is active.
	auto pack = load(R"(<SoundPack>
	<SoundCue Name="AlwaysStreams" StreamingType="1"><Sound Filename="sfx/click.wav"/></SoundCue>
	<SoundCue Name="Small"><Sound Filename="sfx/click.wav"/></SoundCue>
	<SoundCue Name="NeverStreams" StreamingType="2"><Sound Filename="music/long.wav"/></SoundCue>
	<SoundCue Name="Long" StreamingType="7"><Sound Filename="music/long2.wav"/></SoundCue>
	<SoundCue Name="Unfinished" StreamingType="1"><Sound Filename="sfx/other.wav"/>)");
	ASSERT_EQ(pack->getCueCount(), 5u);
	const bool streams[] = {true, false, false, true, true};
	for (size_t i = 0; i < 5; ++i) {
		SCOPED_TRACE(i);
		ASSERT_EQ(pack->getCue(i)->getSoundCount(), 1u);
		EXPECT_EQ(dynamic_cast<CStreamedSound*>(pack->getCue(i)->getSound(0)) != nullptr, streams[i]);
	}
	// put back also after a cue that the end of the file cut short
	EXPECT_EQ(Driver->getStreamingThreshold(), CNullAudioDriver::DEFAULT_STREAMING_THRESHOLD);
}

TEST_F(CSoundPackTest, TheFirstCueOfANameIsRegistered)
{
	auto pack = load(R"(<SoundPack>
	<SoundCue Name="Click" GroupID="0"><Sound Filename="sfx/click.wav"/></SoundCue>
	<SoundCue Name="Click" GroupID="5"><Sound Filename="sfx/click.wav"/></SoundCue>
	<SoundCue Name="Other" GroupID="1"><Sound Filename="sfx/click.wav"/></SoundCue>
</SoundPack>)");
	ASSERT_EQ(pack->getCueCount(), 3u);
	auto manager = CSmartPointer<CSoundManager>::adopt(new CSoundManager(Driver.get()));
	// Both cues named "Click" stay in the pack, but only the first gets an owner. Playing the name
	// therefore gives a copy in group 0 and not in group 5.
	pack->registerCues(manager.get());
	EXPECT_EQ(pack->getCue(0)->getOwner(), manager.get());
	EXPECT_EQ(pack->getCue(1)->getOwner(), nullptr);
	CSoundCue* copy = manager->playCue(NameId("Click"), false, 0);
	ASSERT_TRUE(copy);
	EXPECT_EQ(copy->getGroup(), 0);
	EXPECT_EQ(copy->getState(), ESS_PLAYING);
	EXPECT_TRUE(manager->playCue(NameId("Other"), false, 0));

	// registered cues outlive the pack
	CSoundCue* first = pack->getCue(0);
	pack = nullptr;
	// The one reference left is the manager's, so the raw pointer is valid although the pack is
	// gone.
	EXPECT_EQ(first->getReferenceCount(), 1);
	EXPECT_TRUE(manager->playCue(NameId("Click"), false, 0));
}

// The whole road: the pack through the content manager and its processor.
TEST_F(CSoundPackTest, ALoopingCueCrossFadesInItsGroup)
{
	FileSystem->Files[PackPath] = bytesOf(R"(<SoundPack>
	<SoundCue Name="Day" GroupID="1" Loop="true"><Sound Filename="sfx/click.wav"/></SoundCue>
	<SoundCue Name="Night" GroupID="1" Loop="true"><Sound Filename="music/long.wav"/></SoundCue>
</SoundPack>)");
	test::CScopedLogCapture log;
	auto content = CSmartPointer<CContent>::adopt(Content->getContent(ECT_SOUND_PACK, PackPath));
	auto* pack = dynamic_cast<CSoundPack*>(content.get());
	ASSERT_TRUE(pack);
	EXPECT_TRUE(log.contains("Loaded sound pack", ELL_INFORMATION));
	// shared: the cached pack itself
	auto again = CSmartPointer<CContent>::adopt(Content->getContent(ECT_SOUND_PACK, PackPath));
	EXPECT_EQ(again.get(), content.get());
	ASSERT_EQ(pack->getCueCount(), 2u);
	ASSERT_EQ(pack->getCue(0)->getSoundCount(), 1u);
	EXPECT_EQ(pack->getCue(0)->getSound(0)->getContentId().getName(), "sounds/sfx/click.wav");
	auto manager = CSmartPointer<CSoundManager>::adopt(new CSoundManager(Driver.get()));
	SSoundGroup& music = manager->getGroup(1);
	music.Limit = 1;
	// Starting a second cue in this group fades out the first over 1000 ms, while the new one
	// fades in over 2000 ms.
	music.Policy = ESGP_FADE_OLDEST;
	music.FadeInMs = 2000;
	music.FadeOutMs = 1000;
	pack->registerCues(manager.get());

	auto tick = [&](int elapsedMs) {
		CScopedEvent<CEventSystemFlowUpdate> update(elapsedMs);
		manager->onEvent(update.get());
	};
	// A fade-in of 0 takes the group's 2000 ms. The copy and its sound are held here because the
	// manager drops a copy once its fade-out is over.
	CSmartPointer<CSoundCue> day(manager->playCue(NameId("Day"), false, 0));
	ASSERT_TRUE(day);
	CSmartPointer<ISound> daySound(day->getCurrentSound());
	EXPECT_TRUE(daySound->getLooping());
	// Completes the fade-in, so that the fade-out below starts from full volume and has its whole
	// 1000 ms to run.
	tick(2000);
	EXPECT_FLOAT_EQ(daySound->getVolume(), 1.0f);

	CSmartPointer<CSoundCue> night(manager->playCue(NameId("Night"), false, 0));
	ASSERT_TRUE(night);
	CSmartPointer<ISound> nightSound(night->getCurrentSound());
	EXPECT_TRUE(dynamic_cast<CStreamedSound*>(nightSound.get()));
	EXPECT_EQ(day->getFadeState(), ESCF_OUT);
	// The two fades run at different speeds: Day has 500 of 1000 ms left, which is 0.5, and Night
	// has done 500 of 2000 ms, which is 0.25.
	tick(500);
	EXPECT_FLOAT_EQ(daySound->getVolume(), 0.5f);
	EXPECT_FLOAT_EQ(nightSound->getVolume(), 0.25f);
	EXPECT_EQ(daySound->getState(), ESS_PLAYING);
	tick(500);
	EXPECT_EQ(daySound->getState(), ESS_STOPPED);
	EXPECT_FALSE(manager->isCuePlaying(NameId("Day")));
	// Playback runs in real time, unlike the fades, which advance by ticks, so the position has to
	// be waited for.
	EXPECT_TRUE(test::waitFor([&] { return nightSound->getPlayPositionMs() > 0; }));
	// 500 + 500 + 1000 ms complete the fade-in of Night.
	tick(1000);
	EXPECT_FLOAT_EQ(nightSound->getVolume(), 1.0f);
	EXPECT_EQ(night->getState(), ESS_PLAYING);
}

TEST_F(CSoundPackTest, ACueWithoutAnEndTagTakesTheNextCuesSounds)
{
	// A self-closed cue brings no end tag, so the reader is still inside "Empty" when "Swallowed"
	// begins. That start tag is passed over, its sound goes to "Empty", and its end tag closes
	// "Empty". The streaming type of "Empty" is still in force, which is why the small file
	// streams.
	auto pack = load(R"(<SoundPack>
	<SoundCue Name="Empty" StreamingType="1"/>
	<SoundCue Name="Swallowed"><Sound Filename="sfx/click.wav"/></SoundCue>
	<SoundCue Name="Next"><Sound Filename="sfx/click.wav"/></SoundCue>
</SoundPack>)");
	ASSERT_EQ(pack->getCueCount(), 2u);
	EXPECT_EQ(pack->getCue(0)->getName(), NameId("Empty"));
	ASSERT_EQ(pack->getCue(0)->getSoundCount(), 1u);
	EXPECT_TRUE(dynamic_cast<CStreamedSound*>(pack->getCue(0)->getSound(0)));
	EXPECT_EQ(pack->getCue(1)->getName(), NameId("Next"));
}

// nothing checks that an end tag closes the element it names
TEST_F(CSoundPackTest, AnEndTagOfAnotherNameDoesNotEndThePack)
{
	auto pack = load("<SoundPack><SoundCue Name=\"A\"></SoundCue></Stray><SoundCue Name=\"B\"/></SoundPack>");
	ASSERT_EQ(pack->getCueCount(), 2u);
	// The cue after the stray tag is read, and it counts even though it has no end tag of its own
	// before the pack closes.
	EXPECT_EQ(pack->getCue(1)->getName(), NameId("B"));
}

TEST_F(CSoundPackTest, MalformedPacks)
{
	const std::string inputs[] = {
		"",
		"not xml at all \x01\x02\xff",
		"<SoundPack><SoundCue Name=\"Cut\"><Sound Filename=\"sfx/cli",
		"<SoundPack><SoundCue Name=\"A\" GroupID=\"x\" Vol=\"loud\"><Sound/><Sound Filename=\"\"/></SoundCue>",
		"</SoundCue></SoundPack><SoundCue>",
		"<SoundPack><SoundCue Name=\"A\" GroupID=\"99999999999999999999\"></SoundCue></SoundPack>",
	};
	for (const std::string& input : inputs) {
		SCOPED_TRACE(input);
		auto pack = load(input);
		// How many cues a damaged pack yields is left open. What counts is that none of them has a
		// sound and that the threshold is back at its default.
		for (size_t i = 0; i < pack->getCueCount(); ++i)
			EXPECT_EQ(pack->getCue(i)->getSoundCount(), 0u);
		EXPECT_EQ(Driver->getStreamingThreshold(), CNullAudioDriver::DEFAULT_STREAMING_THRESHOLD);
	}
	auto garbled = load(inputs[3]);
	ASSERT_EQ(garbled->getCueCount(), 1u);
	// Text that is no number reads as 0, which differs from a missing attribute: the group becomes
	// 0 and not -1, and the volume 0 and not 1.
	EXPECT_EQ(garbled->getCue(0)->getGroup(), 0);
	EXPECT_FLOAT_EQ(garbled->getCue(0)->getVolume(), 0.0f);
}

TEST_F(CSoundPackTest, SoundNamesStayInsideTheContentFolders)
{
	// Both files exist in the map, so a name that climbed out of the content root would find a
	// sound and raise the count below.
	FileSystem->Files["secret.wav"] = test::pcmWav(1, 22050, 16, 100);
	FileSystem->Files["../secret.wav"] = test::pcmWav(1, 22050, 16, 100);
	test::CScopedLogCapture log;
	auto pack = load(R"(<SoundPack><SoundCue Name="Out">
	<Sound Filename="../../secret.wav"/>
	<Sound Filename="/etc/passwd"/>
	<Sound Filename="sfx/../../../secret.wav"/>
	<Sound Filename="../secret.wav"/>
</SoundCue></SoundPack>)");
	ASSERT_EQ(pack->getCueCount(), 1u);
	// only the last climbs no further than the content root
	ASSERT_EQ(pack->getCue(0)->getSoundCount(), 1u);
	// From "sounds/", one step up ends at the root and gives "secret.wav".
	// "sfx/../../../secret.wav" goes one step further, to "../secret.wav", and is refused without
	// the file being opened.
	EXPECT_EQ(pack->getCue(0)->getSound(0)->getContentId().getName(), "secret.wav");
	EXPECT_EQ(timesOpened("../secret.wav"), 0u);
	EXPECT_EQ(timesOpened("/etc/passwd"), 0u);
}

TEST_F(CSoundPackTest, WithoutADriverTheStreamingTypeIsIgnored)
{
	// Without a driver passed to load() there is no threshold to change. The sounds are still made
	// by the driver behind the content manager at its default threshold, so the long file streams
	// and the short one is static.
	auto pack = load(R"(<SoundPack><SoundCue Name="A" StreamingType="1" GroupID="1">
	<Sound Filename="music/long.wav"/><Sound Filename="sfx/click.wav"/></SoundCue></SoundPack>)",
		nullptr);
	ASSERT_EQ(pack->getCueCount(), 1u);
	EXPECT_EQ(pack->getCue(0)->getGroup(), 1);
	ASSERT_EQ(pack->getCue(0)->getSoundCount(), 2u);
	EXPECT_TRUE(dynamic_cast<CStreamedSound*>(pack->getCue(0)->getSound(0)));
	EXPECT_TRUE(dynamic_cast<CStaticSound*>(pack->getCue(0)->getSound(1)));
}

TEST_F(CSoundPackTest, WithoutAContentManagerCuesHaveNoSounds)
{
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(test::createMemoryFile(
		bytesOf(R"(<SoundPack><SoundCue Name="A"><Sound Filename="sfx/click.wav"/></SoundCue></SoundPack>)"),
		PackPath));
	auto reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(file.get()));
	auto pack = CSmartPointer<CSoundPack>::adopt(new CSoundPack(ContentId(nullptr, PackPath)));
	pack->load(reader.get(), Driver.get());
	ASSERT_EQ(pack->getCueCount(), 1u);
	EXPECT_EQ(pack->getCue(0)->getSoundCount(), 0u);
	// The sound is not even looked for: no file was opened through the file system.
	EXPECT_TRUE(FileSystem->Opened.empty());
}

TEST(CSoundPackProcessor, LoadsAndSavesPacks)
{
	auto fileSystem = CSmartPointer<test::CFileMapFileSystem>::adopt(new test::CFileMapFileSystem());
	auto processor = CSmartPointer<CSoundPackProcessor>::adopt(new CSoundPackProcessor(fileSystem.get()));
	EXPECT_EQ(processor->getTypeCode(), ECT_SOUND_PACK);
	EXPECT_EQ(processor->getPriority(), 0u);
	// The processor does not ask for device events.
	EXPECT_EQ(processor->getCategoryMask() & EEC_DEVICE, 0u);

	test::CScopedLogCapture log;
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(test::createMemoryFile(
		bytesOf("<SoundPack><SoundCue Name=\"A\"></SoundCue></SoundPack>"), PackPath));
	auto content = CSmartPointer<CContent>::adopt(processor->load(nullptr, file.get(), ContentId(nullptr, PackPath)));
	auto* pack = dynamic_cast<CSoundPack*>(content.get());
	ASSERT_TRUE(pack);
	EXPECT_EQ(pack->getCueCount(), 1u);
	EXPECT_EQ(pack->getContentId().getName(), PackPath);
	ASSERT_FALSE(log.sink().Lines.empty());
	EXPECT_EQ(log.sink().Lines.back().Text, "Loaded sound pack");
	// The line names the pack as its source, so a reader of the log can tell which file was
	// loaded.
	EXPECT_EQ(log.sink().Lines.back().Source, PackPath);
	EXPECT_EQ(log.sink().Lines.back().Level, ELL_INFORMATION);
	// A null file gives null and not an empty pack.
	EXPECT_FALSE(processor->load(nullptr, nullptr, ContentId(nullptr, PackPath)));

	// a pack is never written, and saving it says so
	char buffer[16] = {};
	auto out = CSmartPointer<irr::io::IWriteFile>::adopt(
		fileSystem->createMemoryWriteFile(buffer, sizeof(buffer), "out.xml"));
	ASSERT_TRUE(out);
	EXPECT_FALSE(processor->save(nullptr, pack, out.get(), 0));
	// The position is still 0, so nothing was written before the save was refused.
	EXPECT_EQ(out->getPos(), 0);

	// without its element a file is no pack: null and an error, never "Loaded"
	for (const char* input : {"", "<SoundCue Name=\"A\"></SoundCue>", "<Other/>"}) {
		SCOPED_TRACE(input);
		// The successful load above logged "Loaded sound pack". Without clearing the lines, the
		// check below would find that old entry.
		log.sink().Lines.clear();
		auto bad = CSmartPointer<irr::io::IReadFile>::adopt(test::createMemoryFile(bytesOf(input), PackPath));
		EXPECT_FALSE(CSmartPointer<CContent>::adopt(processor->load(nullptr, bad.get(), ContentId(nullptr, PackPath))));
		EXPECT_FALSE(log.contains("Loaded sound pack"));
		EXPECT_TRUE(log.contains("No SoundPack element in the sound pack", ELL_ERROR));
	}
}

// Through the content manager: saving a pack keeps the file that was there.
TEST(CSoundPackProcessor, SavingKeepsTheOldFile)
{
	test::CTemporaryFolder folder;
	const std::string original = "<SoundPack><SoundCue Name=\"A\"></SoundCue></SoundPack>";
	folder.writeFile("pack.xml", original);
	// This test uses the engine's file system on a real folder, since the point is what remains on
	// disk.
	auto fileSystem = CSmartPointer<io::IFileSystem>::adopt(io::createFileSystem());
	auto processors = CSmartPointer<CContentProcessorsManager>::adopt(
		createEngineContentProcessors(nullptr, nullptr, fileSystem.get(), nullptr));
	auto manager = CSmartPointer<CContentManager>::adopt(new CContentManager(nullptr, fileSystem.get(), processors.get()));
	auto pack = CSmartPointer<CContent>::adopt(manager->getContent(ECT_SOUND_PACK, folder / "pack.xml"));
	ASSERT_TRUE(pack);
	EXPECT_FALSE(manager->saveContent(ECT_SOUND_PACK, pack.get(), folder / "pack.xml"));
	// A save that emptied the target before asking the processor would fail here, because the
	// refused save would leave nothing behind.
	EXPECT_EQ(test::readWholeFile(folder / "pack.xml"), original);
}

// Through the application's content manager, the pack's cues take the
// streaming threshold of the application's driver.
TEST(CSoundPackProcessor, UsesTheApplicationsAudioDriver)
{
	// The last argument of 0 keeps a value that the environment has set already. The call has to
	// come before the application is created, because OpenAL chooses its backend when it starts.
	setenv("ALSOFT_DRIVERS", "null", 0);
	test::CTemporaryFolder folder;
	// The two calls build separate temporaries. Both live until the end of the declaration, so
	// data() is still valid while it is copied, and the size matches because the arguments are the
	// same.
	const std::string small(reinterpret_cast<const char*>(test::pcmWav(1, 22050, 16, 100).data()),
		test::pcmWav(1, 22050, 16, 100).size());
	folder.writeFile("sounds/sfx/click.wav", small);
	const std::string packPath = folder / "sounds/pack.xml";
	folder.writeFile("sounds/pack.xml",
		"<SoundPack><SoundCue Name=\"A\" StreamingType=\"1\"><Sound Filename=\"sfx/click.wav\"/></SoundCue>"
		"<SoundCue Name=\"B\"><Sound Filename=\"sfx/click.wav\"/></SoundCue></SoundPack>");

	// Both objects are handed over as raw pointers and are declared before the application, so
	// they are still there when it is destroyed.
	auto windows = CSmartPointer<test::CFakeWindowSystem>::adopt(new test::CFakeWindowSystem());
	auto clock = CSmartPointer<test::CFakeClock>::adopt(new test::CFakeClock());
	SApplicationParameters parameters;
	parameters.DriverType = EDT_NULL_DRIVER;
	parameters.WindowSystem = windows.get();
	parameters.Clock = clock.get();
	auto application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
	ASSERT_TRUE(application);
	ASSERT_TRUE(application->getAudioDriver());
	// the driver was announced to the sound manager
	EXPECT_EQ(application->getSoundManager()->getAudioDriver(), application->getAudioDriver());

	auto content = CSmartPointer<CContentManager>::adopt(application->createContentManager());
	auto loaded = CSmartPointer<CContent>::adopt(content->getContent(ECT_SOUND_PACK, packPath));
	auto* pack = dynamic_cast<CSoundPack*>(loaded.get());
	ASSERT_TRUE(pack);
	ASSERT_EQ(pack->getCueCount(), 2u);
	ASSERT_EQ(pack->getCue(0)->getSoundCount(), 1u);
	ASSERT_EQ(pack->getCue(1)->getSoundCount(), 1u);
	// Both cues name the same small file. Only the first sets StreamingType, so a streamed sound
	// there shows that the threshold of the application's driver was lowered, and a static one in
	// the second that it was put back.
	EXPECT_TRUE(dynamic_cast<CStreamedSound*>(pack->getCue(0)->getSound(0)));
	EXPECT_TRUE(dynamic_cast<CStaticSound*>(pack->getCue(1)->getSound(0)));

	pack->registerCues(application->getSoundManager());
	CSoundCue* copy = application->getSoundManager()->playCue(NameId("B"), false, 0);
	ASSERT_TRUE(copy);
	EXPECT_EQ(copy->getState(), ESS_PLAYING);
	// The registered cues and the playing copy are dropped first, then the pack, then the content
	// manager, all while the application that owns the audio driver is still alive. The raw
	// pointers pack and copy must not be used after this.
	application->getSoundManager()->clear();
	loaded = nullptr;
	content = nullptr;
}

} // namespace
} // namespace korvix
