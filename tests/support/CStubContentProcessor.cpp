/*
 * Answers load and save requests with results the test chooses and keeps a record of each request.
 * Loads and saves go into the public counters and lists, while device events and handle-all calls
 * go through record() into a list that may be shared, where Tag tells the processors apart.
 */
#include "tests/support/CStubContentProcessor.h"

#include "tests/support/CStubContent.h"

namespace korvix::test {

CStubContentProcessor::CStubContentProcessor(
	ContentTypeCode type, uint32_t contentFlags, uint32_t priority, bool deviceEvents, std::vector<std::string>* calls)
	: Type(type), ContentFlags(contentFlags), Priority(priority), Calls(calls)
{
	if (deviceEvents)
		CategoryMask |= EEC_DEVICE;
}

void CStubContentProcessor::record(const std::string& call)
{
	if (Calls)
		Calls->push_back(Tag + " " + call);
}

CContent* CStubContentProcessor::load(CContentManager*, irr::io::IReadFile* file, const ContentId& id)
{
	// Counted before FailLoad is looked at, so failed loads show up in Loads and LoadedFiles too.
	++Loads;
	LoadedFiles.push_back(file->getFileName().c_str());
	if (FailLoad)
		return nullptr;
	return new CStubContent(id, Type, ContentFlags, Copyable);
}

bool CStubContentProcessor::save(CContentManager*, CContent*, irr::io::IWriteFile* file, int32_t extra)
{
	SavedFiles.push_back(file->getFileName().c_str());
	LastExtra = extra;
	// The text is written even when SaveResult is false, which gives a failed save that has
	// already put bytes in the file.
	if (!SaveText.empty())
		file->write(SaveText.data(), static_cast<irr::u32>(SaveText.size()));
	return SaveResult;
}

void CStubContentProcessor::handleAll(CEvent* event, ContentMap& cache)
{
	std::string names;
	// Names follow the map's own order: tag "t", event 9 and entries a and b give "t handleAll 9 a
	// b".
	for (const auto& entry : cache)
		names += " " + entry.second->getContentId().getName();
	record("handleAll " + std::to_string(event->getTypeId()) + names);
}

bool CStubContentProcessor::onVideoDriverDestroyed(CEvent* event)
{
	record("event " + std::to_string(event->getTypeId()));
	return false;
}

bool CStubContentProcessor::onVideoDriverCreated(CEvent* event)
{
	record("event " + std::to_string(event->getTypeId()));
	return false;
}

} // namespace korvix::test
