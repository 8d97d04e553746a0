/*
 * Opens a content file as XML, scans it for elements and keeps the file's folder pushed for the
 * length of a read. The scans share one reader that only moves forward, so isRoot has to come
 * before findElement, which then continues after the root's start tag.
 */
#include "engine/content/CXmlContentFile.h"

#include "engine/content/CContentManager.h"

namespace korvix {

CXmlContentFile::CXmlContentFile(CContentManager* manager, io::IFileSystem* fileSystem, irr::io::IReadFile* file)
	: Manager(manager)
{
	if (!file)
		return;
	FileName = file->getFileName().c_str();
	// no reader is the caller's to report, as with any content that cannot be opened
	Reader = CSmartPointer<io::IXMLReader>::adopt(
		fileSystem ? fileSystem->createXMLReader(file) : io::createXMLReader(file));
}

bool CXmlContentFile::findElement(const wchar_t* name)
{
	if (!Reader)
		return false;
	while (Reader->read()) {
		if (Reader->getNodeType() == io::EXML_ELEMENT && Reader->getNodeName() == name)
			return true;
	}
	return false;
}

bool CXmlContentFile::isRoot(const wchar_t* name)
{
	if (!Reader)
		return false;
	// Nodes before the first element, such as a comment, are passed over; the first element alone
	// decides the answer.
	while (Reader->read()) {
		if (Reader->getNodeType() == io::EXML_ELEMENT)
			return Reader->getNodeName() == name;
	}
	return false;
}

CContent* CXmlContentFile::refuse(const std::string& reason, int level) const
{
	getLogger()->logWithSource(reason.c_str(), FileName.c_str(), level);
	return nullptr;
}

CSmartPointer<io::IXMLWriter> createXmlContentWriter(io::IFileSystem* fileSystem, irr::io::IWriteFile* file)
{
	if (!file)
		return nullptr;
	auto writer = CSmartPointer<io::IXMLWriter>::adopt(
		fileSystem ? fileSystem->createXMLWriter(file) : io::createXMLWriter(file));
	if (writer)
		writer->writeXMLHeader();
	return writer;
}

CXmlContentFile::FolderScope::FolderScope(CContentManager* manager, const std::string& folder) : Manager(manager)
{
	// The matching pop is in the destructor, so the folder also leaves the stack when the read
	// returns early or throws.
	if (Manager)
		Manager->pushFolder(folder);
}

CXmlContentFile::FolderScope::~FolderScope()
{
	if (Manager)
		Manager->popFolder();
}

} // namespace korvix
