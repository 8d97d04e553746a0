// The file system's XML and memory-file factories. The reader, writer and
// memory file classes join the engine separately: until they are wired in
// here, these answer null, and the name variants fail with them.
#include "engine/io/CFileSystem.h"

namespace korvix::io {

// To wire: a new memory file over memory; null when memory is null.
irr::io::IReadFile* CFileSystem::createMemoryReadFile(void*, long, const std::string&, bool) { return nullptr; }

// To wire: the write side of a new memory file; null when memory is null.
irr::io::IWriteFile* CFileSystem::createMemoryWriteFile(void*, long, const std::string&, bool) { return nullptr; }

// To wire: a new reader over file; null for a null file.
IXMLReader* CFileSystem::createXMLReader(irr::io::IReadFile*) { return nullptr; }

IXMLReader* CFileSystem::createXMLReader(const std::string& name)
{
	irr::io::IReadFile* file = openFile(name);
	if (!file)
		return nullptr;
	IXMLReader* reader = createXMLReader(file);
	// the reader holds its own reference
	file->drop();
	return reader;
}

// To wire: a new writer over file; null for a null file.
IXMLWriter* CFileSystem::createXMLWriter(irr::io::IWriteFile*) { return nullptr; }

IXMLWriter* CFileSystem::createXMLWriter(const std::string& name)
{
	irr::io::IWriteFile* file = openFileForWriting(name, false);
	if (!file)
		return nullptr;
	IXMLWriter* writer = createXMLWriter(file);
	file->drop();
	return writer;
}

} // namespace korvix::io
