/*
 * Checks the file system's factories: XML written by name must read back by name, and missing
 * files, missing folders, null files and null memory must give null.
 */
#include "engine/io/CFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"
#include "tests/support/CTemporaryFolder.h"

#include <gtest/gtest.h>

namespace korvix::io {
namespace {

TEST(CFileSystemFactories, XmlWrittenByNameReadsBackByName)
{
	test::CTemporaryFolder folder;
	auto fileSystem = CSmartPointer<IFileSystem>::adopt(createFileSystem());
	const std::string path = folder / "settings.xml";
	{
		// The writer goes at the end of this scope, before the file is read, so its output is
		// complete by then.
		auto writer = CSmartPointer<IXMLWriter>::adopt(fileSystem->createXMLWriter(path));
		ASSERT_TRUE(writer);
		writer->writeXMLHeader();
		writer->writeElement(L"Setting", true, L"Name", L"Volume", L"Value", L"0.5");
		writer->writeLineBreak();
	}
	auto reader = CSmartPointer<IXMLReader>::adopt(fileSystem->createXMLReader(path));
	ASSERT_TRUE(reader);
	bool found = false;
	while (reader->read()) {
		if (reader->getNodeType() == EXML_ELEMENT && reader->getNodeName() == L"Setting")
			found = reader->getAttributeValue(L"Value") == L"0.5";
	}
	EXPECT_TRUE(found);
	EXPECT_EQ(fileSystem->createXMLReader(folder / "missing.xml"), nullptr);
	// The cast selects the overload that takes an open file.
	EXPECT_EQ(fileSystem->createXMLReader(static_cast<irr::io::IReadFile*>(nullptr)), nullptr);
	EXPECT_EQ(fileSystem->createXMLWriter(folder / "no/such/folder.xml"), nullptr);
}

TEST(CFileSystemFactories, MemoryFilesNeedMemory)
{
	auto fileSystem = CSmartPointer<IFileSystem>::adopt(createFileSystem());
	EXPECT_EQ(fileSystem->createMemoryReadFile(nullptr, 4, "empty", false), nullptr);
	EXPECT_EQ(fileSystem->createMemoryWriteFile(nullptr, 4, "empty", false), nullptr);
	// A local array, declared before the file and so outliving it; the file must not free it.
	char bytes[] = "abcd";
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(fileSystem->createMemoryReadFile(bytes, 4, "mem", false));
	ASSERT_TRUE(file);
	char read[4] = {};
	EXPECT_EQ(file->read(read, 4), 4);
	EXPECT_EQ(std::string(read, 4), "abcd");
}

} // namespace
} // namespace korvix::io
