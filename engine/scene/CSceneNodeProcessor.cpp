/*
 * Reads a scene file into a node tree and writes a tree back as XML. Loading checks the file name
 * against those being read, finds the root element, has the factory make its node and lets that
 * node read the rest. Nested files re-enter load, so Loading is shared by all calls in progress
 * and each push needs its pop.
 */
#include "engine/scene/CSceneNodeProcessor.h"

#include "engine/content/CContentManager.h"
#include "engine/content/CXmlContentFile.h"
#include "engine/core/CLogger.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CNodeFactory.h"

#include <algorithm>

namespace korvix {

namespace {

// Scene files open inside each other through "File".
constexpr size_t MaxIncludeDepth = 32;

} // namespace

CSceneNodeProcessor::CSceneNodeProcessor(
	io::IFileSystem* fileSystem, CNodeFactory* nodeFactory, video::CVideoDevice* device)
	: CDeviceContentProcessor(device), FileSystem(fileSystem), NodeFactory(nodeFactory)
{
}

// Defaulted here, where CNodeFactory is a complete type; the header only declares it.
CSceneNodeProcessor::~CSceneNodeProcessor() = default;

CContent* CSceneNodeProcessor::load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id)
{
	if (!file)
		return nullptr;
	const std::string fileName = file->getFileName().c_str();
	// If A includes B and B includes A, Loading is [A, B] when A comes up again, and that call
	// returns null. Using one file twice side by side is fine, as its name is popped in between.
	if (std::find(Loading.begin(), Loading.end(), fileName) != Loading.end()) {
		getLogger()->logWithSource("Scene file includes itself, not loaded again", fileName.c_str(), ELL_ERROR);
		return nullptr;
	}
	if (Loading.size() >= MaxIncludeDepth) {
		getLogger()->logWithSource("Scene files included too deeply, not loaded", fileName.c_str(), ELL_ERROR);
		return nullptr;
	}
	CXmlContentFile xml(manager, FileSystem.get(), file);
	if (!xml.getReader())
		return nullptr;
	// the first scene node is the root, also after other elements
	if (!xml.findElement(L"SceneNode"))
		return xml.refuse("No SceneNode element in the scene file");
	CNodeFactory* factory = NodeFactory ? NodeFactory.get() : CNodeFactory::getInstance();
	// adopt takes over the factory's count of 1 without adding another, so this pointer releases
	// the node when it goes.
	auto node = CSmartPointer<BaseNode>::adopt(factory->createNodeOfElement(xml.getReader(), id));
	if (!node)
		return xml.refuse("Scene file's root class is not registered", ELL_WARNING);
	// a "File" inside loads through this processor again
	Loading.push_back(fileName);
	xml.readInFolder([&] { node->load(xml.getReader(), factory); });
	Loading.pop_back();
	return xml.loaded(node, "scene node");
}

bool CSceneNodeProcessor::save(CContentManager* manager, CContent* content, irr::io::IWriteFile* file, int32_t)
{
	auto* node = dynamic_cast<BaseNode*>(content);
	if (!node)
		return false;
	auto writer = createXmlContentWriter(FileSystem.get(), file);
	if (!writer)
		return false;
	const std::string fileName = file->getFileName().c_str();
	if (manager)
		manager->pushFolder(fileName);
	node->save(writer.get());
	if (manager)
		manager->popFolder();
	return true;
}

} // namespace korvix
