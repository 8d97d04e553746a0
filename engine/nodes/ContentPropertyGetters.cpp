// The typed getters of the property kinds whose classes live in this library.
#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/BaseFont.h"
#include "engine/properties/CPropertyDataAtlasTexture.h"
#include "engine/properties/CPropertyDataFont.h"

namespace korvix {

AtlasTexture* CPropertyDataAtlasTexture::getAtlasTexture() const { return dynamic_cast<AtlasTexture*>(getContent()); }

BaseFont* CPropertyDataFont::getFont() const { return dynamic_cast<BaseFont*>(getContent()); }

} // namespace korvix
