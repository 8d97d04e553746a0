/*
 * Checks the tables that turn texts into numbers, and the NameId and ContentId types built on
 * them. Equal texts share a number and new ones count up from 1, while the empty text is always
 * -1. NameId and ContentId draw on two separate registries, so a number from one means nothing in
 * the other. The last test destroys both registries, and does so in a child process to keep them
 * for the other tests.
 */
#include "engine/core/CNameRegistry.h"

#include "engine/core/CSingletonHolder.h"
#include "engine/core/ContentId.h"
#include "engine/core/NameId.h"
#include "engine/core/StringHelpers.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvix {
namespace {

TEST(CNameRegistryTest, NumbersNewTextsFromOne)
{
	// A registry of its own, because the exact numbers below depend on nothing having been
	// interned before.
	CNameRegistry registry;
	EXPECT_EQ(registry.intern("Button"), 1);
	EXPECT_EQ(registry.intern("Button"), 1);
	EXPECT_EQ(registry.intern("button"), 2);
	EXPECT_EQ(registry.intern(""), -1);
	// the empty text took no number
	EXPECT_EQ(registry.intern("Knob"), 3);

	EXPECT_EQ(registry.lookup(1), "Button");
	EXPECT_EQ(registry.lookup(2), "button");
	EXPECT_EQ(registry.lookup(-1), "");
	// Three texts were numbered, so 4 is the first number not given out. Comparing addresses shows
	// that a miss returns the one shared empty string, not a copy.
	for (const int32_t never : {0, 4, -2, INT32_MAX})
		EXPECT_EQ(&registry.lookup(never), &emptyString()) << never;
}

TEST(CNameRegistryTest, NameIdsCompareByTextAndKeepIt)
{
	const NameId first("CNameRegistryTest.first");
	const NameId again(std::string("CNameRegistryTest.first"));
	const NameId other("CNameRegistryTest.First");
	EXPECT_EQ(first, again);
	EXPECT_NE(first, other);
	EXPECT_GT(first.getId(), 0);
	EXPECT_EQ(first.toString(), "CNameRegistryTest.first");
	EXPECT_EQ(other.toString(), "CNameRegistryTest.First");

	EXPECT_EQ(NameId().getId(), -1);
	EXPECT_EQ(NameId(""), NameId());
	EXPECT_EQ(NameId(static_cast<const char*>(nullptr)), NameId());
	EXPECT_TRUE(NameId().toString().empty());
	EXPECT_TRUE(NameId::fromId(0).toString().empty());
}

TEST(CNameRegistryTest, ContentIdNamesLiveInTheirOwnRegistry)
{
	ASSERT_NE(getNameRegistry(), getContentIdRegistry());
	// a text seen only by the NameId registry is new to the other one
	const NameId name("CNameRegistryTest.onlyNames");
	// The probe takes the newest number, so the next new text gets one more. This holds only while
	// both texts are new to this registry.
	const int32_t nextContent = getContentIdRegistry()->intern("CNameRegistryTest.content.probe") + 1;
	const ContentId content(nullptr, "CNameRegistryTest.onlyNames");
	EXPECT_EQ(content.getNameId(), nextContent);
	EXPECT_EQ(content.getName(), "CNameRegistryTest.onlyNames");
	// The names registry has this text under nextContent only if both numberings happen to meet
	// there, so the two sides must agree either way.
	EXPECT_EQ(getNameRegistry()->lookup(nextContent) == "CNameRegistryTest.onlyNames", name.getId() == nextContent);

	// A made-up address that is only stored and compared here, never followed.
	auto* owner = reinterpret_cast<CContentManager*>(0x10);
	const ContentId owned(owner, "CNameRegistryTest.onlyNames");
	EXPECT_EQ(owned.getOwner(), owner);
	EXPECT_EQ(owned.getNameId(), content.getNameId());
	EXPECT_NE(owned, content);
	EXPECT_EQ(ContentId().getNameId(), -1);
	EXPECT_EQ(ContentId().getOwner(), nullptr);
}

// The child ends with 0 only when both registries refuse use after destruction.
TEST(CNameRegistryTest, UseAfterDestructionIsADeadReference)
{
	// Uses both registries before the fork, so that the child starts with registries already in
	// use.
	NameId("CNameRegistryTest.beforeFork");
	ContentId(nullptr, "CNameRegistryTest.beforeFork");
	const pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0) {
		int failures = 0;
		destroyNameRegistry();
		try {
			NameId("after");
			++failures;
		} catch (const CDeadReferenceError&) {
		}
		// the other registry is still there
		if (ContentId(nullptr, "after").getName() != "after")
			++failures;
		destroyContentIdRegistry();
		try {
			getContentIdRegistry();
			++failures;
		} catch (const CDeadReferenceError& error) {
			if (std::string(error.what()) != "Dead Reference Detected")
				++failures;
		}
		// Leaves without running exit handlers or static destructors, which belong to the parent's
		// test run, and hands the failure count over as the exit status.
		_exit(failures);
	}
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	// A child ended by a signal has no exit status to read, so this has to hold first.
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace korvix
