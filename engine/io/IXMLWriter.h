#pragma once

#include "engine/core/CRefCounted.h"

#include <IWriteFile.h>

#include <string>
#include <vector>

namespace korvix::io {

// Writes the engine's XML dialect: UTF-16 little-endian, one tab per level of
// depth, lines ended by CR LF. Text and attribute values are escaped with the
// reader's entities; names that the reader could not give back (empty, or with
// blanks, quotes, "<", ">", "&", "=", "/", or a leading "!" or "?") are refused
// with a log line. Every operation does nothing without a file.
class IXMLWriter : public virtual CRefCounted
{
public:
	// The byte-order mark FF FE, the declaration and a line break.
	virtual void writeXMLHeader() = 0;
	// Attributes are the pairs at equal indices, as many as the shorter list holds.
	virtual void writeElement(const wchar_t* name, bool empty, const std::vector<std::wstring>& names,
	                          const std::vector<std::wstring>& values) = 0;
	// A pair whose name or value is null is skipped; an empty value is written.
	virtual void writeElement(const wchar_t* name, bool empty = false, const wchar_t* attr1Name = nullptr,
	                          const wchar_t* attr1Value = nullptr, const wchar_t* attr2Name = nullptr,
	                          const wchar_t* attr2Value = nullptr, const wchar_t* attr3Name = nullptr,
	                          const wchar_t* attr3Value = nullptr, const wchar_t* attr4Name = nullptr,
	                          const wchar_t* attr4Value = nullptr, const wchar_t* attr5Name = nullptr,
	                          const wchar_t* attr5Value = nullptr) = 0;
	virtual void writeComment(const wchar_t* comment) = 0;
	virtual void writeClosingTag(const wchar_t* name) = 0;
	virtual void writeText(const wchar_t* text) = 0;
	virtual void writeLineBreak() = 0;
};

// A writer over the file (grabbed, may be null). The caller owns the reference.
IXMLWriter* createXMLWriter(irr::io::IWriteFile* file);

} // namespace korvix::io
