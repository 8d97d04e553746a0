/*
 * Turns a type code and a path into a content object, from the cache when it is there and
 * otherwise through the type's processor. Both getContent overloads reduce the file to a
 * normalised name, ask findContent, fall back to loadContent, and let handOut settle which
 * reference the caller gets. The folder stack holds the paths that relative names are resolved
 * against, and its depth decides whether a path is checked for leaving the content folders.
 * Dropping content can run destructors that call back into the cache, which shapes the order of
 * steps in the removing methods.
 */
#include "engine/content/CContentManager.h"

#include "engine/content/CContentProcessorsManager.h"
#include "engine/core/CLogger.h"
#include "engine/io/CAtomicWriteFile.h"
#include "engine/io/FilePaths.h"

#include <algorithm>

namespace korvix {

namespace {

const char* const LogSource = "CContentManager";
// before the umask; content is shared, never secret
constexpr mode_t ContentFilePermissions = 0644;

// The name id alone is enough because each type code has its own map; one name may be cached once
// per type.
uint32_t cacheKey(const ContentId& id) { return static_cast<uint32_t>(id.getNameId()); }

// The part of path below its root: "data/a" for "/data/a", "C:/data/a" or "//host/share/data/a".
std::string withoutRoot(const std::string& path)
{
	size_t start = io::getPathRoot(path).size();
	// A one-character root followed by a colon is a drive letter, so the colon is skipped too:
	// "C:/data/a" goes from 1 to 2, and the loop below then passes the slash.
	if (start == 1 && path.size() > 1 && path[1] == ':')
		start = 2;
	while (start < path.size() && io::isPathSeparator(path[start]))
		++start;
	return path.substr(start);
}

// For a normalised relative path: whether it climbs out of its folder.
bool climbsOut(const std::string& path) { return path == ".." || path.compare(0, 3, "../") == 0; }

} // namespace

KORVIX_EVENT_MAP(CContentManager, IEventListener,
	map.on(CEventSystemDeviceVideoDriverDestroyed::TypeId, &CContentManager::onVideoDriverDestroyed);
	map.on(CEventSystemDeviceVideoDriverCreated::TypeId, &CContentManager::onVideoDriverCreated))

CContentManager::CContentManager(irr::video::IVideoDriver* driver, io::IFileSystem* fileSystem,
	CContentProcessorsManager* processors)
	: VideoDriver(driver), FileSystem(fileSystem), Processors(processors)
{
	CategoryMask |= EEC_DEVICE;
}

CContentManager::~CContentManager()
{
	// First, while the processors, driver and file system are still held, since the destructors of
	// cached content may ask this manager for them.
	releaseAllContent();
	Processors = nullptr;
	VideoDriver = nullptr;
	FileSystem = nullptr;
}

void CContentManager::setCaching(bool caching) { Caching = caching; }

bool CContentManager::isCaching() const { return Caching; }

CContent* CContentManager::getContent(ContentTypeCode type, irr::io::IReadFile* file)
{
	if (!file)
		return nullptr;
	// The name comes from the file itself: the folder stack plays no part in this overload.
	const std::string name = io::normalizePath(file->getFileName().c_str());
	if (name.empty())
		return nullptr;
	const ContentId id(this, name);
	if (CContent* found = findContent(type, id))
		return handOut(found, true);
	bool cached = false;
	CContent* content = loadContent(type, id, file, cached);
	return content ? handOut(content, cached) : nullptr;
}

CContent* CContentManager::getContent(ContentTypeCode type, const std::string& path, bool useFolder)
{
	if (path.empty())
		return nullptr;
	std::string name;
	if (!resolveContentName(path, useFolder, name)) {
		const std::string text =
			"Refused the path " + path + " named in " + Folders.back() + ": it leaves the content folders";
		getLogger()->logWithSource(text.c_str(), LogSource, ELL_ERROR);
		return nullptr;
	}
	if (name.empty())
		return nullptr;
	const ContentId id(this, name);
	if (CContent* found = findContent(type, id))
		return handOut(found, true);
	if (!FileSystem)
		return nullptr;
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(FileSystem->openFile(name));
	if (!file)
		return nullptr;
	bool cached = false;
	CContent* content = loadContent(type, id, file.get(), cached);
	return content ? handOut(content, cached) : nullptr;
}

// Example with two entries on the stack and "/data/maps/a.x" on top: below is "data/maps/a.x", so
// "../b.png" resolves to "data/b.png" and the 14 - 13 = 1 character cut off, "/", is put back for
// "/data/b.png". "../../../b.png" resolves to "../b.png", which climbs out and is refused.
bool CContentManager::resolveContentName(const std::string& path, bool useFolder, std::string& name) const
{
	const std::string& folder = Folders.back();
	const bool rooted = !io::getPathRoot(path).empty();
	// only the bottom entry may name any file: the game itself asks there
	const bool checked = Folders.size() >= 2;
	if (checked && rooted)
		return false;
	// The check applies here as well, so passing useFolder as false does not let a content file
	// name a path above the folders.
	if (!useFolder || rooted || folder.empty()) {
		name = io::normalizePath(path);
		return !checked || !climbsOut(name);
	}
	// resolved below the root of the file that names it, so that ".." which
	// climbs above that root stays visible instead of being folded away
	const std::string below = withoutRoot(folder);
	const std::string resolved = io::resolvePath(below, path);
	if (checked && climbsOut(resolved))
		return false;
	name = io::normalizePath(folder.substr(0, folder.size() - below.size()) + resolved);
	return true;
}

// Gives the caller exactly one reference. An uncached object already carries it from the
// processor, a shared one gets it by grab, and any other is cloned so that the caller's changes do
// not reach the cached object.
CContent* CContentManager::handOut(CContent* content, bool cached) const
{
	if (!cached)
		return content;
	if (content->getContentFlags() & ECF_SHARED) {
		content->grab();
		return content;
	}
	CContent* copy = content->clone();
	if (!copy) {
		// a class that is neither shared nor never cached must be copyable
		const std::string text = "The content " + content->getContentId().getName() + " of type #" +
			std::to_string(content->getTypeCode()) + " is not shared and has no copy";
		getLogger()->logWithSource(text.c_str(), LogSource, ELL_ERROR);
	}
	return copy;
}

CContent* CContentManager::loadContent(
	ContentTypeCode type, const ContentId& id, irr::io::IReadFile* file, bool& cached)
{
	cached = false;
	IContentProcessor* processor = Processors ? Processors->findProcessor(type) : nullptr;
	if (!processor) {
		const std::string text = "IContentProcessor for the content " + std::string(file->getFileName().c_str()) +
			" and type #" + std::to_string(type) + " not found";
		getLogger()->logWithSource(text.c_str(), LogSource, ELL_WARNING);
		return nullptr;
	}
	// addContent stores the object under the id it carries, so the processor must give it the id
	// passed here or later lookups will miss it. If the cache declines it, the processor's
	// reference goes to the caller and cached stays false.
	CContent* content = processor->load(this, file, id);
	if (!content || !addContent(content))
		return content;
	// the cache keeps the reference addContent took
	content->drop();
	cached = true;
	return content;
}

CContent* CContentManager::findContent(ContentTypeCode type, const ContentId& id) const
{
	const auto typeMap = Contents.find(type);
	if (typeMap == Contents.end())
		return nullptr;
	const auto entry = typeMap->second.find(cacheKey(id));
	return entry == typeMap->second.end() ? nullptr : entry->second;
}

bool CContentManager::saveContent(ContentTypeCode type, CContent* content, const std::string& path, int32_t extra)
{
	IContentProcessor* processor = Processors ? Processors->findProcessor(type) : nullptr;
	if (!processor) {
		const std::string text = "IContentProcessor for saving the content " + path + " of type #" +
			std::to_string(type) + " not found";
		getLogger()->logWithSource(text.c_str(), LogSource, ELL_WARNING);
		return false;
	}
	if (!content) {
		getLogger()->logWithSource(("No content to save to " + path).c_str(), LogSource, ELL_ERROR);
		return false;
	}
	if (!FileSystem)
		return false;
	std::string target = path;
	std::replace(target.begin(), target.end(), '\\', '/');
	// the old file stays until the processor has written the whole new one
	auto file = CSmartPointer<io::CAtomicWriteFile>::adopt(
		io::CAtomicWriteFile::create(FileSystem.get(), target, ContentFilePermissions));
	if (!file)
		return false;
	if (!processor->save(this, content, file.get(), extra))
		return false;
	// Success is reported only once the finished file has taken the old one's place.
	return file->commit();
}

bool CContentManager::addContent(const ContentId& id, CContent* content)
{
	if (!content || !Caching || (content->getContentFlags() & ECF_NEVER_CACHED))
		return false;
	ContentMap& typeMap = Contents[content->getTypeCode()];
	// emplace leaves a present entry as it is, so the first object stays and the new one gets no
	// reference.
	if (!typeMap.emplace(cacheKey(id), content).second)
		return false;
	content->grab();
	return true;
}

bool CContentManager::addContent(CContent* content)
{
	return content && addContent(content->getContentId(), content);
}

// The entry is found by type and id, not by address: what is dropped is the object the cache
// holds, even if content is another one with the same id. The caller needs its own reference to
// use content afterwards.
void CContentManager::removeContent(CContent* content)
{
	if (!content)
		return;
	const auto typeMap = Contents.find(content->getTypeCode());
	if (typeMap == Contents.end())
		return;
	const auto entry = typeMap->second.find(cacheKey(content->getContentId()));
	if (entry == typeMap->second.end())
		return;
	// out of the cache before the drop, which may run a destructor that asks it
	CContent* held = entry->second;
	typeMap->second.erase(entry);
	held->drop();
}

// Makes one ascending pass and drops entries whose single reference is the cache's. Say ids 3 and
// 7 of one type are cached and 7 holds the only outside reference to 3: 3 is passed with a count
// of 2, then 7 goes, and 3 waits for the next call. If 3 holds 7 instead, both go in this one.
void CContentManager::releaseUnusedContent()
{
	// Looked up again by key after every drop: a destructor may change the cache.
	for (auto typeMap = Contents.begin(); typeMap != Contents.end();) {
		const ContentTypeCode type = typeMap->first;
		for (auto entry = typeMap->second.begin(); entry != typeMap->second.end();) {
			const uint32_t name = entry->first;
			CContent* content = entry->second;
			if (content->getReferenceCount() == 1) {
				typeMap->second.erase(entry);
				content->drop();
				typeMap = Contents.find(type);
				if (typeMap == Contents.end())
					break;
			}
			entry = typeMap->second.upper_bound(name);
		}
		typeMap = Contents.upper_bound(type);
	}
}

void CContentManager::releaseAllContent()
{
	// the cache is empty before the first drop, so destructors that ask it see nothing stale
	Cache released;
	released.swap(Contents);
	for (auto& typeMap : released) {
		for (auto& entry : typeMap.second)
			entry.second->drop();
	}
}

// While an entry is pushed, getContent by path refuses paths that leave the content folders, so
// each push needs its popFolder once the file has been read.
void CContentManager::pushFolder(const std::string& path) { Folders.push_back(path); }

void CContentManager::popFolder()
{
	if (Folders.size() > 1)
		Folders.pop_back();
}

std::string CContentManager::resolveFolderPath(const std::string& path) const
{
	return io::resolvePath(Folders.back(), path);
}

std::string CContentManager::relativeFolderPath(const std::string& path) const
{
	return io::makeRelativePath(Folders.back(), path);
}

bool CContentManager::sendDown(int, CEvent* event)
{
	if (!event || !Processors)
		return false;
	// Keeps this manager alive if a handler releases the last outside reference to it.
	CSmartPointer<CContentManager> self(this);
	struct SHandler
	{
		CSmartPointer<IContentProcessor> Processor;
		ContentTypeCode Type;
		uint32_t Priority;
	};
	// Collected before the first call, so handlers may change the cache without upsetting the walk
	// over it. A type first cached during the event is not visited.
	std::vector<SHandler> handlers;
	for (const auto& typeMap : Contents) {
		if (typeMap.second.empty())
			continue;
		if (IContentProcessor* processor = Processors->findProcessor(typeMap.first))
			handlers.push_back({CSmartPointer<IContentProcessor>(processor), typeMap.first, processor->getPriority()});
	}
	// Stable, so equal priorities keep the ascending type order of the map: priorities 5, 1, 5 run
	// as second, first, third.
	std::stable_sort(handlers.begin(), handlers.end(),
		[](const SHandler& a, const SHandler& b) { return a.Priority < b.Priority; });
	for (const auto& handler : handlers) {
		// looked up again: an earlier handler may have changed the cache
		const auto typeMap = Contents.find(handler.Type);
		if (typeMap != Contents.end() && !typeMap->second.empty())
			handler.Processor->handleAll(event, typeMap->second);
	}
	return false;
}

bool CContentManager::onVideoDriverDestroyed(CEventSystemDeviceVideoDriverDestroyed*)
{
	// Lets go of the driver as it is destroyed; getVideoDriver() answers null until the created
	// event brings the next one.
	VideoDriver = nullptr;
	return false;
}

bool CContentManager::onVideoDriverCreated(CEventSystemDeviceVideoDriverCreated* event)
{
	VideoDriver = event->getVideoDriver();
	return false;
}

} // namespace korvix
