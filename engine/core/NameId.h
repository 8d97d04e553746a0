#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace korvix {

// A text of the NameId registry, compared as one number.
class NameId
{
public:
	// The empty name (-1), without touching the registry.
	NameId() = default;
	NameId(const std::string& text);
	NameId(const char* text);

	static NameId fromId(int32_t id)
	{
		NameId name;
		name.Id = id;
		return name;
	}

	int32_t getId() const { return Id; }
	bool isEmpty() const { return Id == -1; }
	// Empty for an id that was never given out.
	const std::string& toString() const;

	bool operator==(const NameId& other) const { return Id == other.Id; }
	bool operator!=(const NameId& other) const { return Id != other.Id; }
	// Orders by number, not by text.
	bool operator<(const NameId& other) const { return Id < other.Id; }

private:
	int32_t Id = -1;
};

} // namespace korvix

template <>
struct std::hash<korvix::NameId>
{
	size_t operator()(const korvix::NameId& name) const noexcept { return std::hash<int32_t>()(name.getId()); }
};
