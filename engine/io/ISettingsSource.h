#pragma once

#include "engine/core/CRefCounted.h"

#include <string>

namespace korvix::io {

// The settings the file system and its archive loaders read (folder names, the
// archive key), asked for each time they are needed: settings loaded after the
// file system was made still count. The application's settings store is one.
class ISettingsSource : public virtual CRefCounted
{
public:
	// The text of the setting; empty when it is absent.
	virtual std::wstring getSettingText(const std::string& name) const = 0;
};

} // namespace korvix::io
