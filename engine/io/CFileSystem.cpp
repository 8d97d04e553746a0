#include "engine/io/IFileSystem.h"

namespace korvix::io {

namespace {
class CFileSystem : public IFileSystem
{
};
} // namespace

IFileSystem* createFileSystem() { return new CFileSystem(); }

} // namespace korvix::io
