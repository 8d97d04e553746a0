#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/video/CAddedColourMaterial.h"
#include "engine/video/CQuadBatch.h"
#include "engine/video/IQuadBatchBackend.h"

#include <IrrlichtDevice.h>
#include <string>

namespace korvix {
namespace io {
class IFileSystem;
}

namespace video {

// The video layer over one Irrlicht device: its driver, the 2D quad batch,
// the 2D render states, the engine's two extra material types and the
// textures made for content. The application makes a new one whenever it
// makes a new device, and closes the old one.
class CVideoDevice : public CRefCounted, public IQuadBatchBackend
{
public:
	// Holds a reference to the device and to the file system (which may be null).
	CVideoDevice(irr::IrrlichtDevice* device, io::IFileSystem* fileSystem);
	~CVideoDevice() override;

	// Lets the device go (and with it the driver and every driver texture);
	// the object stays valid for those that still hold it, drawing nothing.
	void close();
	bool isOpen() const { return Device != nullptr; }

	// Borrowed; null once closed.
	irr::IrrlichtDevice* getIrrlichtDevice() const { return Device.get(); }
	irr::video::IVideoDriver* getVideoDriver() const { return Driver; }
	CQuadBatch* getQuadBatch() const { return QuadBatch.get(); }
	io::IFileSystem* getFileSystem() const { return FileSystem.get(); }

	// The type and parameter the driver draws a material type with: the
	// engine's 24 becomes onetexture_blend blending over what is beneath, 25
	// the same with the vertex colour added to the texture's where the driver
	// has the program for it, and like 24 where it has not.
	void getDriverMaterialType(irr::video::E_MATERIAL_TYPE type, irr::video::E_MATERIAL_TYPE& driverType,
		float& parameter) const;

	// A driver texture of the image under a unique name made from the given
	// one, with a reference for the caller; release it with releaseTexture.
	// Null when closed or when the driver makes none.
	irr::video::ITexture* createTexture(irr::video::IImage* image, const std::string& name);
	// Takes the texture out of the driver's cache (while open) and drops the
	// caller's reference.
	void releaseTexture(irr::video::ITexture* texture);

	// Pixels (y down) to clip space, depth -10000..10000 to 0..1.
	static irr::core::matrix4 build2DProjection(const irr::core::dimension2d<irr::u32>& screen);

	void begin2D() override;
	// Translates the engine's material types; 2D geometry has no back face.
	void setMaterial(const irr::video::SMaterial& material) override;
	void drawIndexed(const SQuadVertex* vertices, uint32_t vertexCount, const uint16_t* indices,
		uint32_t primitiveCount, irr::scene::E_PRIMITIVE_TYPE type) override;
	uint32_t getMaximalPrimitiveCount() const override;
	void setWorldTransform(const irr::core::matrix4& transform) override;

	// Puts another back end (borrowed, outliving its use) behind the quad
	// batch; null puts the device back.
	void setBatchBackend(IQuadBatchBackend* backend);

private:
	CSmartPointer<irr::IrrlichtDevice> Device;
	irr::video::IVideoDriver* Driver = nullptr;
	CSmartPointer<io::IFileSystem> FileSystem;
	CSmartPointer<CQuadBatch> QuadBatch;
	// Made once with the device, so drawing allocates nothing.
	CSmartPointer<CAddedColourMaterial> AddedColour;
	// What the driver is handed: every layer holds its texture matrix, so the
	// driver's copy of it keeps its own, and a change of material allocates nothing.
	irr::video::SMaterial DriverMaterial;
	unsigned TextureSerial = 0;
};

} // namespace video
} // namespace korvix
