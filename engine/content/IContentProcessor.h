#pragma once

#include "engine/content/CContent.h"
#include "engine/core/IEventListener.h"

#include <IReadFile.h>
#include <IWriteFile.h>
#include <cstdint>
#include <map>

namespace korvix {

class CContentManager;

// The content manager's cache of one type: name id to object.
using ContentMap = std::map<uint32_t, CContent*>;

// Turns an open file into a content object of one type code, and back.
class IContentProcessor : public IEventListener
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	virtual uint32_t getPriority() const { return 0; }
	virtual ContentTypeCode getTypeCode() const = 0;
	// The new object with one reference for the caller, or null.
	virtual CContent* load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id) = 0;
	virtual bool save(CContentManager* manager, CContent* content, irr::io::IWriteFile* file, int32_t extra) = 0;
	// A device event together with everything cached of this type.
	virtual void handleAll(CEvent* event, ContentMap& cache) = 0;

	virtual bool onVideoDriverDestroyed(CEvent*) { return false; }
	virtual bool onVideoDriverCreated(CEvent*) { return false; }
	virtual bool onAudioDriverDestroyed(CEvent*) { return false; }
	virtual bool onAudioDriverCreated(CEvent*) { return false; }
};

} // namespace korvix
