#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/io/IFileSystem.h"

#include <map>
#include <string>

namespace korvix {

namespace io {
class IXMLReader;
}

// Keys to the texts shown on screen. Texts refer to other keys between two
// "%" characters; game code fills "#p" markers with parameters.
class CTextDictionary : public virtual CRefCounted
{
public:
	// The dictionary reads its files through fileSystem (held; may be null).
	explicit CTextDictionary(io::IFileSystem* fileSystem = nullptr);

	// Every reference replaced by the looked-up text (not resolved again); "%%"
	// becomes "%"; a "%" without a closing partner stays as it is.
	virtual std::wstring resolve(const std::wstring& text) const;
	// The key's text, or the key between two "%" when it is unknown.
	virtual std::wstring lookup(const std::string& key) const;
	// The key's text with its first four "#p" replaced by the parameters.
	virtual std::wstring format(const std::string& key, const std::wstring& p1 = L"", const std::wstring& p2 = L"",
		const std::wstring& p3 = L"", const std::wstring& p4 = L"") const;
	// Adds the entries of a dictionary file; false when it cannot be opened.
	virtual bool load(const std::string& fileName);
	virtual void clear();

	void set(const std::string& key, const std::wstring& text) { Texts[key] = text; }
	size_t size() const { return Texts.size(); }

private:
	void readDictionaryElement(io::IXMLReader& reader);
	void readTextsElement(io::IXMLReader& reader);

	CSmartPointer<io::IFileSystem> FileSystem;
	std::map<std::string, std::wstring> Texts;
};

} // namespace korvix
