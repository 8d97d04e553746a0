/*
 * Walks a content file by its kind and records each name in it that leads nowhere, testing against
 * the mounted archive, the content already registered and the dictionary. checkFile() picks the
 * walker by suffix and, for XML files, by root element; the walkers resolve relative paths against
 * the file's own folder and report through missing(). Load the bed's LoadedFirst before
 * constructing an object of this class: the constructor collects the cues from it, and the
 * findContent() lookups rely on what that load registered. Problems pile up over all calls and are
 * read at the end with problems().
 */
#include "tests/content/CContentReferences.h"

#include "tests/content/LevelDataCheck.h"

#include "engine/content/CTextDictionary.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/core/TextConversion.h"
#include "engine/io/FilePaths.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/nodes/BaseFont.h"
#include "engine/scene/Base.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/sound/CSoundDecoder.h"
#include "engine/sound/CSoundDecoderRegistry.h"
#include "engine/sound/CSoundPack.h"

#include <algorithm>

namespace korvix::test {

namespace {

// The first element's name: what kind of file an XML file is.
std::wstring rootElement(io::IFileSystem* files, const std::string& name)
{
	auto reader = CSmartPointer<io::IXMLReader>::adopt(files->createXMLReader(name));
	while (reader && reader->read()) {
		if (reader->getNodeType() == io::EXML_ELEMENT)
			return reader->getNodeName();
	}
	// No reader or no element: the empty name equals none of the root names spelled out in
	// checkFile().
	return std::wstring();
}

bool endsWith(const std::string& text, const std::string& end)
{
	// The size test must come first: for a text shorter than the ending the unsigned subtraction
	// would wrap and compare() would throw.
	return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Wider than the kinds checkValue() looks into, because checkScene() numbers an animator's
// properties by position. Without "float" here, a float property would not be counted and the
// ValueN of those after it would be checked as the wrong kind.
const std::set<std::wstring> PropertyKinds = {L"bool", L"int", L"float", L"color", L"colorf", L"vector2d",
	L"vector3d", L"rect", L"string", L"stringw", L"stringwArray", L"font", L"atlasTexture", L"sound", L"properties"};

} // namespace

CContentReferences::CContentReferences(CContentCheckBed& bed) : Bed(bed)
{
	// Taken once: a pack loaded after this point is not seen. Content of other classes falls
	// through the cast, and a cue name found in two packs is kept once.
	for (const auto& content : Bed.LoadedFirst.getLoaded()) {
		if (auto* pack = dynamic_cast<CSoundPack*>(content.get())) {
			for (size_t i = 0; i < pack->getCueCount(); ++i)
				Cues.insert(pack->getCue(i)->getName().toString());
		}
	}
}

void CContentReferences::missing(const std::string& file, const std::string& what)
{
	const std::string line = file + ": " + what;
	// The linear search keeps the problems in the order they were found while dropping repeats:
	// one missing picture used by ten nodes of a scene gives one line, but each further file that
	// names it gets its own.
	if (std::find(Problems.begin(), Problems.end(), line) == Problems.end())
		Problems.push_back(line);
}

std::string CContentReferences::folderOf(const std::string& file) const
{
	const size_t slash = file.rfind('/');
	// The slash stays on, so that a relative name can follow directly: "demo/EngineDemo.kscn"
	// gives "demo/", a file at the top gives an empty folder.
	return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

void CContentReferences::checkFile(const std::string& name)
{
	// without the mark the reader takes the bytes as Latin-1, and every accent breaks
	if ((endsWith(name, ".kscn") || endsWith(name, ".kfnt") || endsWith(name, ".xml")) &&
		Bed.read(name).compare(0, 3, "\xEF\xBB\xBF") != 0)
		missing(name, "is not UTF-8 with a byte-order mark");
	// A missing mark does not end the check; the file still goes through the one for its kind.
	if (endsWith(name, ".kscn"))
		return checkScene(name);
	if (endsWith(name, ".kfnt"))
		return checkFont(name);
	if (!endsWith(name, ".xml"))
		return;
	// All XML files share one suffix, so the root element decides. A root that matches no branch
	// is passed over without a problem.
	const std::wstring root = rootElement(Bed.Application->getFileSystem(), name);
	if (root == L"AtlasTextureCollection")
		checkAtlasCollection(name);
	else if (root == L"SoundPack")
		checkSoundPack(name);
	else if (root == L"Dictionary" || root == L"texts")
		checkDictionary(name);
	else if (isLevelDataRoot(root)) {
		for (const std::string& problem : checkLevelData(Bed, name, root, *this))
			missing(name, problem);
	}
}

void CContentReferences::checkCue(const std::string& file, const std::string& cue)
{
	if (!Cues.count(cue))
		missing(file, "the cue \"" + cue + "\" is in no loaded sound pack");
}

void CContentReferences::checkEmitter(const std::string& file, const std::string& emitter)
{
	// particle systems find their emitters by name among those of the collections loaded first
	if (!Bed.Content->findContent(ECT_PARTICLE_EMITTER, ContentId(Bed.Content.get(), emitter)))
		missing(file, "no particle collection loaded first has the emitter \"" + emitter + "\"");
}

void CContentReferences::checkKey(const std::string& file, const std::string& key)
{
	// An unknown key is recognised by its echo: for "Title" the lookup then gives "%Title%".
	const std::wstring shown = Bed.Application->getTextDictionary()->lookup(key);
	if (shown == L"%" + fromUtf8(key) + L"%")
		missing(file, "the dictionary has no key \"" + key + "\"");
}

void CContentReferences::checkKeysOf(const std::string& file, const std::wstring& text)
{
	// as the dictionary resolves: "%%" is a plain "%", a lone "%" at the end stays
	for (size_t i = 0; i + 1 < text.size(); ++i) {
		if (text[i] != L'%')
			continue;
		if (text[i + 1] == L'%') {
			// Steps over the second "%", which would otherwise count as the start of a key: "100%%
			// %Name%" checks only "Name".
			++i;
			continue;
		}
		const size_t end = text.find(L'%', i + 1);
		if (end == std::wstring::npos) {
			missing(file, "a \"%\" without its closing \"%\" cuts the text: " + toUtf8(text));
			// The search found no further "%", so the rest of the text cannot hold a key.
			return;
		}
		checkKey(file, toUtf8(text.substr(i + 1, end - i - 1)));
		// Goes on behind the closing "%", so that it does not open another key. In "Hi %Name%!" i
		// is 3 and end is 8; the four characters from 4 on are the key, and the loop resumes at
		// "!".
		i = end;
	}
}

void CContentReferences::checkValue(const std::string& file, const std::wstring& kind,
	const std::wstring& propertyName, const std::wstring& value)
{
	// Content paths are relative to the file that names them. Only the picture, font and sound
	// branches use this path, and they let an empty value pass as naming nothing.
	const std::string path = io::normalizePath(io::resolvePath(folderOf(file), toUtf8(value)));
	if (kind == L"atlasTexture" && !value.empty()) {
		// only collections name pictures: a name no collection registered shows nothing
		if (!Bed.Content->findContent(ECT_ATLAS_TEXTURE, ContentId(Bed.Content.get(), path)))
			missing(file, "no atlas collection loaded first has the picture " + path);
	} else if (kind == L"font" && !value.empty()) {
		// Unlike a picture, a font need not be registered beforehand: it is loaded here, and the
		// cast turns down both a failed load and content of another class.
		auto font = CSmartPointer<CContent>::adopt(Bed.Content->getContent(ECT_FONT, path, false));
		if (!dynamic_cast<BaseFont*>(font.get()))
			missing(file, "the font " + path + " does not load");
	} else if (kind == L"sound" && !value.empty()) {
		if (Bed.Archive->findFile(path) < 0)
			missing(file, "the sound " + path + " does not exist");
	} else if (kind == L"string" || kind == L"stringw") {
		// These two properties hold names in plain strings; any other string is taken as a text
		// that may contain %key% references.
		if (propertyName == L"SoundCueName")
			checkCue(file, toUtf8(value));
		else if (propertyName == L"EmitterName")
			checkEmitter(file, toUtf8(value));
		else
			checkKeysOf(file, value);
	}
}

// Reads the file as a flat stream of elements instead of loading it. Key frames give their values
// by number only, so the kinds and names of the current animator's properties are carried along
// until its frames come.
void CContentReferences::checkScene(const std::string& name)
{
	auto reader = CSmartPointer<io::IXMLReader>::adopt(Bed.Application->getFileSystem()->createXMLReader(name));
	if (!reader)
		return missing(name, "cannot be read");
	// the kinds of the animator's own properties, for its frames' ValueN attributes
	std::vector<std::wstring> animatorKinds;
	// Runs parallel to animatorKinds: the same index is the same property, so both are filled and
	// cleared together.
	std::vector<std::wstring> animatorNames;
	bool inAnimator = false;
	while (reader->read()) {
		const std::wstring element = reader->getNodeName();
		if (reader->getNodeType() == io::EXML_ELEMENT_END) {
			if (element == L"Animator" || element == L"StartAnimator" || element == L"EndAnimator")
				inAnimator = false;
			continue;
		}
		if (reader->getNodeType() != io::EXML_ELEMENT)
			continue;
		if (element == L"SceneNode") {
			const std::string include = toUtf8(reader->getAttributeValue(L"File"));
			if (!include.empty()) {
				// Only the included file's existence matters here; its contents are checked when
				// checkFile() is called for it.
				const std::string path = io::normalizePath(io::resolvePath(folderOf(name), include));
				if (Bed.Archive->findFile(path) < 0)
					missing(name, "the included scene " + path + " does not exist");
			} else {
				// a class the factory does not make is skipped without a word
				const std::wstring type = reader->getAttributeValue(L"Type");
				// Made only to learn whether the class is registered; the node is dropped at the
				// end of this block.
				auto node = CSmartPointer<BaseNode>::adopt(
					CNodeFactory::getInstance()->createNode(type, ContentId(Bed.Content.get(), "")));
				if (!node)
					missing(name, "no node class \"" + toUtf8(type) + "\" is registered");
			}
		} else if (element == L"Animator" || element == L"StartAnimator" || element == L"EndAnimator") {
			auto animator = CSmartPointer<Base>::adopt(CNodeFactory::getInstance()->createAnimator(
				reader->getAttributeValue(L"Type"), ContentId(Bed.Content.get(), "")));
			if (!animator)
				missing(name, "no animation class \"" + toUtf8(reader->getAttributeValue(L"Type")) + "\" is registered");
			// Set even for an unknown class, so that the pictures and sounds its frames name are
			// still checked.
			inAnimator = true;
			// Numbering starts again at 0 for each animator.
			animatorKinds.clear();
			animatorNames.clear();
		} else if (element == L"KeyFrame" && inAnimator) {
			for (size_t i = 0; i < animatorKinds.size(); ++i) {
				// With the properties atlasTexture and float, in that order, Value0 is checked as
				// a picture and Value1 as a float, which names nothing. A frame standing before
				// the properties would find the lists empty and check nothing.
				const std::wstring value = reader->getAttributeValue(L"Value" + std::to_wstring(i));
				checkValue(name, animatorKinds[i], animatorNames[i], value);
			}
		} else if (PropertyKinds.count(element) && reader->getAttributeCount() > 0) {
			const std::wstring propertyName = reader->getAttributeValue(L"Name");
			checkValue(name, element, propertyName, reader->getAttributeValue(L"Value"));
			// Properties outside an animator are checked but not recorded, as no key frame refers
			// to them.
			if (inAnimator) {
				animatorKinds.push_back(element);
				animatorNames.push_back(propertyName);
			}
		}
	}
}

void CContentReferences::checkFont(const std::string& name)
{
	auto font = CSmartPointer<CContent>::adopt(Bed.Content->getContent(ECT_FONT, name, false));
	auto* bitmapFont = dynamic_cast<BaseFont*>(font.get());
	if (!bitmapFont)
		return missing(name, "does not load as a font");
	if (bitmapFont->getGlyphs().empty())
		missing(name, "has no glyphs");
	// The list can hold empty entries, so having a texture's index does not yet mean having the
	// texture.
	for (size_t i = 0; i < bitmapFont->getTextures().size(); ++i) {
		if (!bitmapFont->getTextures()[i])
			missing(name, "its texture " + std::to_string(i) + " does not load");
	}
	for (const Glyph& glyph : bitmapFont->getGlyphs()) {
		// With two textures, 0 and 1 are valid while -1 and 2 are reported. Many glyphs with the
		// same bad index give one line, since missing() drops repeats.
		if (glyph.TextureIndex < 0 || size_t(glyph.TextureIndex) >= bitmapFont->getTextures().size())
			missing(name, "a glyph names texture " + std::to_string(glyph.TextureIndex) + ", which it does not have");
	}
}

void CContentReferences::checkAtlasCollection(const std::string& name)
{
	auto reader = CSmartPointer<io::IXMLReader>::adopt(Bed.Application->getFileSystem()->createXMLReader(name));
	size_t sheets = 0;
	while (reader && reader->read()) {
		if (reader->getNodeType() != io::EXML_ELEMENT)
			continue;
		if (reader->getNodeName() == L"a") {
			// Counted while reading, so a picture can only refer to sheets above it.
			++sheets;
			const std::string sheet = io::normalizePath(io::resolvePath(folderOf(name), toUtf8(reader->getAttributeValue(L"f"))));
			if (Bed.Archive->findFile(sheet) < 0)
				missing(name, "the sheet " + sheet + " does not exist");
		} else if (reader->getNodeName() == L"t") {
			// Looked up as written, not resolved against the folder as the sheet's path is.
			const std::string picture = toUtf8(reader->getAttributeValue(L"n"));
			// After two sheets index 1 passes and 2 is reported. A missing index counts as 0,
			// which is still a problem before the first sheet.
			if (reader->getAttributeValueAsInt(L"i", 0) >= int(sheets))
				missing(name, "the picture " + picture + " names a sheet the collection has not listed before it");
			// registered by name when the collection was loaded first
			if (!Bed.Content->findContent(ECT_ATLAS_TEXTURE, ContentId(Bed.Content.get(), picture)))
				missing(name, "the picture " + picture + " is not known: is the collection in the list to load first?");
		}
	}
}

void CContentReferences::checkSoundPack(const std::string& name)
{
	auto reader = CSmartPointer<io::IXMLReader>::adopt(Bed.Application->getFileSystem()->createXMLReader(name));
	while (reader && reader->read()) {
		if (reader->getNodeType() != io::EXML_ELEMENT)
			continue;
		if (reader->getNodeName() == L"SoundCue") {
			// The cues were collected from loaded packs, so a pack that was not loaded first shows
			// up here through its cues.
			checkCue(name, toUtf8(reader->getAttributeValue(L"Name")));
		} else if (reader->getNodeName() == L"Sound") {
			const std::string sound = io::normalizePath(io::resolvePath(folderOf(name), toUtf8(reader->getAttributeValue(L"Filename"))));
			// Declared before the decoder, which gets the bare pointer, so the file is released
			// after it.
			auto file = CSmartPointer<irr::io::IReadFile>::adopt(Bed.Archive->openFile(sound));
			auto decoder = CSmartPointer<CSoundDecoder>::adopt(file ? getSoundDecoderRegistry()->openDecoder(file.get()) : nullptr);
			// A decoder that opens but has no frames counts as a failure too.
			if (!decoder || decoder->getTotalFrames() == 0)
				missing(name, "the sound " + sound + " does not exist or does not decode");
		}
	}
}

void CContentReferences::checkDictionary(const std::string& name)
{
	// texts may refer to other keys, which are shown as they are written
	auto reader = CSmartPointer<io::IXMLReader>::adopt(Bed.Application->getFileSystem()->createXMLReader(name));
	while (reader && reader->read()) {
		// Texts come in two forms: between tags, where the reader returns the text itself as the
		// node's name, and in the "text" attribute of a phrase.
		if (reader->getNodeType() == io::EXML_TEXT)
			checkKeysOf(name, reader->getNodeName());
		else if (reader->getNodeType() == io::EXML_ELEMENT && reader->getNodeName() == L"phrase")
			checkKeysOf(name, reader->getAttributeValue(L"text"));
	}
}

} // namespace korvix::test
