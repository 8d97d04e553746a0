/*
 * Writes XML as UTF-16LE into a file, one call per tag, text, comment or line break, with all
 * output passing through put. Depth and TextWrittenLast carry state between calls and decide which
 * tabs go before a tag. The header has to be written first because it holds the byte-order mark,
 * and an element not written as empty needs a matching writeClosingTag. Line breaks come only from
 * the header and writeLineBreak.
 */
#include "engine/io/CXMLWriter.h"

#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"

#include <algorithm>

namespace korvix::io {

CXMLWriter::CXMLWriter(irr::io::IWriteFile* file) : File(file) {}

// A leading ! or ? would make the tag read as a definition or declaration, and the characters
// refused in the loop would end the name early or start other markup. "a/b" is refused, "a-b"
// passes.
bool CXMLWriter::isWritableName(std::wstring_view name)
{
	if (name.empty() || name.front() == L'!' || name.front() == L'?')
		return false;
	for (wchar_t c : name) {
		switch (c) {
		case L' ':
		case L'\t':
		case L'\r':
		case L'\n':
		case L'<':
		case L'>':
		case L'&':
		case L'"':
		case L'\'':
		case L'=':
		case L'/':
			return false;
		default:
			break;
		}
	}
	return true;
}

bool CXMLWriter::checkName(std::wstring_view name) const
{
	if (isWritableName(name))
		return true;
	getLogger()->log(("XML name refused, it would not read back: \"" + toUtf8(std::wstring(name)) + "\"").c_str(),
	                 ELL_ERROR);
	return false;
}

void CXMLWriter::put(std::wstring_view text)
{
	std::string bytes;
	appendUtf16LE(bytes, text);
	File->write(bytes.data(), static_cast<irr::u32>(bytes.size()));
}

void CXMLWriter::writeXMLHeader()
{
	if (!File)
		return;
	// U+FEFF goes out as the bytes FF FE, the mark by which a reader recognises UTF-16LE.
	put(L"\xFEFF<?xml version=\"1.0\"?>\r\n");
	TextWrittenLast = false;
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty, const std::vector<std::wstring>& names,
                              const std::vector<std::wstring>& values)
{
	std::vector<SAttribute> attributes;
	// Names and values pair up by index; what the longer list has beyond the shorter is dropped.
	const size_t count = std::min(names.size(), values.size());
	attributes.reserve(count);
	for (size_t i = 0; i < count; ++i)
		attributes.emplace_back(names[i], values[i]);
	writeElement(name, empty, attributes.data(), attributes.size());
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty, const wchar_t* attr1Name, const wchar_t* attr1Value,
                              const wchar_t* attr2Name, const wchar_t* attr2Value, const wchar_t* attr3Name,
                              const wchar_t* attr3Value, const wchar_t* attr4Name, const wchar_t* attr4Value,
                              const wchar_t* attr5Name, const wchar_t* attr5Value)
{
	const wchar_t* pairs[5][2] = {{attr1Name, attr1Value},
	                              {attr2Name, attr2Value},
	                              {attr3Name, attr3Value},
	                              {attr4Name, attr4Value},
	                              {attr5Name, attr5Value}};
	SAttribute attributes[5];
	size_t count = 0;
	// A pair counts only when both pointers are set, as a string view cannot be built from null.
	// Gaps close up: with pairs 1 and 3 given, count is 2.
	for (const auto& pair : pairs)
		if (pair[0] && pair[1])
			attributes[count++] = {pair[0], pair[1]};
	writeElement(name, empty, attributes, count);
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty, const SAttribute* attributes, size_t count)
{
	// A refused name leaves Depth unchanged, and writeClosingTag refuses the same name, so the
	// nesting stays balanced.
	if (!File || !name || !checkName(name))
		return;
	std::wstring out;
	appendIndentation(out);
	out += L'<';
	out += name;
	for (size_t i = 0; i < count; ++i) {
		// A bad attribute name loses that attribute only.
		if (!checkName(attributes[i].first))
			continue;
		out += L' ';
		out += attributes[i].first;
		out += L"=\"";
		appendEscaped(out, attributes[i].second);
		out += L'"';
	}
	if (empty) {
		out += L" />";
	} else {
		out += L'>';
		++Depth;
	}
	put(out);
	TextWrittenLast = false;
}

void CXMLWriter::writeComment(const wchar_t* comment)
{
	if (!File || !comment)
		return;
	std::wstring out = L"<!--";
	// With > escaped, the comment's own text cannot contain the closing -->.
	appendEscaped(out, comment);
	out += L"-->";
	put(out);
	TextWrittenLast = true;
}

void CXMLWriter::writeClosingTag(const wchar_t* name)
{
	if (!File || !name || !checkName(name))
		return;
	// Lowered before indenting, so the tag lines up with its opening tag: opened at Depth 1,
	// contents at 2, closed at 1 with one tab.
	--Depth;
	std::wstring out;
	// After text or a comment the tag follows directly, since tabs here would become part of the
	// element's text.
	if (!TextWrittenLast)
		appendIndentation(out);
	out += L"</";
	out += name;
	out += L'>';
	put(out);
	TextWrittenLast = false;
}

void CXMLWriter::writeText(const wchar_t* text)
{
	if (!File || !text)
		return;
	std::wstring out;
	appendEscaped(out, text);
	put(out);
	TextWrittenLast = true;
}

void CXMLWriter::writeLineBreak()
{
	if (!File)
		return;
	put(L"\r\n");
}

void CXMLWriter::appendIndentation(std::wstring& out) const
{
	if (Depth > 0)
		out.append(static_cast<size_t>(Depth), L'\t');
}

// One pass over the input, so an ampersand it adds is not escaped again: a<b gives a&lt;b. Line
// breaks become character references because XML parsers normalise raw ones.
void CXMLWriter::appendEscaped(std::wstring& out, std::wstring_view text)
{
	for (wchar_t c : text) {
		switch (c) {
		case L'&':
			out += L"&amp;";
			break;
		case L'<':
			out += L"&lt;";
			break;
		case L'>':
			out += L"&gt;";
			break;
		case L'"':
			out += L"&quot;";
			break;
		case L'\'':
			out += L"&apos;";
			break;
		case L'\r':
			out += L"&#xD;";
			break;
		case L'\n':
			out += L"&#xA;";
			break;
		default:
			out += c;
			break;
		}
	}
}

IXMLWriter* createXMLWriter(irr::io::IWriteFile* file) { return new CXMLWriter(file); }

} // namespace korvix::io
