#pragma once

#include "engine/content/CContent.h"
#include "engine/content/IContentProcessor.h"
#include "engine/core/CSmartPointer.h"
#include "engine/io/IFileSystem.h"

#include <IVideoDriver.h>
#include <map>
#include <string>
#include <vector>

namespace korvix {

class CContentProcessorsManager;
class AtlasTexture;
class BaseNode;

// Loads content by type code and path through the registered processors, and
// keeps what it loaded in a cache keyed by type code and name.
class CContentManager : public IEventListener
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	CContentManager(irr::video::IVideoDriver* driver, io::IFileSystem* fileSystem,
		CContentProcessorsManager* processors);
	~CContentManager() override;

	bool sendDown(int mode, CEvent* event) override;

	virtual void setCaching(bool caching);
	virtual bool isCaching() const;
	// The content with a reference for the caller (shared, copied or new, as
	// its flags say), or null.
	virtual CContent* getContent(ContentTypeCode type, irr::io::IReadFile* file);
	virtual CContent* getContent(ContentTypeCode type, const std::string& path, bool useFolder = true);
	// No new reference.
	virtual CContent* findContent(ContentTypeCode type, const ContentId& id) const;
	virtual bool saveContent(ContentTypeCode type, CContent* content, const std::string& path, int32_t extra = 0);
	virtual bool addContent(const ContentId& id, CContent* content);
	virtual bool addContent(CContent* content);
	virtual void removeContent(CContent* content);
	virtual void releaseUnusedContent();
	virtual void releaseAllContent();
	virtual void pushFolder(const std::string& path);
	virtual void popFolder();
	virtual std::string resolveFolderPath(const std::string& path) const;
	virtual std::string relativeFolderPath(const std::string& path) const;

	AtlasTexture* loadAtlasTexture(const std::string& path, bool useFolder = true);
	BaseNode* loadScene(const std::string& path, bool useFolder = true);

	irr::video::IVideoDriver* getVideoDriver() const { return VideoDriver.get(); }
	io::IFileSystem* getFileSystem() const { return FileSystem.get(); }

protected:
	bool onVideoDriverDestroyed(CEvent* event);
	bool onVideoDriverCreated(CEvent* event);
	CContent* loadContent(ContentTypeCode type, const ContentId& id, irr::io::IReadFile* file);

private:
	CSmartPointer<irr::video::IVideoDriver> VideoDriver;
	CSmartPointer<io::IFileSystem> FileSystem;
	bool Caching = true;
	CSmartPointer<CContentProcessorsManager> Processors;
	std::vector<std::string> Folders{std::string()};
	std::map<ContentTypeCode, ContentMap> Cache;
};

} // namespace korvix
