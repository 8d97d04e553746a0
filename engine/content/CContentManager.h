#pragma once

#include "engine/content/CContent.h"
#include "engine/content/IContentProcessor.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/SystemEvents.h"
#include "engine/io/IFileSystem.h"

#include <IVideoDriver.h>
#include <map>
#include <string>
#include <vector>

namespace korvix {

class AtlasTexture;
class BaseNode;
class CContentProcessorsManager;

// Loads content by type code and path through the registered processors, and
// keeps what it loaded in a cache keyed by type code and name. The name of a
// file is its normalised path, so one file is one cache entry.
class CContentManager : public IEventListener
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	// Holds a reference to each of the three; any may be null.
	CContentManager(irr::video::IVideoDriver* driver, io::IFileSystem* fileSystem,
		CContentProcessorsManager* processors);
	~CContentManager() override;

	// A device event to the processors of every cached type, by ascending
	// priority, each with its type's cache.
	bool sendDown(int mode, CEvent* event) override;

	virtual void setCaching(bool caching);
	virtual bool isCaching() const;
	// The content with a reference for the caller (the cached object, a copy
	// or a new object, as its flags say), or null.
	virtual CContent* getContent(ContentTypeCode type, irr::io::IReadFile* file);
	// useFolder resolves path against the file at the top of the folder stack.
	// While a content file is read, a path that leaves the content folders
	// (rooted, or ".." above them) is refused and logged.
	virtual CContent* getContent(ContentTypeCode type, const std::string& path, bool useFolder = true);
	// No new reference.
	virtual CContent* findContent(ContentTypeCode type, const ContentId& id) const;
	// getContent by path of an "atex" and of an "snod", as their classes, with
	// a reference for the caller; null when it does not load or is of another
	// class. The classes live above this library: the cast is made by the
	// caller, which has their definitions.
	template <class T = AtlasTexture>
	T* loadAtlasTexture(const std::string& path, bool useFolder = true)
	{
		return takeAs<T>(getContent(ECT_ATLAS_TEXTURE, path, useFolder));
	}
	template <class T = BaseNode>
	T* loadScene(const std::string& path, bool useFolder = true)
	{
		return takeAs<T>(getContent(ECT_SCENE_NODE, path, useFolder));
	}
	// The processor writes into a new file beside path, which replaces the old
	// one only when the processor answers true; otherwise the old file stays.
	virtual bool saveContent(ContentTypeCode type, CContent* content, const std::string& path, int32_t extra = 0);
	// The cache takes a reference; false (nothing taken) for null, with
	// caching off, for never-cached content or when the key is present.
	virtual bool addContent(const ContentId& id, CContent* content);
	virtual bool addContent(CContent* content);
	virtual void removeContent(CContent* content);
	// Releases what only the cache holds, by ascending type code and name id.
	virtual void releaseUnusedContent();
	virtual void releaseAllContent();
	virtual void pushFolder(const std::string& path);
	// The empty bottom entry is never removed.
	virtual void popFolder();
	virtual std::string resolveFolderPath(const std::string& path) const;
	virtual std::string relativeFolderPath(const std::string& path) const;

	irr::video::IVideoDriver* getVideoDriver() const { return VideoDriver.get(); }
	io::IFileSystem* getFileSystem() const { return FileSystem.get(); }
	CContentProcessorsManager* getContentProcessorsManager() const { return Processors.get(); }
	unsigned getFolderDepth() const { return static_cast<unsigned>(Folders.size()); }

protected:
	// The content as T with its reference, or null (the reference dropped).
	template <class T>
	static T* takeAs(CContent* content)
	{
		T* typed = dynamic_cast<T*>(content);
		if (!typed && content)
			content->drop();
		return typed;
	}

	bool onVideoDriverDestroyed(CEventSystemDeviceVideoDriverDestroyed* event);
	bool onVideoDriverCreated(CEventSystemDeviceVideoDriverCreated* event);
	// The processor's object; cached tells whether the cache kept it (the
	// caller then has no reference of its own).
	CContent* loadContent(ContentTypeCode type, const ContentId& id, irr::io::IReadFile* file, bool& cached);

private:
	using Cache = std::map<ContentTypeCode, ContentMap>;

	CContent* getContentOfFile(ContentTypeCode type, const ContentId& id, irr::io::IReadFile* file);
	CContent* handOut(CContent* content, bool cached) const;
	// The content name of a path, resolved against the current folder when
	// asked and normalised, in one pass; false (and no name) when the path
	// leaves the content folders.
	bool resolveContentName(const std::string& path, bool useFolder, std::string& name) const;

	CSmartPointer<irr::video::IVideoDriver> VideoDriver;
	CSmartPointer<io::IFileSystem> FileSystem;
	bool Caching = true;
	CSmartPointer<CContentProcessorsManager> Processors;
	std::vector<std::string> Folders{std::string()};
	Cache Contents;
};

} // namespace korvix
