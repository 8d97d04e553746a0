#pragma once

#include "engine/content/IContentProcessor.h"

#include <string>
#include <vector>

namespace korvix::test {

// Makes CStubContent of its type code with the flags it is given, and writes
// down what it was asked: loads, saves, device events and handle-all calls.
class CStubContentProcessor : public IContentProcessor
{
public:
	CStubContentProcessor(ContentTypeCode type, uint32_t contentFlags, uint32_t priority = 0,
		bool deviceEvents = false, std::vector<std::string>* calls = nullptr);

	uint32_t getPriority() const override { return Priority; }
	ContentTypeCode getTypeCode() const override { return Type; }
	CContent* load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id) override;
	bool save(CContentManager* manager, CContent* content, irr::io::IWriteFile* file, int32_t extra) override;
	// Writes "<tag> handleAll <event id> <names of the map>".
	void handleAll(CEvent* event, ContentMap& cache) override;
	// Write "<tag> event <id>".
	bool onVideoDriverDestroyed(CEvent* event) override;
	bool onVideoDriverCreated(CEvent* event) override;

	// The name the calls are written with.
	std::string Tag;
	bool Copyable = true;
	bool FailLoad = false;
	bool SaveResult = true;
	// written into the file before the save answers
	std::string SaveText;
	int Loads = 0;
	std::vector<std::string> LoadedFiles;
	std::vector<std::string> SavedFiles;
	int32_t LastExtra = 0;

private:
	void record(const std::string& call);

	ContentTypeCode Type;
	uint32_t ContentFlags;
	uint32_t Priority;
	std::vector<std::string>* Calls;
};

} // namespace korvix::test
