/*
 * Runs isPlainPathComponent over a table of names, one generated test per row, expecting true
 * where the name cannot lead out of its folder.
 */
#include "game/level/GPathComponent.h"

#include <gtest/gtest.h>

using namespace quellbay;

namespace {

struct SNameCase
{
	const char* Name;
	bool Plain;
};

class GPathComponentTest : public testing::TestWithParam<SNameCase>
{
};

TEST_P(GPathComponentTest, OnlyANameThatStaysInItsFolderIsPlain)
{
	EXPECT_EQ(isPlainPathComponent(GetParam().Name), GetParam().Plain) << GetParam().Name;
}

// Two dots are refused anywhere in a name, so "a..b" fails although it contains no separator.
INSTANTIATE_TEST_SUITE_P(Names, GPathComponentTest,
	testing::Values(SNameCase{"level2", true}, SNameCase{"Camping.png", true}, SNameCase{"a.b-c_d", true},
		SNameCase{"", false}, SNameCase{"..", false}, SNameCase{"a..b", false}, SNameCase{"../level1", false},
		SNameCase{"/etc", false}, SNameCase{"levels/level1", false}, SNameCase{"..\\x", false},
		SNameCase{"x\\y", false}));

} // namespace
