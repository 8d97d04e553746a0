#pragma once

#include "engine/core/CRandom.h"
#include "engine/core/CSingletonHolder.h"

namespace korvix::test {

// A generator made directly becomes the process's one, and the process has
// none once it is destroyed; this gives the process its own back at the end
// of a scope, so the tests after it still reach a generator.
class CProcessGeneratorKeeper
{
public:
	CProcessGeneratorKeeper() : Previous(getRandom()) {}
	~CProcessGeneratorKeeper() { CSingletonHolder<CRandom>::attach(Previous); }
	CProcessGeneratorKeeper(const CProcessGeneratorKeeper&) = delete;
	CProcessGeneratorKeeper& operator=(const CProcessGeneratorKeeper&) = delete;

private:
	CRandom* Previous;
};

} // namespace korvix::test
