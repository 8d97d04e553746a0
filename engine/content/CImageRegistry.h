#pragma once

#include "engine/content/ImageContent.h"
#include "engine/content/ImageHeaders.h"
#include "engine/core/IEventListener.h"

#include <IEventReceiver.h>
#include <IImageLoader.h>
#include <IImageWriter.h>
#include <IWriteFile.h>
#include <IrrlichtDevice.h>
#include <string>
#include <vector>

namespace korvix {

// The process's image loaders and writers: Irrlicht's, taken from a private
// null device, with the engine's extension rules. A loader is chosen by the
// file's extension first and by its content second, a writer by extension.
class CImageRegistry : public IEventListener
{
public:
	CImageRegistry();
	~CImageRegistry() override;

	// The image of an open file with the given identity, a reference for the
	// caller; null when no loader reads it.
	ImageContent* loadImage(irr::io::IReadFile* file, const ContentId& id);
	// True when a writer took the file's extension and wrote the image; the
	// quality may be null (100).
	bool writeImage(irr::video::IImage* image, irr::io::IWriteFile* file, const int32_t* quality = nullptr);

	// The driver that makes images (the private null one); borrowed.
	irr::video::IVideoDriver* getImageFactory() const;
	size_t getLoaderCount() const { return Loaders.size(); }
	size_t getWriterCount() const { return Writers.size(); }

private:
	struct SLoader
	{
		EImageKind Kind;
		std::vector<std::string> Extensions;
		bool RecognisesContent;
		CSmartPointer<irr::video::IImageLoader> Loader;
	};
	struct SWriter
	{
		std::vector<std::string> Extensions;
		CSmartPointer<irr::video::IImageWriter> Writer;
	};
	// Keeps the private device's log lines below warnings out of the log.
	class CLogFilter : public irr::IEventReceiver
	{
	public:
		bool OnEvent(const irr::SEvent& event) override;
	};

	ImageContent* tryLoader(const SLoader& entry, irr::io::IReadFile* file, const ContentId& id) const;

	CLogFilter LogFilter;
	CSmartPointer<irr::IrrlichtDevice> Device;
	std::vector<SLoader> Loaders;
	std::vector<SWriter> Writers;
};

// The registry, made on first use; destroyed at exit.
CImageRegistry* getImageRegistry();

} // namespace korvix
