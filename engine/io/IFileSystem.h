#pragma once

#include "engine/core/CRefCounted.h"

namespace korvix::io {

// Every file the engine reads or writes goes through one file system.
class IFileSystem : public virtual CRefCounted
{
};

// A new file system; the caller owns the reference.
IFileSystem* createFileSystem();

} // namespace korvix::io
