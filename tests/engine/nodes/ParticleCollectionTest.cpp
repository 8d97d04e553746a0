/*
 * Checks how particle emitters get from XML files into the content manager. A collection file
 * makes its named emitters and registers each in the manager's cache, from which callers then get
 * copies by name; a file of a single emitter is cached under its path instead. The fixture joins
 * the engine's processors, a manager and a file system in memory, whose list of opened files shows
 * what was read again and what came from the cache. Failures are told apart by the captured log
 * lines.
 */
#include "engine/app/EngineContentProcessors.h"
#include "engine/content/CContentManager.h"
#include "engine/content/CContentProcessorsManager.h"
#include "engine/io/IXMLReader.h"
#include "engine/nodes/CParticleCollectionProcessor.h"
#include "engine/nodes/CParticleEmitterProcessor.h"
#include "engine/nodes/ParticleCollection.h"
#include "engine/nodes/PointEmitter.h"
#include "engine/nodes/RectangleEmitter.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CMemoryFileSystem.h"
#include "tests/support/CTemporaryFolder.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

// Besides two good emitters this holds one case for each thing that is left out: a second "Sparks"
// with a radius of 99, an emitter without a name, an unknown type with a known one inside it, and
// an emitter after the collection's end tag.
const char* const CollectionXml = R"(<?xml version="1.0"?>
<ParticleCollection>
	<ParticleEmitter Type="PointEmitter">
		<Properties>
			<string Name="Name" Value="Sparks"/>
			<vector2d Name="RadiusRange" Value="4.000000, 6.000000"/>
		</Properties>
	</ParticleEmitter>
	<ParticleEmitter Type="RectangleEmitter">
		<Properties>
			<string Name="Name" Value="Rain"/>
			<vector2d Name="XRange" Value="0.000000, 300.000000"/>
		</Properties>
	</ParticleEmitter>
	<ParticleEmitter Type="PointEmitter">
		<Properties>
			<string Name="Name" Value="Sparks"/>
			<vector2d Name="RadiusRange" Value="99.000000, 99.000000"/>
		</Properties>
	</ParticleEmitter>
	<ParticleEmitter Type="PointEmitter">
		<Properties><vector2d Name="PPSRange" Value="1.000000, 1.000000"/></Properties>
	</ParticleEmitter>
	<ParticleEmitter Type="SpiralEmitter">
		<Properties><string Name="Name" Value="Spiral"/></Properties>
		<ParticleEmitter Type="PointEmitter">
			<Properties><string Name="Name" Value="InsideSpiral"/></Properties>
		</ParticleEmitter>
	</ParticleEmitter>
</ParticleCollection>
<ParticleEmitter Type="PointEmitter">
	<Properties><string Name="Name" Value="After"/></Properties>
</ParticleEmitter>
)";

// The engine's processors over files in memory.
struct ParticleCollectionTest : public ::testing::Test
{
	// Processors and manager share one file system, so a file put into its map can be loaded by
	// path and the opening is recorded.
	void SetUp() override
	{
		Files->Files["effects/particles.xml"] = CollectionXml;
		Processors = CSmartPointer<CContentProcessorsManager>::adopt(
			createEngineContentProcessors(nullptr, nullptr, Files.get(), nullptr));
		Manager = CSmartPointer<CContentManager>::adopt(new CContentManager(nullptr, Files.get(), Processors.get()));
	}

	// The caller owns the reference that getContent returns, and adopting it releases it at the
	// end of the test. A failed load gives an empty pointer.
	CSmartPointer<CContent> get(ContentTypeCode type, const std::string& path)
	{
		return CSmartPointer<CContent>::adopt(Manager->getContent(type, path));
	}

	// Members are destroyed in reverse order, so the manager goes first, while the processors and
	// files it was given still exist, and the log capture goes last.
	test::CScopedLogCapture Log;
	CSmartPointer<test::CMemoryFileSystem> Files = CSmartPointer<test::CMemoryFileSystem>::adopt(new test::CMemoryFileSystem());
	CSmartPointer<CContentProcessorsManager> Processors;
	CSmartPointer<CContentManager> Manager;
};

TEST_F(ParticleCollectionTest, LoadingRegistersTheNamedEmitters)
{
	auto content = get(ECT_PARTICLE_COLLECTION, "effects/particles.xml");
	auto* collection = dynamic_cast<ParticleCollection*>(content.get());
	ASSERT_TRUE(collection);
	EXPECT_EQ(collection->getContentFlags(), static_cast<uint32_t>(ECF_NEVER_CACHED));
	EXPECT_EQ(collection->getCategoryMask(), 0u);
	EXPECT_TRUE(Log.contains("Loaded particle collection", ELL_INFORMATION));
	EXPECT_EQ(Log.sink().Lines.back().Source, "effects/particles.xml");
	EXPECT_TRUE(Log.contains("Unknown particle emitter type SpiralEmitter", ELL_WARNING));

	// the first of a name stays, in the collection and in the cache; one
	// without a name is left out, and so is one of an unknown type
	EXPECT_EQ(collection->getEmitterCount(), 2u);
	// A radius of 4 shows that this is the first "Sparks"; the later one would give 99.
	auto* sparks = dynamic_cast<PointEmitter*>(collection->getEmitter("Sparks"));
	ASSERT_TRUE(sparks);
	EXPECT_EQ(sparks->getRadiusRange().X, 4.f);
	EXPECT_TRUE(dynamic_cast<RectangleEmitter*>(collection->getEmitter("Rain")));
	// The cache holds the collection's own emitter, not a copy. findContent adds no reference, or
	// the count of 2 checked below would be higher.
	EXPECT_EQ(Manager->findContent(ECT_PARTICLE_EMITTER, ContentId(Manager.get(), "Sparks")), sparks);
	EXPECT_EQ(Manager->findContent(ECT_PARTICLE_EMITTER, ContentId(Manager.get(), "Spiral")), nullptr);
	// what an unknown emitter holds goes with it, and the collection ends at its end tag
	EXPECT_EQ(Manager->findContent(ECT_PARTICLE_EMITTER, ContentId(Manager.get(), "InsideSpiral")), nullptr);
	EXPECT_EQ(Manager->findContent(ECT_PARTICLE_EMITTER, ContentId(Manager.get(), "After")), nullptr);
	// The emitter without a name must not be registered under an empty one either.
	EXPECT_EQ(Manager->findContent(ECT_PARTICLE_EMITTER, ContentId(Manager.get(), "")), nullptr);
	// collection and cache hold one reference each
	EXPECT_EQ(sparks->getReferenceCount(), 2);

	// the cache hands out copies, which the caller owns
	auto copy = get(ECT_PARTICLE_EMITTER, "Sparks");
	// A different object with the same values and a count of 1, so a caller can change it without
	// touching the cached emitter.
	auto* copied = dynamic_cast<PointEmitter*>(copy.get());
	ASSERT_TRUE(copied);
	EXPECT_NE(copied, sparks);
	EXPECT_EQ(copied->getRadiusRange().X, 4.f);
	EXPECT_EQ(copied->getReferenceCount(), 1);

	// never cached: each load reads the file again and gives a new collection
	auto again = get(ECT_PARTICLE_COLLECTION, "effects/particles.xml");
	// By now the emitters' names are already taken in the cache, and the load must succeed all the
	// same.
	EXPECT_TRUE(again);
	EXPECT_NE(again.get(), content.get());
	EXPECT_EQ(std::count(Files->Opened.begin(), Files->Opened.end(), "effects/particles.xml"), 2);
}

// Without a content manager there is nowhere to register emitters: none is made.
TEST_F(ParticleCollectionTest, ACollectionOfNoManagerMakesNoEmitter)
{
	// The reader is opened directly, since loading through the manager would give the collection a
	// manager in its id.
	auto reader = CSmartPointer<io::IXMLReader>::adopt(Files->createXMLReader("effects/particles.xml"));
	ASSERT_TRUE(reader);
	auto collection = CSmartPointer<ParticleCollection>::adopt(new ParticleCollection(ContentId(nullptr, "effects")));
	collection->load(reader.get());
	EXPECT_EQ(collection->getEmitterCount(), 0u);
}

// Each failed load gives nothing and logs exactly one error with the file's path. An unknown type
// is an error here because the file has nothing else to offer; inside a collection it is only a
// warning and the other emitters still load.
TEST_F(ParticleCollectionTest, FilesWithoutTheirElementLoadNothing)
{
	const struct
	{
		ContentTypeCode Type;
		const char* Bytes;
		// Compared as a whole. Without a Type attribute the type's name is empty, so the last
		// message ends in a space.
		const char* Error;
	} cases[] = {
		{ECT_PARTICLE_COLLECTION, "", "No element in the particle collection"},
		{ECT_PARTICLE_COLLECTION, "just text", "No element in the particle collection"},
		{ECT_PARTICLE_EMITTER, "", "No ParticleEmitter element in the particle emitter file"},
		{ECT_PARTICLE_EMITTER, "<ParticleCollection/>", "No ParticleEmitter element in the particle emitter file"},
		{ECT_PARTICLE_EMITTER, "<ParticleEmitter Type=\"BaseEmitter\"/>", "Unknown particle emitter type BaseEmitter"},
		{ECT_PARTICLE_EMITTER, "<ParticleEmitter/>", "Unknown particle emitter type "},
	};
	int serial = 0;
	for (const auto& entry : cases) {
		SCOPED_TRACE(entry.Bytes);
		// A new path for each case, "bad1.xml", "bad2.xml" and so on, keeps one case from meeting
		// anything left under the path of another.
		const std::string path = "bad" + std::to_string(++serial) + ".xml";
		Files->Files[path] = entry.Bytes;
		// Cleared each time, or the count of one line below would include the errors of earlier
		// cases.
		Log.sink().Lines.clear();
		EXPECT_FALSE(get(entry.Type, path));
		ASSERT_EQ(Log.sink().Lines.size(), 1u);
		EXPECT_EQ(Log.sink().Lines[0].Text, entry.Error);
		EXPECT_EQ(Log.sink().Lines[0].Source, path);
		EXPECT_EQ(Log.sink().Lines[0].Level, ELL_ERROR);
	}
	// a root of another name still counts as a collection
	Files->Files["other.xml"] = "<Effects><ParticleEmitter Type=\"PointEmitter\"><Properties>"
		"<string Name=\"Name\" Value=\"Other\"/></Properties></ParticleEmitter></Effects>";
	auto collection = get(ECT_PARTICLE_COLLECTION, "other.xml");
	ASSERT_TRUE(collection);
	// The emitter is registered as usual, so the root's name plays no part in finding what it
	// holds.
	EXPECT_TRUE(Manager->findContent(ECT_PARTICLE_EMITTER, ContentId(Manager.get(), "Other")));
}

TEST_F(ParticleCollectionTest, AnEmitterFileMakesTheEmitterOfItsType)
{
	Files->Files["effects/smoke.xml"] = R"(<ParticleEmitter Type="RectangleEmitter"><Properties>
	<string Name="Name" Value="Smoke"/><vector2d Name="YRange" Value="2.000000, 3.000000"/>
</Properties></ParticleEmitter>)";
	auto first = get(ECT_PARTICLE_EMITTER, "effects/smoke.xml");
	auto* smoke = dynamic_cast<RectangleEmitter*>(first.get());
	ASSERT_TRUE(smoke);
	// The Name property and the content id differ here: the emitter is called "Smoke" but is
	// cached under its path.
	EXPECT_EQ(smoke->getName(), "Smoke");
	EXPECT_EQ(smoke->getYRange().Y, 3.f);
	EXPECT_EQ(smoke->getContentId().getName(), "effects/smoke.xml");
	EXPECT_TRUE(Log.contains("Loaded particle emitter", ELL_INFORMATION));
	// cached under the file's name; each caller gets a copy
	auto second = get(ECT_PARTICLE_EMITTER, "effects/smoke.xml");
	ASSERT_TRUE(second);
	EXPECT_NE(second.get(), first.get());
	// Opened once for two calls: the second is served from the cache, unlike a collection, which
	// is read each time.
	EXPECT_EQ(std::count(Files->Opened.begin(), Files->Opened.end(), "effects/smoke.xml"), 1);
	EXPECT_EQ(Manager->getFolderDepth(), 1u);
}

TEST_F(ParticleCollectionTest, NeitherKindIsSavedAndTheOldFileStays)
{
	test::CTemporaryFolder folder;
	// The target already has contents, so a save that opened the file for writing before refusing
	// would be noticed as an emptied or changed file.
	folder.writeFile("particles.xml", CollectionXml);
	auto collection = get(ECT_PARTICLE_COLLECTION, "effects/particles.xml");
	auto emitter = get(ECT_PARTICLE_EMITTER, "Sparks");
	ASSERT_TRUE(collection);
	ASSERT_TRUE(emitter);
	for (const auto& [type, content] :
		{std::pair<ContentTypeCode, CContent*>{ECT_PARTICLE_COLLECTION, collection.get()},
			{ECT_PARTICLE_EMITTER, emitter.get()}}) {
		Log.sink().Lines.clear();
		EXPECT_FALSE(Manager->saveContent(type, content, folder / "particles.xml"));
		EXPECT_EQ(test::readWholeFile(folder / "particles.xml"), CollectionXml);
		ASSERT_EQ(Log.sink().Lines.size(), 1u);
		// Both kinds refuse with the same words, the single emitter too, and as a warning, not an
		// error.
		EXPECT_EQ(Log.sink().Lines[0].Text, "Particle collection can't be saved");
		EXPECT_EQ(Log.sink().Lines[0].Source, folder / "particles.xml");
		EXPECT_EQ(Log.sink().Lines[0].Level, ELL_WARNING);
	}
}

// Looks the two processors up by type code and checks that they got the file system handed to the
// factory function.
TEST(ParticleProcessors, TypeCodesAndFileSystem)
{
	auto files = CSmartPointer<test::CMemoryFileSystem>::adopt(new test::CMemoryFileSystem());
	auto processors = CSmartPointer<CContentProcessorsManager>::adopt(
		createEngineContentProcessors(nullptr, nullptr, files.get(), nullptr));
	auto* collections = dynamic_cast<CParticleCollectionProcessor*>(processors->findProcessor(ECT_PARTICLE_COLLECTION));
	auto* emitters = dynamic_cast<CParticleEmitterProcessor*>(processors->findProcessor(ECT_PARTICLE_EMITTER));
	ASSERT_TRUE(collections);
	ASSERT_TRUE(emitters);
	// The casts give both entries one type, without which the braced list could not be looped
	// over.
	for (IContentProcessor* processor : {static_cast<IContentProcessor*>(collections), static_cast<IContentProcessor*>(emitters)}) {
		EXPECT_EQ(processor->getPriority(), 0u);
		// Neither category mask has the device bit set.
		EXPECT_EQ(processor->getCategoryMask() & EEC_DEVICE, 0u);
	}
	EXPECT_EQ(collections->getFileSystem(), files.get());
	EXPECT_EQ(emitters->getFileSystem(), files.get());
	// With nothing to read from, both must return nothing instead of using the null pointers.
	EXPECT_FALSE(collections->load(nullptr, nullptr, ContentId()));
	EXPECT_FALSE(emitters->load(nullptr, nullptr, ContentId()));
}

} // namespace
} // namespace korvix
