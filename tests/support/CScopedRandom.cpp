#include "tests/support/CScopedRandom.h"

#include "engine/core/CSingletonHolder.h"

namespace korvix::test {

namespace {
using RandomHolder = CSingletonHolder<CRandom>;
}

CScopedRandom::CScopedRandom()
{
	// a generator made directly becomes the process's one; the holder's own
	// is kept alive to be put back
	if (!RandomHolder::peek() && !RandomHolder::isDestroyed())
		getRandom();
	Previous = RandomHolder::peek();
	Twin = CSmartPointer<CRandom>::adopt(new CRandom(CRandom::Local));
	Generator = CSmartPointer<CRandom>::adopt(new CRandom());
}

CScopedRandom::~CScopedRandom()
{
	if (Previous)
		RandomHolder::attach(Previous.get());
	Generator = nullptr;
	Previous = nullptr;
	Twin = nullptr;
}

} // namespace korvix::test
