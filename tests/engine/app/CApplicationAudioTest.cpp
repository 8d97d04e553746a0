/*
 * Checks which audio driver an application ends up with when OpenAL can open a device and when it
 * cannot. Both cases build an application on a fake window system and clock, then read the audio
 * driver's description and the captured log lines. The environment variable ALSOFT_DRIVERS chooses
 * OpenAL's backend, so it is set before the application is created.
 */
#include "engine/app/CApplication.h"
#include "engine/sound/IAudioDriver.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CFakePlatform.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace korvix {
namespace {

CSmartPointer<CApplication> makeApplication(test::CFakeWindowSystem* windows, test::CFakeClock* clock)
{
	SApplicationParameters parameters;
	parameters.DriverType = EDT_NULL_DRIVER;
	parameters.WindowSystem = windows;
	parameters.Clock = clock;
	return CSmartPointer<CApplication>::adopt(createApplication(parameters));
}

bool startsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

TEST(CApplicationAudio, OpensOpenAL)
{
	// The last argument 0 keeps a value that the environment already has; otherwise the null
	// backend is used, which needs no sound card.
	setenv("ALSOFT_DRIVERS", "null", 0);
	test::CScopedLogCapture log;
	auto windows = CSmartPointer<test::CFakeWindowSystem>::adopt(new test::CFakeWindowSystem());
	auto clock = CSmartPointer<test::CFakeClock>::adopt(new test::CFakeClock());
	auto application = makeApplication(windows.get(), clock.get());
	ASSERT_TRUE(application);
	ASSERT_TRUE(application->getAudioDriver());
	const std::string description = application->getAudioDriver()->getDescription();
	EXPECT_TRUE(startsWith(description, "OpenAL\n")) << description;
	EXPECT_TRUE(log.contains("Using audio: " + description, ELL_INFORMATION));
}

// Without a sound card OpenAL opens no device; OpenAL reads its backends once
// per process, so the case runs in a fresh one.
TEST(CApplicationAudioDeathTest, WithoutASoundCardTheNullDriverPlays)
{
	// This style runs the test binary again for the child instead of only forking, so OpenAL has
	// read no backends there yet.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	const char* previous = std::getenv("ALSOFT_DRIVERS");
	// Copied, because setenv may invalidate the string getenv returned; after that the pointer
	// only tells whether the variable was set.
	const std::string saved = previous ? previous : "";
	setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
	EXPECT_EXIT(
		{
			test::CScopedLogCapture log;
			auto windows = CSmartPointer<test::CFakeWindowSystem>::adopt(new test::CFakeWindowSystem());
			auto clock = CSmartPointer<test::CFakeClock>::adopt(new test::CFakeClock());
			auto application = makeApplication(windows.get(), clock.get());
			// expected on such a machine: warnings and one line on the fallback, no error
			int errors = 0;
			for (const auto& line : log.sink().Lines)
				errors += line.Level == ELL_ERROR;
			const bool fellBack = application && application->getAudioDriver() &&
				application->getAudioDriver()->getDescription() == "Null audio device" &&
				log.contains("Could not create OpenAL Audio Driver.", ELL_WARNING) &&
				log.contains("Failed to open the OpenAL audio device", ELL_WARNING) &&
				log.contains("Using audio: Null audio device", ELL_INFORMATION) && errors == 0;
			std::fprintf(stderr, fellBack ? "fell back\n" : "did not fall back\n");
			std::fflush(stderr);
			std::_Exit(fellBack ? 0 : 1);
		},
		::testing::ExitedWithCode(0), "fell back");
	// A variable that was unset is removed again rather than left empty.
	if (previous)
		setenv("ALSOFT_DRIVERS", saved.c_str(), 1);
	else
		unsetenv("ALSOFT_DRIVERS");
}

} // namespace
} // namespace korvix
