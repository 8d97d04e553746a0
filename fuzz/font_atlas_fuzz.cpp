// Font and atlas texture collection files over arbitrary bytes, through the
// "font" and "atxc" processors with a content manager whose files do not
// open; the font then lays out texts in a text node (wrapped, justified,
// centred) and the collection is written again. Nothing may crash.
#include "engine/content/CContentManager.h"
#include "engine/content/CContentProcessorsManager.h"
#include "engine/core/CLogger.h"
#include "engine/core/CSmartPointer.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryFile.h"
#include "engine/io/CVirtualFile.h"
#include "engine/io/IXMLWriter.h"
#include "engine/nodes/AtlasTextureCollection.h"
#include "engine/nodes/BaseFont.h"
#include "engine/nodes/CAtlasTextureCollectionProcessor.h"
#include "engine/nodes/CAtlasTextureProcessor.h"
#include "engine/nodes/CFontProcessor.h"
#include "engine/nodes/TextNode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace korvix;

namespace {

// Opens no file: textures and images named by the files do not load.
class CNoFilesFileSystem : public io::CFileSystem
{
public:
	CNoFilesFileSystem() : io::CFileSystem(nullptr) {}
	irr::io::IReadFile* openFile(const std::string&) override { return nullptr; }
};

void layOut(BaseFont* font)
{
	auto node = CSmartPointer<TextNode>::adopt(new TextNode(ContentId()));
	node->setBounds(irr::core::vector3df(60.f, 40.f, 0.f));
	node->setFont(font);
	node->setWordWrap(true);
	for (int32_t align : {1, 2, 4}) {
		node->setTextHAlign(align);
		node->setText(L"AB C\r\nD  EF GHIJ\n\xE9 \U0001F600 w" + std::to_wstring(align));
		int32_t line = 0, column = 0;
		node->getCharIndexAt(irr::core::vector2df(10.f, 10.f), line, column);
		node->getCharRectAt(1, 2);
		node->insertCharAt(L'x', 1, 1);
		node->deleteCharAt(0, 0);
	}
	font->getTextDimension(L"AB\nC", irr::core::vector2df(1.f, 1.f));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const bool quiet = [] {
		getLogger()->setSink(nullptr);
		return true;
	}();
	(void)quiet;
	static auto* fileSystem = new CNoFilesFileSystem();
	// the kinds these files name, and nothing else
	static auto* processors = [] {
		auto* manager = new CContentProcessorsManager();
		for (IContentProcessor* processor : std::initializer_list<IContentProcessor*>{new CFontProcessor(nullptr, fileSystem),
				 new CAtlasTextureCollectionProcessor(fileSystem), new CAtlasTextureProcessor(nullptr)}) {
			manager->addProcessor(processor);
			processor->drop();
		}
		return manager;
	}();

	std::vector<unsigned char> bytes(data, data + size);
	auto manager = CSmartPointer<CContentManager>::adopt(new CContentManager(nullptr, fileSystem, processors));
	for (ContentTypeCode type : {ECT_FONT, ECT_ATLAS_TEXTURE_COLLECTION}) {
		auto file = CSmartPointer<io::CMemoryFile>::adopt(
			new io::CMemoryFile(bytes.data(), static_cast<long>(bytes.size()), "ui/content.xml", false));
		auto content = CSmartPointer<CContent>::adopt(
			processors->findProcessor(type)->load(manager.get(), file.get(), ContentId(manager.get(), "ui/content.xml")));
		if (auto* font = dynamic_cast<BaseFont*>(content.get()))
			layOut(font);
		if (auto* collection = dynamic_cast<AtlasTextureCollection*>(content.get())) {
			auto out = CSmartPointer<io::CVirtualFile>::adopt(new io::CVirtualFile("saved.xml"));
			auto writer = CSmartPointer<io::IXMLWriter>::adopt(io::createXMLWriter(out.get()));
			collection->save(writer.get());
		}
	}
	manager->releaseAllContent();
	return 0;
}
