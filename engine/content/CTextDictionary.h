#pragma once

#include "engine/core/CRefCounted.h"

namespace korvix {

// Keys to texts.
class CTextDictionary : public CRefCounted
{
};

} // namespace korvix
