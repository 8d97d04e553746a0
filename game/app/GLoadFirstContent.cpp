/*
 * Reads an XML list and loads its entries in order, keeping the loaded content referenced until
 * release() is called. load() walks the elements with the list's folder pushed on the content
 * manager, and loadEntry() checks the path and picks the way to load by element name. A failed
 * entry is logged and turns the result false, but the walk goes on.
 */
#include "game/app/GLoadFirstContent.h"

#include "engine/content/CTextDictionary.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/FilePaths.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/sound/CSoundManager.h"
#include "engine/sound/CSoundPack.h"

namespace quellbay {

using namespace korvix;

namespace {

struct SKind
{
	const wchar_t* Element;
	ContentTypeCode Type;
};

// the content kinds a list may name, by element
const SKind ContentKinds[] = {
	{L"AtlasTextureCollection", ECT_ATLAS_TEXTURE_COLLECTION},
	{L"SoundPack", ECT_SOUND_PACK},
	{L"ParticleCollection", ECT_PARTICLE_COLLECTION},
};

} // namespace

GLoadFirstContent::GLoadFirstContent(CApplication* application, CContentManager* content)
	: Application(application), Content(content)
{
}

GLoadFirstContent::~GLoadFirstContent() = default;

bool GLoadFirstContent::load(const std::string& listPath)
{
	io::IFileSystem* files = Application ? Application->getFileSystem() : nullptr;
	// Without a file system or a content manager the reader stays null, which takes the same error
	// path as an unreadable list.
	auto reader = CSmartPointer<io::IXMLReader>::adopt(files && Content ? files->createXMLReader(listPath) : nullptr);
	if (!reader) {
		getLogger()->logWithSource("Could not read the list of content to load first", listPath.c_str(), ELL_ERROR);
		return false;
	}
	bool all = true;
	// the entries resolve against the list's folder, and may not leave the content
	Content->pushFolder(listPath);
	while (reader->read()) {
		if (reader->getNodeType() != io::EXML_ELEMENT || reader->getNodeName() == L"LoadFirst")
			continue;
		const std::string path = toUtf8(reader->getAttributeValue(L"File"));
		// loadEntry() stands on the left of && so that it still runs after an earlier entry has
		// failed.
		all = loadEntry(reader->getNodeName(), path) && all;
	}
	Content->popFolder();
	return all;
}

bool GLoadFirstContent::loadEntry(const std::wstring& element, const std::string& path)
{
	const std::string resolved = Content->resolveFolderPath(path);
	// The check runs before a loader is given the path: an entry must be non-empty, relative and
	// still inside the content once resolved.
	if (path.empty() || !io::getPathRoot(path).empty() || !io::isContentPathInside(resolved)) {
		getLogger()->logWithSource("Refused a path to load first outside the content", path.c_str(), ELL_ERROR);
		return false;
	}
	if (element == L"Dictionary") {
		CTextDictionary* dictionary = Application->getTextDictionary();
		if (dictionary && dictionary->load(resolved))
			return true;
		getLogger()->logWithSource("Could not load the dictionary", resolved.c_str(), ELL_ERROR);
		return false;
	}
	if (element == L"TemplateCollection") {
		auto content = CSmartPointer<CContent>::adopt(Content->getContent(ECT_SCENE_NODE, path, true));
		auto* templates = nodeCast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(content.get()));
		if (!templates) {
			getLogger()->logWithSource("Could not load the template collection", resolved.c_str(), ELL_ERROR);
			return false;
		}
		// A later template collection replaces this one as the current one, while Loaded goes on
		// holding both.
		Templates = templates;
		Loaded.push_back(content);
		return true;
	}
	for (const SKind& kind : ContentKinds) {
		if (element != kind.Element)
			continue;
		auto content = CSmartPointer<CContent>::adopt(Content->getContent(kind.Type, path, true));
		if (!content) {
			getLogger()->logWithSource("Could not load the content to load first", resolved.c_str(), ELL_ERROR);
			return false;
		}
		if (auto* pack = dynamic_cast<CSoundPack*>(content.get())) {
			// Without a sound manager the pack is still kept and counts as loaded; only its cues
			// are not registered.
			if (CSoundManager* sounds = Application->getSoundManager())
				pack->registerCues(sounds);
		}
		Loaded.push_back(content);
		return true;
	}
	getLogger()->logWithSource("Unknown kind of content to load first", toUtf8(element).c_str(), ELL_WARNING);
	return false;
}

void GLoadFirstContent::release()
{
	Templates = nullptr;
	Loaded.clear();
}

} // namespace quellbay
