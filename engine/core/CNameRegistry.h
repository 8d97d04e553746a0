#pragma once

#include "engine/core/CMutex.h"

#include <cstdint>
#include <map>
#include <string>

namespace korvix {

// Texts interned once and then handled as numbers. The empty text is -1; new
// texts get 1, 2, 3, ... in the order they are first seen (so ids differ from
// run to run and are never written to files). Case-sensitive.
class CNameRegistry
{
public:
	CNameRegistry();
	CNameRegistry(const CNameRegistry&) = delete;
	CNameRegistry& operator=(const CNameRegistry&) = delete;
	virtual ~CNameRegistry() = default;

	int32_t intern(const std::string& text);
	// The text of the id; the shared empty text for an id never given out.
	// The reference stays valid as long as the registry.
	const std::string& lookup(int32_t id) const;

private:
	mutable CMutex Lock;
	std::map<std::string, int32_t> Ids;
	std::map<int32_t, std::string> Texts;
	int32_t Counter = 0;
};

// The registry of NameId texts and the one of ContentId names: separate, so
// the same text has unrelated ids in each. Made on first use, deleted at exit
// or by the destroy call of the shutdown; using one afterwards raises
// CDeadReferenceError.
CNameRegistry* getNameRegistry();
CNameRegistry* getContentIdRegistry();
void destroyNameRegistry();
void destroyContentIdRegistry();

} // namespace korvix
