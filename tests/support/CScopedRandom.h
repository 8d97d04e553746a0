#pragma once

#include "engine/core/CRandom.h"
#include "engine/core/CSmartPointer.h"

namespace korvix::test {

// For its scope, getRandom() answers a fresh generator in its construction
// state; twin() is a second one in the same state, to work out what the first
// will draw. The process's generator of before is answered again afterwards.
class CScopedRandom
{
public:
	CScopedRandom();
	~CScopedRandom();
	CScopedRandom(const CScopedRandom&) = delete;
	CScopedRandom& operator=(const CScopedRandom&) = delete;

	CRandom& generator() { return *Generator; }
	CRandom& twin() { return *Twin; }

private:
	CSmartPointer<CRandom> Previous;
	CSmartPointer<CRandom> Twin;
	CSmartPointer<CRandom> Generator;
};

} // namespace korvix::test
