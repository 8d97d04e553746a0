/*
 * Decodes and encodes images with Irrlicht's loaders and writers. The constructor starts a null
 * device and fills two tables by asking its driver which loader or writer accepts a sample file
 * name. Loading walks the loader table by extension and then by content, and both passes end in
 * tryLoader, which checks the file, decodes it and corrects its colours. Writing makes one pass by
 * extension. Without a driver the tables stay empty, so loads and writes fail.
 */
#include "engine/content/CImageRegistry.h"

#include "engine/core/CLogger.h"
#include "engine/core/CSingletonHolder.h"
#include "engine/io/FilePaths.h"

#include <IVideoDriver.h>
#include <algorithm>
#include <cctype>
#include <vector>
#include <irrlicht.h>

namespace korvix {

namespace {

using RegistryHolder = CSingletonHolder<CImageRegistry>;

std::string lowerExtension(const irr::io::path& name)
{
	std::string extension = io::getFileExtension(name.c_str());
	// tolower is undefined for negative values, so each character passes as unsigned char; "PNG"
	// becomes "png" and can match the lower-case table entries.
	std::transform(extension.begin(), extension.end(), extension.begin(),
		[](unsigned char c) { return static_cast<char>(std::tolower(c)); });
	return extension;
}

bool accepts(const std::vector<std::string>& extensions, const std::string& extension)
{
	return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

// Turns the colours the right way round.
void correctImage(irr::video::IImage* image, const SImageCorrection& correction)
{
	const irr::core::dimension2d<irr::u32> size = image->getDimension();
	if (correction.SwapRedAndBlue) {
		for (irr::u32 y = 0; y < size.Height; ++y) {
			for (irr::u32 x = 0; x < size.Width; ++x) {
				const irr::video::SColor c = image->getPixel(x, y);
				// SColor takes alpha, red, green, blue, so passing blue second swaps the two:
				// (255, 10, 20, 30) becomes (255, 30, 20, 10).
				image->setPixel(x, y, irr::video::SColor(c.getAlpha(), c.getBlue(), c.getGreen(), c.getRed()));
			}
		}
	}
}

} // namespace

bool CImageRegistry::CLogFilter::OnEvent(const irr::SEvent& event)
{
	if (event.EventType != irr::EET_LOG_TEXT_EVENT)
		return false;
	if (event.LogEvent.Level == irr::ELL_ERROR || event.LogEvent.Level == irr::ELL_WARNING)
		getLogger()->logWithSource(event.LogEvent.Text, "Irrlicht",
			event.LogEvent.Level == irr::ELL_ERROR ? ELL_ERROR : ELL_WARNING);
	// True tells Irrlicht that the line is dealt with, so it does not print it as well, and the
	// lower levels dropped above stay silent.
	return true;
}

CImageRegistry::CImageRegistry()
{
	RegistryHolder::attach(this);
	irr::SIrrlichtCreationParameters parameters;
	parameters.DriverType = irr::video::EDT_NULL;
	// The device keeps this pointer; LogFilter is declared before Device, so it is built earlier
	// and destroyed later.
	parameters.EventReceiver = &LogFilter;
	parameters.IgnoreInput = true;
	Device = CSmartPointer<irr::IrrlichtDevice>::adopt(irr::createDeviceEx(parameters));
	irr::video::IVideoDriver* driver = Device ? Device->getVideoDriver() : nullptr;
	if (!driver) {
		getLogger()->log("Image registry: no driver to take the image loaders from.", ELL_ERROR);
		return;
	}

	struct SLoaderRow
	{
		EImageKind Kind;
		const char* Probe;
		std::vector<std::string> Extensions;
		// False keeps the loader out of the second pass, so such a file is read only under its own
		// extension.
		bool RecognisesContent;
	};
	const SLoaderRow loaderRows[] = {
		{EIK_BMP, "probe.bmp", {"bmp"}, true},
		{EIK_JPG, "probe.jpg", {"jpg"}, true},
		{EIK_TGA, "probe.tga", {"tga"}, true},
		{EIK_PCX, "probe.pcx", {"pcx"}, true},
		{EIK_PNG, "probe.png", {"png"}, true},
		{EIK_WAL, "probe.wal", {"wal"}, false},
		{EIK_PPM, "probe.ppm", {"ppm", "pgm", "pbm"}, true},
	};
	for (const SLoaderRow& row : loaderRows) {
		irr::video::IImageLoader* found = nullptr;
		for (irr::u32 i = 0; i < driver->getImageLoaderCount() && !found; ++i) {
			irr::video::IImageLoader* loader = driver->getImageLoader(i);
			// The first loader in the driver's order that takes the sample name wins. loadImage
			// later compares the row's own extensions, so photo.jpeg matches no row there and
			// depends on the content pass.
			if (loader && loader->isALoadableFileExtension(row.Probe))
				found = loader;
		}
		if (found)
			Loaders.push_back({row.Kind, row.Extensions, row.RecognisesContent, CSmartPointer<irr::video::IImageLoader>(found)});
		else
			getLogger()->logWithSource("Image registry: no loader for", row.Probe, ELL_WARNING);
	}

	struct SWriterRow
	{
		const char* Probe;
		std::vector<std::string> Extensions;
	};
	const SWriterRow writerRows[] = {
		{"probe.bmp", {"bmp"}},
		{"probe.jpg", {"jpg", "jpeg"}},
		{"probe.tga", {"tga"}},
		{"probe.pcx", {"pcx"}},
		{"probe.png", {"png"}},
		{"probe.ppm", {"ppm"}},
	};
	for (const SWriterRow& row : writerRows) {
		irr::video::IImageWriter* found = nullptr;
		for (irr::u32 i = 0; i < driver->getImageWriterCount() && !found; ++i) {
			irr::video::IImageWriter* writer = driver->getImageWriter(i);
			if (writer && writer->isAWriteableFileExtension(row.Probe))
				found = writer;
		}
		if (found)
			Writers.push_back({row.Extensions, CSmartPointer<irr::video::IImageWriter>(found)});
		else
			getLogger()->logWithSource("Image registry: no writer for", row.Probe, ELL_WARNING);
	}
}

CImageRegistry::~CImageRegistry()
{
	Loaders.clear();
	Writers.clear();
	Device = nullptr;
	RegistryHolder::detach(this);
}

irr::video::IVideoDriver* CImageRegistry::getImageFactory() const
{
	return Device ? Device->getVideoDriver() : nullptr;
}

ImageContent* CImageRegistry::tryLoader(const SLoader& entry, irr::io::IReadFile* file, const ContentId& id) const
{
	std::string reason;
	// The check comes before the decoder sees the file and may move the read position, which is
	// why a seek follows.
	if (!checkImageFile(entry.Kind, file, reason)) {
		getLogger()->logWithSource(("Image not decoded: " + reason).c_str(), file->getFileName().c_str(),
			ELL_INFORMATION);
		return nullptr;
	}
	file->seek(0);
	irr::video::IImage* image = entry.Loader->loadImage(file);
	if (!image)
		return nullptr;
	const irr::core::dimension2d<irr::u32> size = image->getDimension();
	// Size and pixel access are tested on the decoded image before correctImage goes over its
	// pixels; a refused image gives up the loader's reference here.
	if (!isImageSizeAllowed(size.Width, size.Height) || !image->lock()) {
		image->drop();
		return nullptr;
	}
	image->unlock();
	correctImage(image, findImageCorrection(entry.Kind, file));
	auto* content = new ImageContent(id, image);
	// ImageContent holds its own reference, so this drop leaves the content as the owner.
	image->drop();
	return content;
}

ImageContent* CImageRegistry::loadImage(irr::io::IReadFile* file, const ContentId& id)
{
	if (!file)
		return nullptr;
	const std::string extension = lowerExtension(file->getFileName());
	for (const SLoader& entry : Loaders) {
		if (!accepts(entry.Extensions, extension))
			continue;
		file->seek(0);
		if (ImageContent* image = tryLoader(entry, file, id))
			return image;
	}
	// Reached when no loader for the extension gave an image, for instance with PNG data in a file
	// named a.tga. A loader that failed above may be tried again here.
	for (const SLoader& entry : Loaders) {
		if (!entry.RecognisesContent)
			continue;
		file->seek(0);
		if (!entry.Loader->isALoadableFileFormat(file))
			continue;
		file->seek(0);
		if (ImageContent* image = tryLoader(entry, file, id))
			return image;
	}
	return nullptr;
}

bool CImageRegistry::writeImage(irr::video::IImage* image, irr::io::IWriteFile* file, const int32_t* quality)
{
	if (!image || !file)
		return false;
	// A null quality gives 100, 150 is cut to 100 and -5 is raised to 0; the clamp comes before
	// the cast, which would turn -5 into a huge number.
	const irr::u32 value = static_cast<irr::u32>(std::clamp<int32_t>(quality ? *quality : 100, 0, 100));
	const std::string extension = lowerExtension(file->getFileName());
	for (const SWriter& entry : Writers) {
		if (accepts(entry.Extensions, extension) && entry.Writer->writeImage(file, image, value))
			return true;
	}
	return false;
}

CImageRegistry* getImageRegistry() { return RegistryHolder::get(); }

} // namespace korvix
