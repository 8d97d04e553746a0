#include "tests/engine/alloc/AllocationCounter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <new>
#include <string>

namespace korvix::test {

namespace {

// only the thread that counts writes the count
thread_local bool Counting = false;
SAllocationCount Count;
SAllocationExclusions Exclusions;

constexpr int MaxFrames = 32;

// The demangled name of the function around the code address; empty when the
// address lies in none that has a symbol.
std::string functionAt(void* address)
{
	// a return address may be one past its function's last call
	void* code = static_cast<char*>(address) - 1;
	Dl_info info{};
	void* entry = nullptr;
	if (dladdr1(code, &info, &entry, RTLD_DL_SYMENT) == 0 || !info.dli_sname || !entry)
		return std::string();
	const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
	// dladdr names the nearest symbol before the address: a function without a
	// symbol of its own must not pass for it
	const auto offset = static_cast<size_t>(static_cast<char*>(code) - static_cast<char*>(info.dli_saddr));
	if (offset >= symbol->st_size)
		return std::string();
	int status = 0;
	char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
	std::string name = status == 0 && demangled ? demangled : info.dli_sname;
	std::free(demangled);
	return name;
}

// Whether the function's name begins with one of the names given, after the
// return type that the names of function templates begin with.
bool namesOneOf(const std::string& name, const std::vector<const char*>& starts)
{
	return std::any_of(starts.begin(), starts.end(), [&name](const char* start) {
		if (name.compare(0, std::strlen(start), start) == 0)
			return true;
		const size_t space = name.find(' ');
		return space != std::string::npos && space < name.find_first_of("<(") &&
			name.compare(space + 1, std::strlen(start), start) == 0;
	});
}

// Whether the allocation that returns to caller is an excluded one. Runs with
// counting off: what the unwinder, dladdr and the demangler allocate is theirs.
bool isExcludedCaller(void* caller)
{
	if (Exclusions.Callers.empty())
		return false;
	void* frames[MaxFrames];
	int depth = backtrace(frames, MaxFrames);
	int first = 0;
	while (first < depth && frames[first] != caller)
		++first;
	if (first == depth) {
		frames[0] = caller;
		first = 0;
		depth = 1;
	}
	std::vector<const char*> callers;
	for (const SExcludedCaller& entry : Exclusions.Callers)
		callers.push_back(entry.Caller);
	for (int i = first; i < depth; ++i) {
		const std::string name = functionAt(frames[i]);
		if (!namesOneOf(name, Exclusions.Helpers))
			return namesOneOf(name, callers);
	}
	return false;
}

void recordAllocation(size_t size, void* caller)
{
	if (!Counting)
		return;
	Counting = false;
	if (isExcludedCaller(caller)) {
		++Count.Excluded;
	} else {
		if (Count.Count < Count.FirstSizes.size())
			Count.FirstSizes[Count.Count] = size;
		++Count.Count;
		Count.Bytes += size;
		onCountedAllocation(size);
	}
	Counting = true;
}

void* allocate(size_t size, void* caller)
{
	recordAllocation(size, caller);
	return std::malloc(size == 0 ? 1 : size);
}

void* allocateAligned(size_t size, std::align_val_t alignment, void* caller)
{
	recordAllocation(size, caller);
	void* memory = nullptr;
	const size_t align = std::max(sizeof(void*), static_cast<size_t>(alignment));
	return posix_memalign(&memory, align, size == 0 ? 1 : size) == 0 ? memory : nullptr;
}

void* orThrow(void* memory)
{
	if (!memory)
		throw std::bad_alloc();
	return memory;
}

} // namespace

__attribute__((noinline)) void onCountedAllocation(size_t size)
{
	// keeps the call from being folded away
	asm volatile("" : : "r"(size) : "memory");
}

CAllocationCounter::~CAllocationCounter() { Counting = false; }

void CAllocationCounter::start(const SAllocationExclusions& exclusions)
{
	Counting = false;
	Count = SAllocationCount();
	Exclusions = exclusions;
	// the unwinder loads what it needs on its first use, not while counting
	void* frames[MaxFrames];
	backtrace(frames, MaxFrames);
	Counting = true;
}

const SAllocationCount& CAllocationCounter::stop()
{
	Counting = false;
	return Count;
}

const SAllocationCount& CAllocationCounter::getCount() const { return Count; }

} // namespace korvix::test

// The replaced global allocation functions: every form of operator new goes
// through the counter with the address it returns to, every form of delete
// back to free(). Not inlined, so that the address is the caller's.

#define KORVIX_CALLER __builtin_return_address(0)

__attribute__((noinline)) void* operator new(std::size_t size)
{
	return korvix::test::orThrow(korvix::test::allocate(size, KORVIX_CALLER));
}
__attribute__((noinline)) void* operator new[](std::size_t size)
{
	return korvix::test::orThrow(korvix::test::allocate(size, KORVIX_CALLER));
}
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
	return korvix::test::allocate(size, KORVIX_CALLER);
}
__attribute__((noinline)) void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
	return korvix::test::allocate(size, KORVIX_CALLER);
}
__attribute__((noinline)) void* operator new(std::size_t size, std::align_val_t alignment)
{
	return korvix::test::orThrow(korvix::test::allocateAligned(size, alignment, KORVIX_CALLER));
}
__attribute__((noinline)) void* operator new[](std::size_t size, std::align_val_t alignment)
{
	return korvix::test::orThrow(korvix::test::allocateAligned(size, alignment, KORVIX_CALLER));
}
__attribute__((noinline)) void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
	return korvix::test::allocateAligned(size, alignment, KORVIX_CALLER);
}
__attribute__((noinline)) void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
	return korvix::test::allocateAligned(size, alignment, KORVIX_CALLER);
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
