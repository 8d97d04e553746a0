/*
 * Puts the 2D drawing calls of the quad batch onto an Irrlicht driver. The device is the batch's
 * default back end: begin2D sets the transforms, setMaterial hands over the state, and drawIndexed
 * then draws with it, so a material must be set before the draw that needs it. Driver is the
 * shared switch: once close has nulled it, drawing calls do nothing and textures can still be
 * released.
 */
#include "engine/video/CVideoDevice.h"

#include "engine/core/CLogger.h"
#include "engine/core/SystemEvents.h"
#include "engine/io/IFileSystem.h"
#include "engine/video/MaterialAssignment.h"
#include "engine/video/MaterialTypes.h"

#include <IVideoDriver.h>

namespace korvix {

CEventSystemDeviceVideoDriverCreated::CEventSystemDeviceVideoDriverCreated(video::CVideoDevice* device)
	: Device(device)
{
	// The reference keeps the device object alive as long as the event; a device closed meanwhile
	// yields a null driver.
	if (Device)
		Device->grab();
}

CEventSystemDeviceVideoDriverCreated::~CEventSystemDeviceVideoDriverCreated()
{
	if (Device)
		Device->drop();
}

irr::video::IVideoDriver* CEventSystemDeviceVideoDriverCreated::getVideoDriver() const
{
	return Device ? Device->getVideoDriver() : nullptr;
}

namespace video {

namespace {

// Depth range of the 2D projection.
constexpr float NearDepth = -10000.0f;
constexpr float FarDepth = 10000.0f;

constexpr irr::u32 TextureAndVertexAlpha = irr::video::EAS_TEXTURE | irr::video::EAS_VERTEX_COLOR;

} // namespace

CVideoDevice::CVideoDevice(irr::IrrlichtDevice* device, io::IFileSystem* fileSystem)
	: Device(device), Driver(device ? device->getVideoDriver() : nullptr), FileSystem(fileSystem)
{
	QuadBatch = CSmartPointer<CQuadBatch>::adopt(new CQuadBatch(this));
	// Must precede the first setMaterial, which counts on every layer having a matrix to write
	// into.
	holdTextureMatrices(DriverMaterial);
	if (Driver) {
		AddedColour = CSmartPointer<CAddedColourMaterial>::adopt(new CAddedColourMaterial(Driver));
		if (!AddedColour->isAvailable() && Driver->getDriverType() != irr::video::EDT_NULL)
			getLogger()->log(
				"Video device: the driver has no added-colour material; added colours are not drawn.", ELL_WARNING);
	}
}

CVideoDevice::~CVideoDevice() { close(); }

void CVideoDevice::close()
{
	// The batch and the added-colour material go first, while the device reference still keeps the
	// driver alive; Driver is a plain pointer, so it is cleared before that reference is dropped.
	// A second call, as from the destructor, finds only nulls.
	QuadBatch = nullptr;
	AddedColour = nullptr;
	Driver = nullptr;
	Device = nullptr;
}

void CVideoDevice::getDriverMaterialType(irr::video::E_MATERIAL_TYPE type, irr::video::E_MATERIAL_TYPE& driverType,
	float& parameter) const
{
	driverType = type;
	parameter = 0.0f;
	const bool add = type == EMT_TRANS_ALPHACH_VERTEXALPHA_ADD;
	if (type != EMT_TRANS_ALPHACH_VERTEXALPHA && !add)
		return;
	if (Driver && Driver->getDriverType() == irr::video::EDT_BURNINGSVIDEO) {
		// Burning's Video draws nothing with onetexture_blend; the nearest it
		// has: texture alpha with the vertex colour (no vertex alpha), and for
		// added colours the picture added beneath (no vertex colour), so a
		// black tint still shows the picture
		driverType = add ? irr::video::EMT_TRANSPARENT_ADD_COLOR : irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL;
		return;
	}
	// The packed factors blend by texture alpha times vertex alpha: 0.5 and 0.5 give 0.25, so a
	// colour of 200 over 100 becomes 0.25 * 200 + 0.75 * 100 = 125.
	driverType = add && AddedColour && AddedColour->isAvailable() ? AddedColour->getType()
																  : irr::video::EMT_ONETEXTURE_BLEND;
	parameter = irr::video::pack_textureBlendFunc(irr::video::EBF_SRC_ALPHA, irr::video::EBF_ONE_MINUS_SRC_ALPHA,
		irr::video::EMFN_MODULATE_1X, TextureAndVertexAlpha);
}

irr::video::ITexture* CVideoDevice::createTexture(irr::video::IImage* image, const std::string& name)
{
	if (!Driver || !image)
		return nullptr;
	// the driver's cache finds textures by name: an empty or repeated one would
	// hand out the wrong texture
	const std::string unique = (name.empty() ? std::string("texture") : name) + "#" + std::to_string(++TextureSerial);
	// Two calls with "icon" on a new device register "icon#1" and "icon#2".
	irr::video::ITexture* texture = Driver->addTexture(unique.c_str(), image);
	if (texture)
		texture->grab();
	return texture;
}

void CVideoDevice::releaseTexture(irr::video::ITexture* texture)
{
	if (!texture)
		return;
	// The cache lets go first; the caller's reference keeps the texture valid until the drop
	// below.
	if (Driver)
		Driver->removeTexture(texture);
	texture->drop();
}

irr::core::matrix4 CVideoDevice::build2DProjection(const irr::core::dimension2d<irr::u32>& screen)
{
	// An empty target counts as one pixel, which avoids a division by zero.
	const float width = screen.Width > 0 ? static_cast<float>(screen.Width) : 1.0f;
	const float height = screen.Height > 0 ? static_cast<float>(screen.Height) : 1.0f;
	irr::core::matrix4 projection;
	// On an 800 by 600 target, x = 400 gives 400 * 2 / 800 - 1 = 0, y = 600 gives -2 + 1 = -1 (the
	// bottom edge), and depth 0 gives 10000 / 20000 = 0.5.
	projection[0] = 2.0f / width;
	projection[5] = -2.0f / height;
	projection[10] = 1.0f / (FarDepth - NearDepth);
	projection[12] = -1.0f;
	projection[13] = 1.0f;
	projection[14] = -NearDepth / (FarDepth - NearDepth);
	return projection;
}

void CVideoDevice::begin2D()
{
	if (!Driver)
		return;
	// The size is read at each call, so a render target has to be set before begin2D for the
	// projection to fit it.
	Driver->setTransform(irr::video::ETS_PROJECTION, build2DProjection(Driver->getCurrentRenderTargetSize()));
	Driver->setTransform(irr::video::ETS_VIEW, irr::core::IdentityMatrix);
	Driver->setTransform(irr::video::ETS_WORLD, irr::core::IdentityMatrix);
}

void CVideoDevice::setMaterial(const irr::video::SMaterial& material)
{
	if (!Driver)
		return;
	// The whole copy comes first, because it would overwrite a translated type and parameter.
	// Other types skip the translation and so keep their own parameter, which
	// getDriverMaterialType would set to 0.
	assignMaterial(DriverMaterial, material);
	if (material.MaterialType == EMT_TRANS_ALPHACH_VERTEXALPHA ||
		material.MaterialType == EMT_TRANS_ALPHACH_VERTEXALPHA_ADD)
		getDriverMaterialType(material.MaterialType, DriverMaterial.MaterialType, DriverMaterial.MaterialTypeParam);
	DriverMaterial.BackfaceCulling = false;
	DriverMaterial.FrontfaceCulling = false;
	Driver->setMaterial(DriverMaterial);
}

void CVideoDevice::drawIndexed(const SQuadVertex* vertices, uint32_t vertexCount, const uint16_t* indices,
	uint32_t primitiveCount, irr::scene::E_PRIMITIVE_TYPE type)
{
	if (!Driver || !vertices || !indices || primitiveCount == 0)
		return;
	Driver->drawVertexPrimitiveList(
		vertices, vertexCount, indices, primitiveCount, irr::video::EVT_STANDARD, type, irr::video::EIT_16BIT);
}

void CVideoDevice::setWorldTransform(const irr::core::matrix4& transform)
{
	if (Driver)
		Driver->setTransform(irr::video::ETS_WORLD, transform);
}

void CVideoDevice::setBatchBackend(IQuadBatchBackend* backend)
{
	if (QuadBatch)
		QuadBatch->setBackend(backend ? backend : this);
}

uint32_t CVideoDevice::getMaximalPrimitiveCount() const
{
	return Driver ? Driver->getMaximalPrimitiveCount() : 0;
}

} // namespace video
} // namespace korvix
