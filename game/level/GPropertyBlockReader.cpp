/*
 * Copies values from a property block into configuration fields, leaving a field alone when its
 * key is absent, so that defaults set beforehand survive. The number, bool and vector readers go
 * through typed, which finds the value, checks its kind and warns; the text, name and list readers
 * only ask has. The block is borrowed by reference and must outlive the reader.
 */
#include "game/level/GPropertyBlockReader.h"

#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/CPropertyDataVector2d.h"
#include "engine/properties/PropertyData.h"

namespace quellbay {

GPropertyBlockReader::GPropertyBlockReader(const korvix::CPropertyContainer& block, std::string owner)
	: Block(block), Owner(std::move(owner))
{
}

bool GPropertyBlockReader::has(const char* key) const { return Block.indexOf(key) >= 0; }

// Null has two meanings, told apart by present: false for a missing key, true for a value of
// another kind, which has been warned about.
const korvix::IPropertyData* GPropertyBlockReader::typed(
	const char* key, int typeId, const char* keyword, bool& present) const
{
	present = has(key);
	if (!present)
		return nullptr;
	const korvix::IPropertyData* value = Block.getPropertyDataAt(Block.indexOf(key));
	if (value && value->getTypeId() == typeId)
		return value;
	const std::string found = value ? korvix::toUtf8(value->getKeyword()) : std::string("unknown kind");
	korvix::getLogger()->log((Owner + ": property '" + key + "' is " + found + ", not " + keyword + "; it reads as 0")
								 .c_str(),
		korvix::ELL_WARNING);
	return nullptr;
}

void GPropertyBlockReader::readInt(const char* key, int32_t& field) const
{
	bool present = false;
	// typed runs first and sets present, and the test comes down to present alone; a value of
	// another kind is then read by getInt as 0.
	if (typed(key, korvix::EPT_INT, "int", present) || present)
		field = Block.getInt(key);
}

void GPropertyBlockReader::readFloat(const char* key, float& field) const
{
	bool present = false;
	if (typed(key, korvix::EPT_FLOAT, "float", present) || present)
		field = Block.getFloat(key);
}

void GPropertyBlockReader::readBool(const char* key, bool& field) const
{
	bool present = false;
	if (typed(key, korvix::EPT_BOOL, "bool", present) || present)
		field = Block.getBool(key);
}

void GPropertyBlockReader::readVector2d(const char* key, irr::core::vector2df& field) const
{
	bool present = false;
	// dynamic_cast passes null through, so a missing key and another kind both end without a
	// value.
	const auto* value = dynamic_cast<const korvix::CPropertyDataVector2d*>(
		typed(key, korvix::EPT_VECTOR2D, "vector2d", present));
	if (value)
		field = value->getValue();
	else if (present)
		field = irr::core::vector2df(0.f, 0.f);
}

void GPropertyBlockReader::readText(const char* key, std::string& field) const
{
	if (has(key))
		field = Block.getString(key);
}

void GPropertyBlockReader::readTextW(const char* key, std::wstring& field) const
{
	if (has(key))
		field = Block.getStringW(key);
}

void GPropertyBlockReader::readName(const char* key, korvix::NameId& field) const
{
	if (has(key))
		field = korvix::NameId(Block.getString(key));
}

void GPropertyBlockReader::readNameList(const char* key, std::vector<korvix::NameId>& field) const
{
	// Replaces the whole list, so a key with an empty text clears it.
	if (has(key))
		field = korvix::splitList(Block.getString(key));
}

} // namespace quellbay
