#pragma once

#include <string>

namespace korvix::io {

// Content was written for a system that ignores case: a disk name that does
// not exist as given is looked for again, segment by segment, ignoring ASCII
// case. folder is "" (the working folder), "/" or a folder with a trailing
// '/'; path is relative to it, with '/' separators. found is folder + the name
// as it exists on the disk (a file or a folder).
bool findOnDisk(const std::string& folder, const std::string& path, std::string& found);

} // namespace korvix::io
