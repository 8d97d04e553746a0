#pragma once

#include "engine/core/NameId.h"

#include <cstdint>
#include <string>
#include <vector>
#include <vector2d.h>

namespace korvix {
class CPropertyContainer;
class IPropertyData;
} // namespace korvix

namespace quellbay {

// Takes the fields of a configuration from its "Properties" block. A missing
// key keeps the field; a key holding another kind than the field's gives 0
// (false, (0, 0)) and a warning naming the owner, the key and both kinds;
// text fields take the text of any kind.
class GPropertyBlockReader
{
public:
	// owner: how the warnings name what is read, e.g. "Building 'Camping1'".
	GPropertyBlockReader(const korvix::CPropertyContainer& block, std::string owner);

	void readInt(const char* key, int32_t& field) const;
	void readFloat(const char* key, float& field) const;
	void readBool(const char* key, bool& field) const;
	void readVector2d(const char* key, irr::core::vector2df& field) const;
	void readText(const char* key, std::string& field) const;
	void readTextW(const char* key, std::wstring& field) const;
	void readName(const char* key, korvix::NameId& field) const;
	// The text cut at ";", trimmed, empty names left out.
	void readNameList(const char* key, std::vector<korvix::NameId>& field) const;

	bool has(const char* key) const;

private:
	// The value when the key is present and of the kind; warns when it is of another.
	const korvix::IPropertyData* typed(const char* key, int typeId, const char* keyword, bool& present) const;

	const korvix::CPropertyContainer& Block;
	std::string Owner;
};

} // namespace quellbay
