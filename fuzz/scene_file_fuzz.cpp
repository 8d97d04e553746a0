// Scene files of arbitrary bytes loaded through the content manager, with an
// include of a second file and of the input itself: loading never crashes or
// recurses without end, and the tree that comes out saves, clones and runs
// its states.
#include "engine/app/EngineContentProcessors.h"
#include "engine/content/CContentManager.h"
#include "engine/content/CContentProcessorsManager.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/CTimerManager.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryFile.h"
#include "engine/io/IXMLWriter.h"
#include "engine/scene/BaseNode.h"
#include "engine/nodes/NodeLibrary.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/State.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace korvix;

namespace {

class CFuzzFileSystem : public io::CFileSystem
{
public:
	CFuzzFileSystem() : io::CFileSystem(nullptr) {}

	irr::io::IReadFile* openFile(const std::string& name) override
	{
		const auto found = Files.find(name);
		if (found == Files.end())
			return nullptr;
		char* memory = new char[found->second.size() + 1];
		std::memcpy(memory, found->second.data(), found->second.size());
		return createMemoryReadFile(memory, static_cast<long>(found->second.size()), name, true);
	}

	std::map<std::string, std::string> Files;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// the library's texts, sprites and nine-grids too
	static const bool libraryRegistered = [] {
		registerNodeLibrary(CNodeFactory::getInstance());
		return true;
	}();
	(void)libraryRegistered;
	auto files = CSmartPointer<CFuzzFileSystem>::adopt(new CFuzzFileSystem());
	files->Files["scenes/main.kscn"] = std::string(reinterpret_cast<const char*>(data), size);
	files->Files["scenes/parts/box.kscn"] =
		"<SceneNode Type=\"BaseNode\"><SceneNode File=\"../main.kscn\"/><States><State Name=\"S\" "
		"NextState=\"S\"/></States></SceneNode>";
	auto processors = CSmartPointer<CContentProcessorsManager>::adopt(
		createEngineContentProcessors(nullptr, nullptr, files.get(), CNodeFactory::getInstance()));
	auto manager = CSmartPointer<CContentManager>::adopt(new CContentManager(nullptr, files.get(), processors.get()));

	auto root = CSmartPointer<BaseNode>::adopt(
		dynamic_cast<BaseNode*>(manager->getContent(ECT_SCENE_NODE, "scenes/main.kscn", false)));
	if (root) {
		std::vector<char> memory(1 << 20);
		auto out = CSmartPointer<io::CMemoryFile>::adopt(
			new io::CMemoryFile(memory.data(), static_cast<long>(memory.size()), "out.kscn", false));
		auto writer = CSmartPointer<io::IXMLWriter>::adopt(io::createXMLWriter(out.get()));
		root->save(writer.get());
		auto copy = CSmartPointer<BaseNode>::adopt(root->clone(nullptr, nullptr));
		// states run to their ends at once on a node in no scene
		if (!root->getDefaultState().isEmpty())
			root->setState(root->getDefaultState(), nullptr, NameId());
		root->setChildrenState(NameId("S"), nullptr);
		root->stopAllStates(true);
	}
	manager->releaseAllContent();
	return 0;
}
