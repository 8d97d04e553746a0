#pragma once

#include "engine/content/CDeviceContentProcessor.h"
#include "engine/core/CSmartPointer.h"
#include "engine/io/IFileSystem.h"

#include <string>
#include <vector>

namespace korvix {

class CNodeFactory;

// "snod": scene files. The root node is made by the node factory and reads
// the rest of the file itself; a "File" inside it loads through the content
// manager and so back through this processor, which refuses a file that is
// already being read (a file including itself, directly or through others).
class CSceneNodeProcessor : public CDeviceContentProcessor
{
public:
	// Holds a reference to each; any may be null (the factory: the process's).
	// The video device follows the device events, as the other processors of
	// drawn content do.
	CSceneNodeProcessor(io::IFileSystem* fileSystem, CNodeFactory* nodeFactory, video::CVideoDevice* device = nullptr);
	~CSceneNodeProcessor() override;

	ContentTypeCode getTypeCode() const override { return ECT_SCENE_NODE; }
	CContent* load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id) override;
	bool save(CContentManager* manager, CContent* content, irr::io::IWriteFile* file, int32_t extra) override;
	void handleAll(CEvent*, ContentMap&) override {}

private:
	CSmartPointer<io::IFileSystem> FileSystem;
	CSmartPointer<CNodeFactory> NodeFactory;
	// the files being read, outermost first
	std::vector<std::string> Loading;
};

} // namespace korvix
