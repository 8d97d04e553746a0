/*
 * Maps texts to registry numbers and back; a null pointer is interned as the empty text.
 */
#include "engine/core/NameId.h"

#include "engine/core/CNameRegistry.h"

namespace korvix {

NameId::NameId(const std::string& text) : Id(getNameRegistry()->intern(text)) {}

NameId::NameId(const char* text) : Id(getNameRegistry()->intern(text ? text : "")) {}

const std::string& NameId::toString() const { return getNameRegistry()->lookup(Id); }

} // namespace korvix
