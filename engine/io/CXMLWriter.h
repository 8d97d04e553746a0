/*
 * Declares a streaming XML writer whose public calls must come in document order, since nothing
 * already written is revisited. Both public writeElement forms reduce their attributes to an array
 * of pairs for the private one, which does the writing.
 */
#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/io/IXMLWriter.h"

#include <string_view>
#include <utility>

namespace korvix::io {

class CXMLWriter : public IXMLWriter
{
public:
	explicit CXMLWriter(irr::io::IWriteFile* file);

	void writeXMLHeader() override;
	void writeElement(const wchar_t* name, bool empty, const std::vector<std::wstring>& names,
	                  const std::vector<std::wstring>& values) override;
	void writeElement(const wchar_t* name, bool empty = false, const wchar_t* attr1Name = nullptr,
	                  const wchar_t* attr1Value = nullptr, const wchar_t* attr2Name = nullptr,
	                  const wchar_t* attr2Value = nullptr, const wchar_t* attr3Name = nullptr,
	                  const wchar_t* attr3Value = nullptr, const wchar_t* attr4Name = nullptr,
	                  const wchar_t* attr4Value = nullptr, const wchar_t* attr5Name = nullptr,
	                  const wchar_t* attr5Value = nullptr) override;
	void writeComment(const wchar_t* comment) override;
	void writeClosingTag(const wchar_t* name) override;
	void writeText(const wchar_t* text) override;
	void writeLineBreak() override;

	// Whether the reader gives the name back as written.
	static bool isWritableName(std::wstring_view name);

private:
	using SAttribute = std::pair<std::wstring_view, std::wstring_view>;

	// The views in attributes must stay valid for the whole call; no copies are kept.
	void writeElement(const wchar_t* name, bool empty, const SAttribute* attributes, size_t count);
	void appendIndentation(std::wstring& out) const;
	static void appendEscaped(std::wstring& out, std::wstring_view text);
	// Logs a refused name, unlike isWritableName, which only tests.
	bool checkName(std::wstring_view name) const;
	void put(std::wstring_view text);

	// When this is null, the write calls return without doing anything.
	CSmartPointer<irr::io::IWriteFile> File;
	// Elements opened and not yet closed, which is also the number of tabs before the next tag.
	int Depth = 0;
	// Set by text and comments, cleared by the header and by tags; a line break leaves it as it
	// is.
	bool TextWrittenLast = false;
};

} // namespace korvix::io
