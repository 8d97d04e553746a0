/*
 * Gives the property's content as a sound, null for other content.
 */
#include "engine/properties/CPropertyDataSound.h"
#include "engine/sound/ISound.h"

namespace korvix {

ISound* CPropertyDataSound::getSound() const { return dynamic_cast<ISound*>(getContent()); }

} // namespace korvix
