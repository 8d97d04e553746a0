/*
 * Feeds small XML documents to the reader of the logos configuration and checks the lists and
 * fields it fills. Each test hands the body of a document to one helper, which adds the XML
 * declaration, loads a fresh configuration and returns it, so nothing carries over from test to
 * test. The cases cover order and nesting, defaults, the strict skip flag, repeated elements, the
 * point where reading stops and the cap on both lists.
 */
#include "game/app/GLogosConfiguration.h"
#include "tests/game/level/LevelDataFixtures.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using korvix::test::CLevelXml;

korvix::CSmartPointer<GLogosConfiguration> readLogos(const std::string& body)
{
	// The XML lives only as long as this function, so the tests look at the configuration after
	// its source is gone.
	CLevelXml xml("<?xml version=\"1.0\"?>\n" + body);
	auto configuration = korvix::CSmartPointer<GLogosConfiguration>::adopt(new GLogosConfiguration());
	configuration->load(xml.reader());
	return configuration;
}

TEST(GLogosConfigurationTest, ReadsTheLogosInFileOrder)
{
	const auto configuration = readLogos(
		"<Logos><Logo Image=\"logos/A.png\" Time=\"2500\" Skippable=\"true\"/>"
		"<Other><Logo Image=\"logos/B.png\" Time=\"700\"/></Other>"
		"<MMLogo Image=\"menu/p.png\" Pos=\"12;-40.5\" URL=\"https://example.org/\"/>"
		"<MMAppStoreButton Mode=\"2\" URL=\"https://store.example/\"/></Logos>");
	// Asserted, not just expected: the indexing below would run past the end of a shorter list.
	ASSERT_EQ(configuration->Logos.size(), 2u);
	EXPECT_EQ(configuration->Logos[0].Image, "logos/A.png");
	EXPECT_EQ(configuration->Logos[0].Time, 2500);
	EXPECT_TRUE(configuration->Logos[0].Skippable);
	// wherever it stands
	EXPECT_EQ(configuration->Logos[1].Image, "logos/B.png");
	EXPECT_EQ(configuration->Logos[1].Time, 700);
	ASSERT_EQ(configuration->MenuLogos.size(), 1u);
	EXPECT_EQ(configuration->MenuLogos[0].Image, "menu/p.png");
	// The semicolon splits the text into X and Y, here 12 and -40.5.
	EXPECT_EQ(configuration->MenuLogos[0].Position, irr::core::vector2df(12, -40.5f));
	EXPECT_EQ(configuration->MenuLogos[0].Url, "https://example.org/");
	EXPECT_EQ(configuration->StoreButtonMode, 2);
	EXPECT_EQ(configuration->StoreButtonUrl, "https://store.example/");
}

TEST(GLogosConfigurationTest, MissingAttributesGiveTheDefaults)
{
	const auto configuration = readLogos("<Logos><Logo/><MMLogo Pos=\"7\"/></Logos>");
	ASSERT_EQ(configuration->Logos.size(), 1u);
	EXPECT_EQ(configuration->Logos[0].Image, "");
	// shown for a single tick of the logos scene
	EXPECT_EQ(configuration->Logos[0].Time, 0);
	EXPECT_FALSE(configuration->Logos[0].Skippable);
	ASSERT_EQ(configuration->MenuLogos.size(), 1u);
	// Without a semicolon the number is X alone, and Y stays 0.
	EXPECT_EQ(configuration->MenuLogos[0].Position, irr::core::vector2df(7, 0));
	EXPECT_EQ(configuration->StoreButtonMode, 0);
}

TEST(GLogosConfigurationTest, OnlyExactlyTrueIsSkippable)
{
	// The match heeds case and trims nothing, so even "true " with a trailing space is refused.
	for (const char* value : {"True", "TRUE", "1", "yes", "true "}) {
		SCOPED_TRACE(value);
		const auto configuration =
			readLogos(std::string("<Logos><Logo Image=\"a.png\" Skippable=\"") + value + "\"/></Logos>");
		ASSERT_EQ(configuration->Logos.size(), 1u);
		EXPECT_FALSE(configuration->Logos[0].Skippable);
	}
}

TEST(GLogosConfigurationTest, TheSecondStoreButtonWins)
{
	const auto configuration = readLogos(
		"<Logos><MMAppStoreButton Mode=\"1\" URL=\"https://a/\"/><MMAppStoreButton URL=\"https://b/\"/></Logos>");
	// The second button has no Mode, and the 1 of the first does not survive: a later element
	// replaces both values, not just those it names.
	EXPECT_EQ(configuration->StoreButtonMode, 0);
	EXPECT_EQ(configuration->StoreButtonUrl, "https://b/");
}

TEST(GLogosConfigurationTest, NothingAfterTheEndOfLogosIsRead)
{
	const auto configuration =
		readLogos("<Root><Logos><Logo Image=\"a.png\"/></Logos><Logo Image=\"b.png\"/><MMAppStoreButton Mode=\"2\"/></Root>");
	// The closing Logos tag ends the reading although Root is still open, so b.png and Mode 2 are
	// passed over.
	ASSERT_EQ(configuration->Logos.size(), 1u);
	EXPECT_EQ(configuration->Logos[0].Image, "a.png");
	EXPECT_EQ(configuration->StoreButtonMode, 0);
}

TEST(GLogosConfigurationTest, AListLongerThanAScreenIsCut)
{
	std::string body = "<Logos>";
	// Each pass adds an entry to both lists, so both go five past the limit.
	for (size_t i = 0; i < GLogosConfiguration::MaxEntries + 5; ++i)
		body += "<Logo Image=\"a.png\"/><MMLogo Image=\"m.png\"/>";
	// The capture must stand before the load, which is when the warning is logged.
	korvix::test::CScopedLogCapture log;
	const auto configuration = readLogos(body + "</Logos>");
	EXPECT_EQ(configuration->Logos.size(), GLogosConfiguration::MaxEntries);
	EXPECT_EQ(configuration->MenuLogos.size(), GLogosConfiguration::MaxEntries);
	EXPECT_TRUE(log.contains("Logos configuration: too many entries, the rest is left out", korvix::ELL_WARNING));
}

} // namespace
} // namespace quellbay
