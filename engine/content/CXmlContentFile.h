#pragma once

#include "engine/content/CContent.h"
#include "engine/core/CLogger.h"
#include "engine/core/CSmartPointer.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"

#include <IReadFile.h>
#include <IWriteFile.h>
#include <string>

namespace korvix {

class CContentManager;

// An open content file read as XML, the one way the processors read theirs:
// the reader made through the file system when there is one, the file's name
// on every log line, the file's folder pushed on the manager while the content
// reads (paths inside resolve beside the file), and one line for the outcome:
// why the file gives nothing, or "Loaded <what>".
class CXmlContentFile
{
public:
	// Any of them may be null; without a file there is no reader.
	CXmlContentFile(CContentManager* manager, io::IFileSystem* fileSystem, irr::io::IReadFile* file);
	CXmlContentFile(const CXmlContentFile&) = delete;
	CXmlContentFile& operator=(const CXmlContentFile&) = delete;

	// Null, without a line, when there is no file or no reader over it.
	io::IXMLReader* getReader() const { return Reader.get(); }
	const std::string& getFileName() const { return FileName; }

	// Reads on to the first element of that name, at any depth; false when
	// the file has none.
	bool findElement(const wchar_t* name);
	// Reads on to the first element; true when that root has the name.
	bool isRoot(const wchar_t* name);
	// Calls read() with the file's folder pushed on the manager.
	template <class TRead>
	decltype(auto) readInFolder(TRead&& read)
	{
		const FolderScope folder(Manager, FileName);
		return read();
	}

	// Logs why the file gives no content; null, for the processor to answer.
	CContent* refuse(const std::string& reason, int level = ELL_ERROR) const;
	// Logs "Loaded <what>" and hands the content to the caller with its reference.
	template <class TContent>
	CContent* loaded(CSmartPointer<TContent>& content, const char* what) const
	{
		getLogger()->logWithSource((std::string("Loaded ") + what).c_str(), FileName.c_str(), ELL_INFORMATION);
		return content.release();
	}

private:
	class FolderScope
	{
	public:
		FolderScope(CContentManager* manager, const std::string& folder);
		~FolderScope();
		FolderScope(const FolderScope&) = delete;
		FolderScope& operator=(const FolderScope&) = delete;

	private:
		CContentManager* Manager;
	};

	CContentManager* Manager;
	std::string FileName;
	CSmartPointer<io::IXMLReader> Reader;
};

// The writer of a content file being saved, made as the reader is, with the
// XML header written; null without a file or a writer.
CSmartPointer<io::IXMLWriter> createXmlContentWriter(io::IFileSystem* fileSystem, irr::io::IWriteFile* file);

} // namespace korvix
