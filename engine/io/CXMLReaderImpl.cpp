#include "engine/io/CXMLReaderImpl.h"

#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/ParseNumber.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace korvix::io {

namespace {

const std::wstring EmptyString;

std::vector<std::wstring>& sharedSpecialCharacters()
{
	// The writer's escapes, in its order, so that everything it writes reads back.
	static std::vector<std::wstring> list = {L"&amp;", L"<lt;",   L">gt;",  L"\"quot;",
	                                         L"'apos;", L"\r#xD;", L"\n#xA;"};
	return list;
}

bool isWhiteSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

const wchar_t* find(const wchar_t* begin, const wchar_t* end, wchar_t c)
{
	return begin < end ? std::wmemchr(begin, c, static_cast<size_t>(end - begin)) : nullptr;
}

} // namespace

CXMLReaderImpl::CXMLReaderImpl(irr::io::IReadFile* file)
{
	sharedSpecialCharacters();
	load(file);
}

void CXMLReaderImpl::load(irr::io::IReadFile* file)
{
	if (!file)
		return;
	DocumentName = file->getFileName().c_str();
	const long size = file->getSize();
	const long position = file->getPos();
	const long available = position >= 0 && position <= size ? size - position : size;
	if (available <= 0)
		return;
	if (available > MaxDocumentSize) {
		getLogger()->log(("XML document too large: " + std::string(file->getFileName().c_str()) + " (" +
		                  std::to_string(available) + " bytes)")
		                     .c_str(),
		                 ELL_ERROR);
		return;
	}
	std::string bytes(static_cast<size_t>(available), '\0');
	const irr::s32 got = file->read(bytes.data(), static_cast<irr::u32>(available));
	if (got <= 0)
		return;
	if (got < available)
		getLogger()->log(("XML document read short: " + std::string(file->getFileName().c_str()) + " (" +
		                  std::to_string(got) + " of " + std::to_string(available) + " bytes)")
		                     .c_str(),
		                 ELL_WARNING);
	decode(reinterpret_cast<const unsigned char*>(bytes.data()), std::min<size_t>(got, bytes.size()));
}

void CXMLReaderImpl::decode(const unsigned char* b, size_t size)
{
	if (size >= 4 && b[0] == 0x00 && b[1] == 0x00 && b[2] == 0xFE && b[3] == 0xFF)
		Text = fromUtf32BE(b + 4, size - 4);
	else if (size >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0x00 && b[3] == 0x00)
		Text = fromUtf32LE(b + 4, size - 4);
	else if (size >= 2 && b[0] == 0xFE && b[1] == 0xFF)
		Text = fromUtf16BE(b + 2, size - 2);
	else if (size >= 2 && b[0] == 0xFF && b[1] == 0xFE)
		Text = fromUtf16LE(b + 2, size - 2);
	else if (size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
		Text = fromUtf8(reinterpret_cast<const char*>(b + 3), size - 3);
	else
		Text = fromLatin1(b, size);
	// A 0 character ends the document.
	Pos = Text.data();
	End = Pos + std::min(Text.find(L'\0'), Text.size());
}

bool CXMLReaderImpl::read()
{
	if (!Pos || Pos >= End) {
		reportUnclosedElements();
		return false;
	}
	const wchar_t* start = Pos;
	const wchar_t* open = find(Pos, End, L'<');
	if (!open) {
		// Text after the last tag is never reported: the last node repeats once.
		Pos = End;
		return true;
	}
	Pos = open;
	if (open != start && setText(start, open))
		return true;
	++Pos;
	parseTag();
	return true;
}

void CXMLReaderImpl::parseTag()
{
	if (Pos >= End) {
		parseOpeningElement();
		return;
	}
	switch (*Pos) {
	case L'/':
		parseClosingElement();
		break;
	case L'?':
		skipDefinition();
		break;
	case L'!':
		if (Pos + 1 < End && Pos[1] == L'[')
			parseCDATA();
		else
			parseComment();
		break;
	default:
		parseOpeningElement();
		break;
	}
}

bool CXMLReaderImpl::setText(const wchar_t* begin, const wchar_t* end)
{
	// Short runs of whitespace between tags are layout, not text.
	if (end - begin < 3) {
		bool onlyWhiteSpace = true;
		for (const wchar_t* p = begin; p < end; ++p)
			onlyWhiteSpace = onlyWhiteSpace && isWhiteSpace(*p);
		if (onlyWhiteSpace)
			return false;
	}
	NodeType = EXML_TEXT;
	replaceSpecialCharacters(begin, end, NodeName);
	return true;
}

void CXMLReaderImpl::reportUnclosedElements()
{
	if (OpenElements == 0 || UnclosedReported)
		return;
	UnclosedReported = true;
	getLogger()->log(("XML document ends with elements still open: " + DocumentName + " (" +
	                  std::to_string(OpenElements) + " open)")
	                     .c_str(),
	                 ELL_WARNING);
}

void CXMLReaderImpl::parseOpeningElement()
{
	NodeType = EXML_ELEMENT;
	EmptyElement = false;
	AttributeCount = 0;
	// a tag cut short stays counted as open
	++OpenElements;

	const wchar_t* nameBegin = Pos;
	while (Pos < End && *Pos != L'>' && !isWhiteSpace(*Pos))
		++Pos;
	const wchar_t* nameEnd = Pos;

	// A tag left open at the end keeps the previous name and ends the document.
	for (;;) {
		if (Pos >= End) {
			Pos = End;
			return;
		}
		const wchar_t c = *Pos;
		if (c == L'>')
			break;
		if (isWhiteSpace(c)) {
			++Pos;
			continue;
		}
		if (c == L'/') {
			// the character after the slash is taken as the ">"
			EmptyElement = true;
			++Pos;
			if (Pos >= End)
				return;
			break;
		}
		const wchar_t* attributeNameBegin = Pos;
		while (Pos < End && !isWhiteSpace(*Pos) && *Pos != L'=')
			++Pos;
		const wchar_t* attributeNameEnd = Pos;
		if (Pos < End)
			++Pos;
		while (Pos < End && *Pos != L'"' && *Pos != L'\'')
			++Pos;
		if (Pos >= End)
			return;
		const wchar_t quote = *Pos++;
		const wchar_t* valueBegin = Pos;
		const wchar_t* valueEnd = find(Pos, End, quote);
		if (!valueEnd) {
			Pos = End;
			return;
		}
		SAttribute& attribute = appendAttribute();
		attribute.Name.assign(attributeNameBegin, attributeNameEnd);
		replaceSpecialCharacters(valueBegin, valueEnd, attribute.Value);
		Pos = valueEnd + 1;
	}

	if (nameEnd > nameBegin && nameEnd[-1] == L'/') {
		EmptyElement = true;
		--nameEnd;
	}
	NodeName.assign(nameBegin, nameEnd);
	++Pos;
	if (EmptyElement)
		--OpenElements;
}

void CXMLReaderImpl::parseClosingElement()
{
	NodeType = EXML_ELEMENT_END;
	EmptyElement = false;
	AttributeCount = 0;
	const wchar_t* nameBegin = Pos + 1;
	const wchar_t* close = find(nameBegin, End, L'>');
	NodeName.assign(nameBegin, close ? close : End);
	Pos = close ? close + 1 : End;
	// nothing checks that it closes the element it names
	if (close && OpenElements > 0)
		--OpenElements;
}

void CXMLReaderImpl::parseCDATA()
{
	NodeType = EXML_CDATA;
	// "![CDATA[" is stepped over, not checked
	const wchar_t* begin = End - Pos > 8 ? Pos + 8 : End;
	for (const wchar_t* p = begin; p + 2 < End; ++p) {
		if (p[0] == L']' && p[1] == L']' && p[2] == L'>') {
			NodeName.assign(begin, p);
			Pos = p + 3;
			return;
		}
	}
	NodeName.clear();
	Pos = End;
}

void CXMLReaderImpl::parseComment()
{
	NodeType = EXML_COMMENT;
	const wchar_t* begin = Pos + 1; // after the "!"
	const wchar_t* textBegin = End - begin > 2 ? begin + 2 : End;
	if (End - begin >= 2 && begin[0] == L'-' && begin[1] == L'-') {
		// A comment ends at the first "-->", whatever "<" or ">" it holds.
		for (const wchar_t* p = begin; p + 2 < End; ++p) {
			if (p[0] == L'-' && p[1] == L'-' && p[2] == L'>') {
				NodeName.assign(textBegin, std::max(p, textBegin));
				Pos = p + 3;
				return;
			}
		}
		NodeName.assign(textBegin, End);
		Pos = End;
		return;
	}
	// Other "<!" constructs nest by their angle brackets.
	int depth = 1;
	const wchar_t* p = begin;
	for (; p < End; ++p) {
		if (*p == L'<')
			++depth;
		else if (*p == L'>' && --depth == 0)
			break;
	}
	if (p >= End) {
		NodeName.assign(textBegin, End);
		Pos = End;
		return;
	}
	// the two characters before the ">" are the closing "--" of the standard form
	NodeName.assign(textBegin, std::max(p - 2, textBegin));
	Pos = p + 1;
}

void CXMLReaderImpl::skipDefinition()
{
	NodeType = EXML_UNKNOWN;
	const wchar_t* close = find(Pos, End, L'>');
	Pos = close ? close + 1 : End;
}

void CXMLReaderImpl::replaceSpecialCharacters(const wchar_t* begin, const wchar_t* end, std::wstring& out) const
{
	const wchar_t* amp = find(begin, end, L'&');
	if (!amp) {
		out.assign(begin, end);
		return;
	}
	const std::vector<std::wstring>& entities = sharedSpecialCharacters();
	out.clear();
	const wchar_t* copyFrom = begin;
	while (amp) {
		const size_t after = static_cast<size_t>(end - amp - 1);
		const wchar_t* next = amp + 1;
		if (after >= 2) {
			for (const std::wstring& entity : entities) {
				const size_t length = entity.size() - 1;
				if (length <= after && std::wmemcmp(amp + 1, entity.data() + 1, length) == 0) {
					out.append(copyFrom, amp);
					out += entity[0];
					copyFrom = next = amp + 1 + length;
					break;
				}
			}
		}
		amp = find(next, end, L'&');
	}
	out.append(copyFrom, end);
}

CXMLReaderImpl::SAttribute& CXMLReaderImpl::appendAttribute()
{
	if (AttributeCount == Attributes.size())
		Attributes.emplace_back();
	return Attributes[AttributeCount++];
}

const CXMLReaderImpl::SAttribute* CXMLReaderImpl::findAttribute(std::wstring_view name) const
{
	if (name.empty())
		return nullptr;
	for (size_t i = 0; i < AttributeCount; ++i)
		if (Attributes[i].Name == name)
			return &Attributes[i];
	return nullptr;
}

const std::wstring& CXMLReaderImpl::getAttributeName(int index) const
{
	return index >= 0 && static_cast<size_t>(index) < AttributeCount ? Attributes[index].Name : EmptyString;
}

const std::wstring& CXMLReaderImpl::getAttributeValue(int index) const
{
	return index >= 0 && static_cast<size_t>(index) < AttributeCount ? Attributes[index].Value : EmptyString;
}

const std::wstring& CXMLReaderImpl::getAttributeValue(std::wstring_view name) const
{
	const SAttribute* attribute = findAttribute(name);
	return attribute ? attribute->Value : EmptyString;
}

int CXMLReaderImpl::getAttributeValueAsInt(int index, int defaultValue) const
{
	if (index < 0 || static_cast<size_t>(index) >= AttributeCount)
		return defaultValue;
	return parseNumberAsIntW(Attributes[index].Value.c_str());
}

int CXMLReaderImpl::getAttributeValueAsInt(std::wstring_view name, int defaultValue) const
{
	const SAttribute* attribute = findAttribute(name);
	return attribute ? parseNumberAsIntW(attribute->Value.c_str()) : defaultValue;
}

float CXMLReaderImpl::getAttributeValueAsFloat(int index, float defaultValue) const
{
	if (index < 0 || static_cast<size_t>(index) >= AttributeCount)
		return defaultValue;
	float value = 0.f;
	parseNumberW(Attributes[index].Value.c_str(), value);
	return value;
}

float CXMLReaderImpl::getAttributeValueAsFloat(std::wstring_view name, float defaultValue) const
{
	const SAttribute* attribute = findAttribute(name);
	if (!attribute)
		return defaultValue;
	float value = 0.f;
	parseNumberW(attribute->Value.c_str(), value);
	return value;
}

const std::vector<std::wstring>& CXMLReaderImpl::getSpecialCharacters() const { return sharedSpecialCharacters(); }

void CXMLReaderImpl::addSpecialCharacter(const std::wstring& entry)
{
	// An entry without an entity text would match every "&".
	if (entry.size() < 2) {
		getLogger()->log("XML entity refused: it needs a character and the entity text", ELL_WARNING);
		return;
	}
	sharedSpecialCharacters().push_back(entry);
}

IXMLReader* createXMLReader(irr::io::IReadFile* file) { return new CXMLReaderImpl(file); }

void skipElement(IXMLReader* reader)
{
	if (!reader || reader->isEmptyElement())
		return;
	int depth = 1;
	while (reader->read()) {
		if (reader->getNodeType() == EXML_ELEMENT && !reader->isEmptyElement())
			++depth;
		else if (reader->getNodeType() == EXML_ELEMENT_END && --depth == 0)
			return;
	}
}

} // namespace korvix::io
