// The typed getters of the content property kinds: the first library that sees
// both the kinds and their classes.
#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/BaseFont.h"
#include "engine/properties/CPropertyDataAtlasTexture.h"
#include "engine/properties/CPropertyDataFont.h"
#include "engine/properties/CPropertyDataSound.h"
#include "engine/sound/ISound.h"

namespace korvix {

AtlasTexture* CPropertyDataAtlasTexture::getAtlasTexture() const { return dynamic_cast<AtlasTexture*>(getContent()); }

BaseFont* CPropertyDataFont::getFont() const { return dynamic_cast<BaseFont*>(getContent()); }

ISound* CPropertyDataSound::getSound() const { return dynamic_cast<ISound*>(getContent()); }

} // namespace korvix
