/*
 * Turns texts into numbers and back through two maps filled together under one lock. Entries are
 * only added, so an id keeps its text. The accessors reach two such registries through singleton
 * holders.
 */
#include "engine/core/CNameRegistry.h"

#include "engine/core/CSingletonHolder.h"
#include "engine/core/StringHelpers.h"

namespace korvix {

CNameRegistry::CNameRegistry()
{
	Ids.emplace(std::string(), -1);
	Texts.emplace(-1, std::string());
}

int32_t CNameRegistry::intern(const std::string& text)
{
	CScopedLock guard(Lock);
	// One emplace both searches and inserts: the first new text gets 0 + 1 = 1, a known one leaves
	// Counter alone.
	const auto entered = Ids.emplace(text, Counter + 1);
	if (!entered.second)
		return entered.first->second;
	++Counter;
	Texts.emplace(Counter, text);
	return Counter;
}

const std::string& CNameRegistry::lookup(int32_t id) const
{
	CScopedLock guard(Lock);
	const auto found = Texts.find(id);
	// Map nodes never move, so the reference holds after the lock is released.
	return found == Texts.end() ? emptyString() : found->second;
}

namespace {

// One holder per registry: the holder is chosen by type.
class CNameIdRegistry final : public CNameRegistry
{
};

class CContentIdRegistry final : public CNameRegistry
{
};

using NameRegistryHolder = CSingletonHolder<CNameIdRegistry>;
using ContentIdRegistryHolder = CSingletonHolder<CContentIdRegistry>;

} // namespace

CNameRegistry* getNameRegistry() { return NameRegistryHolder::get(); }

CNameRegistry* getContentIdRegistry() { return ContentIdRegistryHolder::get(); }

void destroyNameRegistry() { NameRegistryHolder::destroy(); }

void destroyContentIdRegistry() { ContentIdRegistryHolder::destroy(); }

} // namespace korvix
