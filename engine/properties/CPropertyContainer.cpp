#include "engine/properties/CPropertyContainer.h"

namespace korvix {

void CPropertyContainer::setStringW(const std::string& name, const std::wstring& value)
{
	for (auto& entry : Entries) {
		if (entry.first == name) {
			entry.second = value;
			return;
		}
	}
	Entries.emplace_back(name, value);
}

std::wstring CPropertyContainer::getStringW(const std::string& name) const
{
	for (auto it = Entries.rbegin(); it != Entries.rend(); ++it) {
		if (it->first == name)
			return it->second;
	}
	return {};
}

} // namespace korvix
