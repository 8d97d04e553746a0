#include "tests/engine/alloc/AllocationCounter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <link.h>
#include <new>

namespace korvix::test {

namespace {

// only the thread that counts writes the count
thread_local bool Counting = false;
SAllocationCount Count;
const std::vector<SExcludedCaller>* Exclusions = nullptr;

// Whether the code at the address lies in an excluded function. Runs with
// counting off: what dladdr and the demangler allocate is theirs.
bool isExcludedCaller(void* address)
{
	if (!Exclusions || Exclusions->empty())
		return false;
	Dl_info info{};
	void* entry = nullptr;
	if (dladdr1(address, &info, &entry, RTLD_DL_SYMENT) == 0 || !info.dli_sname || !entry)
		return false;
	const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
	// dladdr names the nearest symbol before the address: a function without a
	// symbol of its own must not pass for it
	const auto offset = static_cast<size_t>(static_cast<char*>(address) - static_cast<char*>(info.dli_saddr));
	if (offset >= symbol->st_size)
		return false;
	int status = 0;
	char* name = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
	const char* readable = status == 0 && name ? name : info.dli_sname;
	const bool excluded = std::any_of(Exclusions->begin(), Exclusions->end(), [readable](const SExcludedCaller& entry) {
		return std::strncmp(readable, entry.Caller, std::strlen(entry.Caller)) == 0;
	});
	std::free(name);
	return excluded;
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

CAllocationCounter::~CAllocationCounter()
{
	Counting = false;
	Exclusions = nullptr;
}

void CAllocationCounter::start(const std::vector<SExcludedCaller>& excluded)
{
	Count = SAllocationCount();
	Exclusions = &excluded;
	Counting = true;
}

const SAllocationCount& CAllocationCounter::stop()
{
	Counting = false;
	Exclusions = nullptr;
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
