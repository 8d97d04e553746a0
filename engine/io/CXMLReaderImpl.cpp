/*
 * Turns an XML document into a sequence of nodes, fetched one after another with read(). The
 * constructor loads and decodes the file into one buffer of wide characters ended by zeros, and
 * parsing then moves Pos through it up to End. Names, texts and attributes are kept as ranges into
 * that buffer and converted to strings or numbers when asked for, so they hold only until a later
 * read() sets new ones. The parser is lenient: closing names are not matched to opening ones, and
 * a construct cut short ends the document. The entity list is shared by all readers.
 */
#include "engine/io/CXMLReaderImpl.h"

#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/ParseNumber.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvix::io {

namespace {

const std::wstring EmptyString;

// The first character of an entry is the replacement, the rest is what follows the "&": "<lt;"
// turns "&lt;" into "<".
std::vector<std::wstring>& sharedSpecialCharacters()
{
	// The writer's escapes, in its order, so that everything it writes reads back.
	static std::vector<std::wstring> list = {L"&amp;", L"<lt;",   L">gt;",  L"\"quot;",
	                                         L"'apos;", L"\r#xD;", L"\n#xA;"};
	return list;
}

// The characters the scans stop at.
enum ECharacterClass : unsigned char
{
	// One bit for each class, so that a scan can stop at several: TagClose | Blank is 3.
	Blank = 1,
	TagClose = 2,
	Equals = 4,
	Quote = 8,
	EndOfText = 16
};

struct SCharacterClasses
{
	unsigned char Of[128] = {};

	constexpr SCharacterClasses()
	{
		Of[0] = EndOfText;
		Of[static_cast<unsigned char>(' ')] = Blank;
		Of[static_cast<unsigned char>('\t')] = Blank;
		Of[static_cast<unsigned char>('\r')] = Blank;
		Of[static_cast<unsigned char>('\n')] = Blank;
		Of[static_cast<unsigned char>('>')] = TagClose;
		Of[static_cast<unsigned char>('=')] = Equals;
		Of[static_cast<unsigned char>('"')] = Quote;
		Of[static_cast<unsigned char>('\'')] = Quote;
	}
};

constexpr SCharacterClasses Classes;

bool isIn(wchar_t c, unsigned char classes)
{
	// Unsigned, so a negative character becomes a large number and fails the test below instead of
	// indexing before the table.
	const auto code = static_cast<uint32_t>(c);
	return code < 128 && (Classes.Of[code] & classes) != 0;
}

bool isWhiteSpace(wchar_t c) { return isIn(c, Blank); }

// The first character from p in one of the classes. The text ends in a 0
// character, so the scan stops there at the latest.
const wchar_t* skipTo(const wchar_t* p, unsigned char classes)
{
	classes |= EndOfText;
	while (!isIn(*p, classes))
		++p;
	return p;
}

// The first c or the 0 at the end of the text from p, four characters at a
// time: the text is followed by padding for the last block.
constexpr size_t Padding = 3;

const wchar_t* findOrEnd(const wchar_t* p, wchar_t c)
{
#if defined(__SSE2__)
	const __m128i wanted = _mm_set1_epi32(static_cast<int>(c));
	const __m128i zero = _mm_setzero_si128();
	for (;; p += 4) {
		const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
		// A matching character sets four mask bits, so the lowest set bit divided by 4 is its
		// index: a match in the third character gives bit 8 and index 2. Comparing with zero as
		// well stops the loop at the end of the text.
		const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi32(block, wanted), _mm_cmpeq_epi32(block, zero)));
		if (found != 0)
			return p + __builtin_ctz(static_cast<unsigned>(found)) / 4;
	}
#else
	while (*p != c && *p != L'\0')
		++p;
	return p;
#endif
}

const wchar_t* find(const wchar_t* begin, const wchar_t* end, wchar_t c)
{
	return begin < end ? std::wmemchr(begin, c, static_cast<size_t>(end - begin)) : nullptr;
}

// "a&lt;b" is copied as "a", then "<", then "b". An "&" that starts no known entity stays as it
// is, since copyFrom does not move. The search goes on behind the replaced entity, so "&amp;lt;"
// becomes "&lt;" and is not decoded twice.
void replaceSpecialCharacters(const wchar_t* begin, const wchar_t* end, std::wstring& out)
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

} // namespace

bool CXMLReaderImpl::CTextRange::equals(std::wstring_view text) const
{
	const size_t length = static_cast<size_t>(End - Begin);
	return length == text.size() && (length == 0 || (*Begin == text[0] && std::wmemcmp(Begin, text.data(), length) == 0));
}

// Converts at the first request and keeps the string, so setting a new range must clear Ready.
const std::wstring& CXMLReaderImpl::CTextRange::text() const
{
	if (!Ready) {
		if (WithEntities)
			replaceSpecialCharacters(Begin, End, Text);
		else
			Text.assign(Begin, End);
		Ready = true;
	}
	return Text;
}

float CXMLReaderImpl::CTextRange::toFloat() const
{
	float value = 0.f;
	// The parser gets no end: it is handed the document buffer itself, where the closing quote
	// follows an attribute's value. Only a value with an "&" takes the longer way through the
	// decoded string.
	parseNumberW(WithEntities && find(Begin, End, L'&') ? text().c_str() : Begin, value);
	return value;
}

int CXMLReaderImpl::CTextRange::toInt() const
{
	return parseNumberAsIntW(WithEntities && find(Begin, End, L'&') ? text().c_str() : Begin);
}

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
	// Room for a character per byte, the closing 0 and the padding. The bytes
	// are read into the end of it and decoded from its start, over the bytes
	// already read.
	static_assert(sizeof(wchar_t) == 4, "a character per code point");
	const size_t byteCount = static_cast<size_t>(available);
	const size_t room = byteCount + 1 + Padding;
	Text.reset(new wchar_t[room]);
	// For 100 bytes the room is 104 characters or 416 bytes, and the raw bytes start at 316. An
	// input byte yields at most one 4-byte character, so the output does not overtake the input
	// still to be decoded.
	unsigned char* bytes = reinterpret_cast<unsigned char*>(Text.get()) + room * sizeof(wchar_t) - byteCount;
	const irr::s32 got = file->read(bytes, static_cast<irr::u32>(available));
	if (got <= 0) {
		Text.reset();
		return;
	}
	if (got < available)
		getLogger()->log(("XML document read short: " + std::string(file->getFileName().c_str()) + " (" +
		                  std::to_string(got) + " of " + std::to_string(available) + " bytes)")
		                     .c_str(),
		                 ELL_WARNING);
	decode(bytes, std::min<size_t>(static_cast<size_t>(got), byteCount));
}

void CXMLReaderImpl::decode(const unsigned char* b, size_t size)
{
	// A 0 character ends the document: in the one-byte forms a 0 byte is one.
	auto beforeZeroByte = [](const unsigned char* bytes, size_t count) {
		const void* zero = std::memchr(bytes, 0, count);
		return zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - bytes) : count;
	};
	wchar_t* out = Text.get();
	size_t length = 0;
	bool wide = true;
	// The UTF-32 marks are tested before the UTF-16 ones because FF FE 00 00 also begins with FF
	// FE. Without a mark the bytes are taken as Latin-1.
	if (size >= 4 && b[0] == 0x00 && b[1] == 0x00 && b[2] == 0xFE && b[3] == 0xFF)
		length = decodeUtf32BE(b + 4, size - 4, out);
	else if (size >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0x00 && b[3] == 0x00)
		length = decodeUtf32LE(b + 4, size - 4, out);
	else if (size >= 2 && b[0] == 0xFE && b[1] == 0xFF)
		length = decodeUtf16BE(b + 2, size - 2, out);
	else if (size >= 2 && b[0] == 0xFF && b[1] == 0xFE)
		length = decodeUtf16LE(b + 2, size - 2, out);
	else if (size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
		length = decodeUtf8(b + 3, beforeZeroByte(b + 3, size - 3), out);
		wide = false;
	} else {
		length = decodeLatin1(b, beforeZeroByte(b, size), out);
		wide = false;
	}
	if (wide) {
		// In the wide forms 0 bytes are part of ordinary characters, so the end can be looked for
		// only after decoding.
		if (const wchar_t* zero = find(out, out + length, L'\0'))
			length = static_cast<size_t>(zero - out);
	}
	// Raw bytes may still lie behind the text: the scans rely on the 0 to stop, and the block
	// loads on the padding.
	std::fill(out + length, out + length + 1 + Padding, L'\0');
	Pos = out;
	End = out + length;
}

// For "<a>hi</a>" successive calls give the element, the text, the closing element and then false.
// When text is reported, Pos stays on the "<" and the next call parses that tag.
bool CXMLReaderImpl::read()
{
	if (!Pos || Pos >= End) {
		reportUnclosedElements();
		return false;
	}
	const wchar_t* start = Pos;
	const wchar_t* open = findOrEnd(Pos, L'<');
	if (open >= End) {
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
		// A line feed with one tab is dropped, but with two tabs it is three characters and is
		// reported as text.
		bool onlyWhiteSpace = true;
		for (const wchar_t* p = begin; p < end; ++p)
			onlyWhiteSpace = onlyWhiteSpace && isWhiteSpace(*p);
		if (onlyWhiteSpace)
			return false;
	}
	NodeType = EXML_TEXT;
	NodeName.set(begin, end, true);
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
	// The scan does not stop at "/", so "<br/>" gives "br/" here and the slash is cut off after
	// the loop.
	Pos = skipTo(Pos, TagClose | Blank);
	const wchar_t* nameEnd = Pos;

	// A tag left open at the end keeps the previous name and ends the document.
	for (;;) {
		while (isWhiteSpace(*Pos))
			++Pos;
		if (Pos >= End) {
			Pos = End;
			return;
		}
		const wchar_t c = *Pos;
		if (c == L'>')
			break;
		if (c == L'/') {
			// the character after the slash is taken as the ">"
			EmptyElement = true;
			++Pos;
			if (Pos >= End)
				return;
			break;
		}
		const wchar_t* attributeNameBegin = Pos;
		Pos = skipTo(Pos, Blank | Equals);
		const wchar_t* attributeNameEnd = Pos;
		if (Pos < End)
			++Pos;
		Pos = skipTo(Pos, Quote);
		if (Pos >= End)
			return;
		const wchar_t quote = *Pos++;
		const wchar_t* valueBegin = Pos;
		// Only the kind of quote that opened the value closes it, so "it's" in double quotes keeps
		// its apostrophe.
		const wchar_t* valueEnd = findOrEnd(Pos, quote);
		if (valueEnd >= End) {
			Pos = End;
			return;
		}
		SAttribute& attribute = appendAttribute();
		attribute.Name.set(attributeNameBegin, attributeNameEnd, false);
		attribute.Value.set(valueBegin, valueEnd, true);
		Pos = valueEnd + 1;
	}

	if (nameEnd > nameBegin && nameEnd[-1] == L'/') {
		EmptyElement = true;
		--nameEnd;
	}
	NodeName.set(nameBegin, nameEnd, false);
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
	NodeName.set(nameBegin, close ? close : End, false);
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
	// The first "]]>" ends the section, and entities are left as written. If there is none, the
	// text is empty and the document ends.
	for (const wchar_t* p = begin; p + 2 < End; ++p) {
		if (p[0] == L']' && p[1] == L']' && p[2] == L'>') {
			NodeName.set(begin, p, false);
			Pos = p + 3;
			return;
		}
	}
	NodeName.set(End, End, false);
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
				// The scan starts on the opening dashes, so in "<!-->" the end is found before
				// textBegin; max() makes the text empty instead of negative in length.
				NodeName.set(textBegin, std::max(p, textBegin), false);
				Pos = p + 3;
				return;
			}
		}
		NodeName.set(textBegin, End, false);
		Pos = End;
		return;
	}
	// Other "<!" constructs nest by their angle brackets.
	int depth = 1;
	// In "<!DOCTYPE a [<!ELEMENT b ANY>]>" depth goes 1, 2, 1, 0, so the last ">" ends it and not
	// the inner one.
	const wchar_t* p = begin;
	for (; p < End; ++p) {
		if (*p == L'<')
			++depth;
		else if (*p == L'>' && --depth == 0)
			break;
	}
	if (p >= End) {
		NodeName.set(textBegin, End, false);
		Pos = End;
		return;
	}
	// the two characters before the ">" are the closing "--" of the standard form
	NodeName.set(textBegin, std::max(p - 2, textBegin), false);
	Pos = p + 1;
}

void CXMLReaderImpl::skipDefinition()
{
	NodeType = EXML_UNKNOWN;
	// The name and attributes of the node before are left in place; only the type is set here.
	const wchar_t* close = find(Pos, End, L'>');
	Pos = close ? close + 1 : End;
}

CXMLReaderImpl::SAttribute& CXMLReaderImpl::appendAttribute()
{
	// Entries beyond AttributeCount are left from earlier elements and are used again. A returned
	// reference holds only until the next call, which may move the vector's memory.
	if (AttributeCount == Attributes.size())
		Attributes.emplace_back();
	return Attributes[AttributeCount++];
}

const CXMLReaderImpl::SAttribute* CXMLReaderImpl::findAttribute(std::wstring_view name) const
{
	if (name.empty())
		return nullptr;
	// Names are compared as written in the document; with duplicates the first one wins.
	for (size_t i = 0; i < AttributeCount; ++i)
		if (Attributes[i].Name.equals(name))
			return &Attributes[i];
	return nullptr;
}

const std::wstring& CXMLReaderImpl::getAttributeName(int index) const
{
	return index >= 0 && static_cast<size_t>(index) < AttributeCount ? Attributes[index].Name.text() : EmptyString;
}

const std::wstring& CXMLReaderImpl::getAttributeValue(int index) const
{
	// The string belongs to an entry that a later element uses again, so callers must copy it to
	// keep it past read().
	return index >= 0 && static_cast<size_t>(index) < AttributeCount ? Attributes[index].Value.text() : EmptyString;
}

const std::wstring& CXMLReaderImpl::getAttributeValue(std::wstring_view name) const
{
	const SAttribute* attribute = findAttribute(name);
	return attribute ? attribute->Value.text() : EmptyString;
}

int CXMLReaderImpl::getAttributeValueAsInt(int index, int defaultValue) const
{
	if (index < 0 || static_cast<size_t>(index) >= AttributeCount)
		return defaultValue;
	return Attributes[index].Value.toInt();
}

int CXMLReaderImpl::getAttributeValueAsInt(std::wstring_view name, int defaultValue) const
{
	const SAttribute* attribute = findAttribute(name);
	return attribute ? attribute->Value.toInt() : defaultValue;
}

float CXMLReaderImpl::getAttributeValueAsFloat(int index, float defaultValue) const
{
	if (index < 0 || static_cast<size_t>(index) >= AttributeCount)
		return defaultValue;
	return Attributes[index].Value.toFloat();
}

float CXMLReaderImpl::getAttributeValueAsFloat(std::wstring_view name, float defaultValue) const
{
	const SAttribute* attribute = findAttribute(name);
	return attribute ? attribute->Value.toFloat() : defaultValue;
}

const std::vector<std::wstring>& CXMLReaderImpl::getSpecialCharacters() const { return sharedSpecialCharacters(); }

void CXMLReaderImpl::addSpecialCharacter(const std::wstring& entry)
{
	// An entry without an entity text would match every "&".
	if (entry.size() < 2) {
		getLogger()->log("XML entity refused: it needs a character and the entity text", ELL_WARNING);
		return;
	}
	// "-dash;" makes "&dash;" read as "-". The entry reaches all readers, but text already
	// converted does not change.
	sharedSpecialCharacters().push_back(entry);
}

// A null or unreadable file still gives a reader, whose first read() returns false.
IXMLReader* createXMLReader(irr::io::IReadFile* file) { return new CXMLReaderImpl(file); }

void skipElement(IXMLReader* reader)
{
	// The reader must stand on the opening tag. Afterwards it stands on the matching closing tag,
	// or at the end of the document. Depth is counted without comparing names: in
	// "<a><b/><c></c></a>" it goes 1, 2, 1, 0, as the empty b does not count.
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
