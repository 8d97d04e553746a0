#pragma once

#include "engine/core/CRefCounted.h"

#include <string>
#include <utility>
#include <vector>

namespace korvix {

// Ordered named values.
class CPropertyContainer : public CRefCounted
{
public:
	void setStringW(const std::string& name, const std::wstring& value);
	// Empty when the name is unknown.
	std::wstring getStringW(const std::string& name) const;

private:
	std::vector<std::pair<std::string, std::wstring>> Entries;
};

} // namespace korvix
