/*
 * Holds a key-to-text map filled from XML files and answers lookups from it. load picks a reading
 * method for each of two element layouts, and both write to the same map, so a later entry
 * replaces an earlier one with the same key. resolve and format build new strings on top of lookup
 * and leave the map unchanged.
 */
#include "engine/content/CTextDictionary.h"

#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"

namespace korvix {

CTextDictionary::CTextDictionary(io::IFileSystem* fileSystem) : FileSystem(fileSystem) {}

std::wstring CTextDictionary::lookup(const std::string& key) const
{
	auto found = Texts.find(key);
	if (found != Texts.end())
		return found->second;
	return L"%" + fromUtf8(key) + L"%";
}

// With hp mapped to Health, "50%% of %hp%" gives "50% of Health": the doubled sign is handled
// before a closing one is searched for, otherwise it would be read as a reference with an empty
// key.
std::wstring CTextDictionary::resolve(const std::wstring& text) const
{
	if (text.size() < 2)
		return text;
	std::wstring result;
	result.reserve(text.size());
	size_t at = 0;
	while (at < text.size()) {
		const wchar_t c = text[at];
		// the last character never starts a reference
		if (c != L'%' || at + 1 == text.size()) {
			result += c;
			++at;
			continue;
		}
		if (text[at + 1] == L'%') {
			result += L'%';
			at += 2;
			continue;
		}
		const size_t closing = text.find(L'%', at + 1);
		if (closing == std::wstring::npos) {
			// a lone "%" is text ("50% off")
			result.append(text, at, std::wstring::npos);
			break;
		}
		result += lookup(toUtf8(text.substr(at + 1, closing - at - 1)));
		at = closing + 1;
	}
	return result;
}

std::wstring CTextDictionary::format(const std::string& key, const std::wstring& p1, const std::wstring& p2,
	const std::wstring& p3, const std::wstring& p4) const
{
	std::wstring text = lookup(key);
	const std::wstring* parameters[] = {&p1, &p2, &p3, &p4};
	size_t at = 0;
	for (const std::wstring* parameter : parameters) {
		at = text.find(L"#p", at);
		if (at == std::wstring::npos)
			break;
		// "#p of #p" with 3 and 10 first becomes "3 of #p", the search goes on from position 1,
		// and the result is "3 of 10". An omitted parameter is empty and still removes its marker.
		text.replace(at, 2, *parameter);
		// parameters are inserted as they are, never scanned for markers
		at += parameter->size();
	}
	return text;
}

bool CTextDictionary::load(const std::string& fileName)
{
	if (!FileSystem)
		return false;
	auto reader = CSmartPointer<io::IXMLReader>::adopt(FileSystem->createXMLReader(fileName));
	if (!reader)
		return false;
	while (reader->read()) {
		if (reader->getNodeType() != io::EXML_ELEMENT)
			continue;
		if (reader->getNodeName() == L"Dictionary")
			readDictionaryElement(*reader);
		else if (reader->getNodeName() == L"texts")
			readTextsElement(*reader);
	}
	return true;
}

void CTextDictionary::readDictionaryElement(io::IXMLReader& reader)
{
	// The key waits here between the start tag and its text. Storing the text clears the flag, so
	// a second text node in the same entry is ignored; an entry with an empty key is not stored.
	std::string pendingKey;
	bool pending = false;
	while (reader.read()) {
		const io::EXmlNode type = reader.getNodeType();
		if (type == io::EXML_ELEMENT && reader.getNodeName() == L"s") {
			pendingKey = toUtf8(reader.getAttributeValue(L"n"));
			pending = !pendingKey.empty();
		} else if (type == io::EXML_TEXT && pending) {
			Texts[pendingKey] = reader.getNodeData();
			pending = false;
		} else if (type == io::EXML_ELEMENT_END && reader.getNodeName() == L"s") {
			// No text came between the tags, so the key is stored with an empty text and lookup
			// does not treat it as unknown.
			if (pending)
				Texts[pendingKey] = std::wstring();
			pending = false;
		} else if (type == io::EXML_ELEMENT_END && reader.getNodeName() == L"Dictionary") {
			return;
		}
	}
}

void CTextDictionary::readTextsElement(io::IXMLReader& reader)
{
	while (reader.read()) {
		const io::EXmlNode type = reader.getNodeType();
		if (type == io::EXML_ELEMENT && reader.getNodeName() == L"phrase")
			Texts[toUtf8(reader.getAttributeValue(L"tag"))] = reader.getAttributeValue(L"text");
		else if (type == io::EXML_ELEMENT_END && reader.getNodeName() == L"texts")
			return;
	}
}

void CTextDictionary::clear() { Texts.clear(); }

} // namespace korvix
