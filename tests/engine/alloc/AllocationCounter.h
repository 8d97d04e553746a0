#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace korvix::test {

// An allocation accepted by name: operator new called from a function whose
// demangled name begins with Caller (inlined helpers count as the function
// they were inlined into).
struct SExcludedCaller
{
	const char* Caller;
	// why it is accepted, for the reader of the test
	const char* Reason;
};

struct SAllocationExclusions
{
	// Helpers that allocate for their caller (where the build does not inline
	// them): the function that called them is the one looked up.
	std::vector<const char*> Helpers;
	std::vector<SExcludedCaller> Callers;
};

// What the calling thread allocated with operator new while counting.
struct SAllocationCount
{
	size_t Count = 0;
	size_t Bytes = 0;
	// the sizes of the first allocations, for the failure message
	std::array<size_t, 16> FirstSizes{};
	// allocations of an excluded caller, not in Count
	size_t Excluded = 0;
};

// Counts the operator new calls of the thread that starts it, until it stops;
// other threads (the audio thread, OpenAL's mixer) are not counted. The
// program replaces the global operator new and delete for this, so it is a
// program of its own, linked with its symbols exported for the callers' names.
class CAllocationCounter
{
public:
	CAllocationCounter() = default;
	~CAllocationCounter();
	CAllocationCounter(const CAllocationCounter&) = delete;
	CAllocationCounter& operator=(const CAllocationCounter&) = delete;

	// Begins a new count.
	void start(const SAllocationExclusions& exclusions = SAllocationExclusions());
	// Ends the count; the result stays readable.
	const SAllocationCount& stop();
	const SAllocationCount& getCount() const;
};

// Called on every counted allocation; a place for a debugger's breakpoint
// ("break korvix::test::onCountedAllocation") to show where it came from.
void onCountedAllocation(size_t size);

} // namespace korvix::test
