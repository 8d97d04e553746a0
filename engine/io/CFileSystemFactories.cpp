// The file system's XML and memory-file factories.
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryFile.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"

namespace korvix::io {

irr::io::IReadFile* CFileSystem::createMemoryReadFile(void* memory, long size, const std::string& fileName,
	bool deleteWhenDropped)
{
	// A null block gives no file; a block of zero or negative size still gives one, which reads as
	// empty.
	if (!memory)
		return nullptr;
	return new CMemoryFile(memory, size, fileName.c_str(), deleteWhenDropped);
}

irr::io::IWriteFile* CFileSystem::createMemoryWriteFile(void* memory, long size, const std::string& fileName,
	bool deleteWhenDropped)
{
	if (!memory)
		return nullptr;
	return new CMemoryFile(memory, size, fileName.c_str(), deleteWhenDropped);
}

IXMLReader* CFileSystem::createXMLReader(irr::io::IReadFile* file)
{
	// The io:: prefix is needed: inside the class the plain name finds the member overloads, and
	// this one would call itself.
	return file ? io::createXMLReader(file) : nullptr;
}

IXMLReader* CFileSystem::createXMLReader(const std::string& name)
{
	irr::io::IReadFile* file = openFile(name);
	if (!file)
		return nullptr;
	// The reader loads and decodes the whole file while it is constructed, so dropping the file
	// afterwards takes nothing from it.
	IXMLReader* reader = createXMLReader(file);
	// the reader holds its own reference
	file->drop();
	return reader;
}

IXMLWriter* CFileSystem::createXMLWriter(irr::io::IWriteFile* file)
{
	return file ? io::createXMLWriter(file) : nullptr;
}

IXMLWriter* CFileSystem::createXMLWriter(const std::string& name)
{
	irr::io::IWriteFile* file = openFileForWriting(name, false);
	if (!file)
		return nullptr;
	IXMLWriter* writer = createXMLWriter(file);
	// Gives back the reference from openFileForWriting(); a writer that goes on using the file
	// needs its own.
	file->drop();
	return writer;
}

} // namespace korvix::io
