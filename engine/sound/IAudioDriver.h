#pragma once

#include "engine/core/CRefCounted.h"

#include <string>

namespace korvix {

// The audio device: turns sound files into playable sounds.
class IAudioDriver : public virtual CRefCounted
{
public:
	virtual std::string getDescription() const = 0;
};

} // namespace korvix
