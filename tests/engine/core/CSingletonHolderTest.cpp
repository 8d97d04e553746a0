/*
 * Checks the life of singletons: the accessor makes the instance on first use, the constructor and
 * destructor report to the holder through attach and detach, and access after destruction throws
 * CDeadReferenceError, except for the logger, which is made anew. Each test body runs in a forked
 * child, so what it does to process-wide state ends with that child. The child reports by exit
 * code: 0 is success, and each other number tells which step failed.
 */
#include "engine/app/CApplication.h"
#include "engine/core/CLogger.h"
#include "engine/core/CSingletonHolder.h"
#include "tests/support/CFakePlatform.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvix {
namespace {

class CCounted : public CRefCounted
{
public:
	using Holder = CSingletonHolder<CCounted>;
	CCounted() { Holder::attach(this); }
	~CCounted() override { Holder::detach(this); }
};

// Runs a body in a child process; the child's exit code is the answer.
int inChild(int (*body)())
{
	// The child leaves by _exit, which skips the exit handlers and static destructors inherited
	// from the test runner.
	const pid_t child = fork();
	if (child == 0)
		_exit(body());
	int status = 0;
	waitpid(child, &status, 0);
	// A child killed by a signal has no exit code; 100 stands for that and fails the comparison
	// with 0.
	return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(CSingletonHolder, UseAfterDestructionRaisesDeadReference)
{
	const int result = inChild([] {
		CCounted* first = CCounted::Holder::get();
		if (CCounted::Holder::get() != first)
			return 1;
		CCounted::Holder::destroy();
		try {
			CCounted::Holder::get();
		} catch (const CDeadReferenceError& error) {
			return std::string(error.what()) == "Dead Reference Detected" ? 0 : 2;
		}
		return 3;
	});
	EXPECT_EQ(result, 0);
}

TEST(CSingletonHolder, AnInstanceMadeDirectlyIsTheOneTheAccessorAnswers)
{
	const int result = inChild([] {
		// Nothing has called the accessor yet, so it is the attach in the constructor that
		// registers this object.
		auto* direct = new CCounted();
		if (CCounted::Holder::get() != direct)
			return 1;
		// its last drop destroys it early: the accessor sees it destroyed
		direct->drop();
		try {
			CCounted::Holder::get();
		} catch (const CDeadReferenceError&) {
			return 0;
		}
		return 2;
	});
	EXPECT_EQ(result, 0);
}

TEST(CSingletonHolder, LoggerIsMadeAgainAfterItsDestruction)
{
	const int result = inChild([] {
		// The level tells the two loggers apart: a new one reads 0, while the old one would still
		// read 2. Comparing addresses would not do, since memory can be reused.
		getLogger()->setLevel(2);
		destroyLogger();
		CLogger* again = getLogger();
		return again && again->getLevel() == 0 ? 0 : 1;
	});
	EXPECT_EQ(result, 0);
}

TEST(CSingletonHolder, LateApplicationAccessRaisesDeadReference)
{
	const int result = inChild([] {
		auto windows = CSmartPointer<test::CFakeWindowSystem>::adopt(new test::CFakeWindowSystem());
		SApplicationParameters parameters;
		parameters.WindowSystem = windows.get();
		CApplication* application = createApplication(parameters);
		if (getApplication() != application)
			return 1;
		application->drop();
		try {
			getApplication();
		} catch (const CDeadReferenceError&) {
			return 0;
		}
		return 2;
	});
	EXPECT_EQ(result, 0);
}

} // namespace
} // namespace korvix
