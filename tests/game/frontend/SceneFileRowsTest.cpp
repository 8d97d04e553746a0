// The scene-file rows of every class the node factory can make, engine and
// game alike, and of every emitter class: files saved by earlier builds
// (tests/fixtures/scenes) load and save back byte for byte, and a node at
// its defaults writes what it wrote then. A class that joins a factory brings
// its fixtures: "<Class>.kscn" with every row away from its default (parent
// classes' rows included) and "<Class>.default.kscn", both as the build that
// adds the class saves them; an emitter class adds one emitter to
// "Emitters.xml".
#include "engine/content/CContentManager.h"
#include "engine/io/CMemoryFile.h"
#include "engine/io/IXMLWriter.h"
#include "engine/nodes/BaseEmitter.h"
#include "engine/nodes/EmitterFactory.h"
#include "engine/nodes/NodeLibrary.h"
#include "engine/nodes/ParticleCollection.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CNodeFactory.h"
#include "game/frontend/GameNodeClasses.h"
#include "tests/support/AtlasFixtures.h"
#include "tests/support/CSceneBed.h"
#include "tests/support/FontFixtures.h"
#include "tests/support/SceneFileFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quellbay {
namespace {

using namespace korvix;

std::string readBytes(const std::string& path)
{
	std::ifstream file(path, std::ios::binary);
	std::ostringstream bytes;
	bytes << file.rdbuf();
	return bytes.str();
}

std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::string fixturePath(const std::string& name) { return std::string(TEST_FIXTURES_FOLDER) + "/scenes/" + name; }

// The factory's classes: the scene graph's, the node library's and the game's,
// and the scene manager's template scene, which no file names.
std::vector<std::wstring> factoryClassNames()
{
	CNodeFactory* factory = CNodeFactory::getInstance();
	registerNodeLibrary(factory);
	registerApplicationNodeClasses(factory);
	registerStartupNodeClasses(factory);
	std::vector<std::wstring> names = factory->getNodeClassNames();
	auto templateScene = CSmartPointer<BaseNode>::adopt(factory->createTemplateScene(ContentId()));
	if (templateScene)
		names.push_back(templateScene->getTypeName());
	return names;
}

// A bed whose folder holds what the fixtures name: the font "box.kfnt", the
// picture "sheet.png" and the emitter "Steady" of "effects.xml".
class SceneFileRowsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(test::writeBoxFont(Bed.Folder.path(), "box").empty());
		ASSERT_FALSE(test::writeUiAtlas(Bed.Folder.path()).empty());
		Bed.Folder.writeFile("effects.xml", "<ParticleCollection><ParticleEmitter Type=\"PointEmitter\"><Properties>"
											"<string Name=\"Name\" Value=\"Steady\"/></Properties></ParticleEmitter>"
											"</ParticleCollection>");
		Effects = CSmartPointer<CContent>::adopt(Bed.Content->getContent(ECT_PARTICLE_COLLECTION, Bed.path("effects.xml")));
		ASSERT_TRUE(Effects);
	}

	// The bytes the file saves back as, after loading it from the bed's folder;
	// empty when it does not load. The template scene, which no file may name,
	// reads the file into a node the factory makes.
	std::string loadAndSave(const std::wstring& className, const std::string& bytes)
	{
		const std::string name = narrow(className) + ".kscn";
		Bed.Folder.writeFile(name, bytes);
		CSmartPointer<BaseNode> node;
		const bool namedInFiles =
			CSmartPointer<BaseNode>::adopt(CNodeFactory::getInstance()->createNode(className, ContentId())).get() != nullptr;
		if (!namedInFiles) {
			node = makeNode(className);
			if (!node)
				return std::string();
			auto reader = test::readerAtFirstElement(bytes);
			node->load(reader.get(), nullptr);
		} else {
			node = CSmartPointer<BaseNode>::adopt(Bed.Content->loadScene(Bed.path(name), false));
		}
		if (!node)
			return std::string();
		const std::string saved = Bed.path("saved-" + name);
		if (!Bed.Content->saveContent(ECT_SCENE_NODE, node.get(), saved))
			return std::string();
		node = nullptr;
		Bed.Content->releaseUnusedContent();
		return readBytes(saved);
	}

	CSmartPointer<BaseNode> makeNode(const std::wstring& className)
	{
		CNodeFactory* factory = CNodeFactory::getInstance();
		const ContentId id(Bed.Content.get(), "");
		auto node = CSmartPointer<BaseNode>::adopt(factory->createNode(className, id));
		if (!node) {
			node = CSmartPointer<BaseNode>::adopt(factory->createTemplateScene(id));
			if (node && node->getTypeName() != className)
				node = nullptr;
		}
		return node;
	}

	std::string saveDefault(const std::wstring& className)
	{
		auto node = makeNode(className);
		if (!node)
			return std::string();
		const std::string saved = Bed.path("default-" + narrow(className) + ".kscn");
		if (!Bed.Content->saveContent(ECT_SCENE_NODE, node.get(), saved))
			return std::string();
		return readBytes(saved);
	}

	// The collection file's emitters written back as a collection, each with
	// the "Properties" block its class saves; empty when it does not load.
	std::string loadAndSaveEmitters(const std::string& bytes)
	{
		Bed.Folder.writeFile("emitters.xml", bytes);
		auto collection = CSmartPointer<ParticleCollection>(
			dynamic_cast<ParticleCollection*>(Bed.Content->getContent(ECT_PARTICLE_COLLECTION, Bed.path("emitters.xml"))));
		if (!collection)
			return std::string();
		collection->drop();
		std::vector<char> memory(1 << 16);
		auto file = CSmartPointer<io::CMemoryFile>::adopt(
			new io::CMemoryFile(memory.data(), static_cast<long>(memory.size()), "emitters.xml", false));
		{
			auto writer = CSmartPointer<io::IXMLWriter>::adopt(io::createXMLWriter(file.get()));
			writer->writeXMLHeader();
			writer->writeElement(L"ParticleCollection");
			writer->writeLineBreak();
			for (const std::string& name : collection->getEmitterNames()) {
				BaseEmitter* emitter = collection->getEmitter(name);
				writer->writeElement(L"ParticleEmitter", false, L"Type", emitter->getTypeName());
				writer->writeLineBreak();
				auto container = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
				emitter->saveProperties(*container);
				container->writeXml(writer.get(), false, L"Properties", true);
				writer->writeClosingTag(L"ParticleEmitter");
				writer->writeLineBreak();
			}
			writer->writeClosingTag(L"ParticleCollection");
			writer->writeLineBreak();
		}
		return std::string(memory.data(), static_cast<size_t>(file->getPos()));
	}

	test::CSceneBed Bed;
	CSmartPointer<CContent> Effects;
};

TEST_F(SceneFileRowsTest, EveryClassLoadsAFileWithEveryRowAwayFromItsDefaultAndSavesItBackByteForByte)
{
	for (const std::wstring& className : factoryClassNames()) {
		const std::string name = narrow(className) + ".kscn";
		SCOPED_TRACE(name);
		const std::string fixture = readBytes(fixturePath(name));
		ASSERT_FALSE(fixture.empty()) << "no fixture for the class";
		EXPECT_EQ(loadAndSave(className, fixture), fixture);
	}
}

TEST_F(SceneFileRowsTest, ADefaultNodeWritesOnlyWhatItsClassAlwaysWrites)
{
	for (const std::wstring& className : factoryClassNames()) {
		const std::string name = narrow(className) + ".default.kscn";
		SCOPED_TRACE(name);
		const std::string fixture = readBytes(fixturePath(name));
		ASSERT_FALSE(fixture.empty()) << "no fixture for the class";
		EXPECT_EQ(saveDefault(className), fixture);
	}
}

TEST_F(SceneFileRowsTest, EveryEmitterClassLoadsEveryRowAwayFromItsDefaultAndSavesItBackByteForByte)
{
	const std::string fixture = readBytes(fixturePath("Emitters.xml"));
	ASSERT_FALSE(fixture.empty());
	EXPECT_EQ(loadAndSaveEmitters(fixture), fixture);
	for (const std::wstring& typeName : getEmitterFactory()->getTypeNames()) {
		const std::string type = "Type=\"" + narrow(typeName) + "\"";
		EXPECT_NE(fixture.find(test::utf16le(type)), std::string::npos) << "no emitter of " << type;
	}
}

} // namespace
} // namespace quellbay
