/*
 * Checks how a profile is filled from a container of defaults and from the XML parameters of an
 * element. Each profile comes from makeProfile with a null manager, so these tests work purely in
 * memory. Merging and loading differ in one respect: a merge keeps what the profile already has,
 * while a load discards it first.
 */
#include "engine/app/CProfile.h"
#include "engine/core/TextConversion.h"
#include "engine/io/CMemoryFile.h"
#include "engine/io/IXMLReader.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

CSmartPointer<CProfile> makeProfile() { return CSmartPointer<CProfile>::adopt(new CProfile(nullptr)); }

TEST(CProfileTest, AddMissingFromSharesOnlyWhatIsMissing)
{
	auto defaults = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	defaults->addInt("Level", 1);
	defaults->addInt("Coins", 10);
	defaults->addInt("Coins", 20);
	defaults->addString("Name", "x");
	CSmartPointer<CProfile> profile = makeProfile();
	profile->setString("Level", "kept");

	// Level is already there and stays a string although the default is an int, so a match goes by
	// name and not by type. Coins and Name are appended in the order of the defaults, giving three
	// entries.
	profile->addMissingFrom(defaults.get());
	ASSERT_EQ(profile->getCount(), 3);
	EXPECT_EQ(profile->getNameAt(1), "Coins");
	EXPECT_EQ(profile->getNameAt(2), "Name");
	EXPECT_EQ(profile->getString("Level"), "kept");
	// the first of a repeated name is the one taken, and the value object is shared
	EXPECT_EQ(profile->getPropertyDataAt(1), defaults->getPropertyDataAt(1));
	// Merging a profile into itself, or merging null, changes nothing.
	profile->addMissingFrom(profile.get());
	profile->addMissingFrom(nullptr);
	EXPECT_EQ(profile->getCount(), 3);
}

TEST(CProfileTest, LoadReadsTheParametersOfTheElementItStandsOn)
{
	std::string text = "<Profile Name=\"A\">\n<Parameters>\n<int Name=\"Level\" Value=\"3\"/>\n</Parameters>\n"
	                   "<int Name=\"After\" Value=\"1\"/>\n</Profile>";
	auto file = CSmartPointer<io::CMemoryFile>::adopt(
	    new io::CMemoryFile(text.data(), static_cast<long>(text.size()), "profile.dat", false));
	auto reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(file.get()));
	// The first read puts the reader on Profile, the element load expects to stand on.
	ASSERT_TRUE(reader->read());
	CSmartPointer<CProfile> profile = makeProfile();
	profile->setInt("Old", 1);
	profile->load(reader.get());
	EXPECT_EQ(profile->indexOf("Old"), -1);
	EXPECT_EQ(profile->getInt("Level"), 3);
	EXPECT_EQ(profile->indexOf("After"), -1);
	// Loading stops on the closing Parameters tag, which is why After, a sibling behind it, is not
	// taken in.
	EXPECT_EQ(reader->getNodeType(), io::EXML_ELEMENT_END);
	EXPECT_EQ(reader->getNodeName(), L"Parameters");
	// without a manager nothing is saved
	EXPECT_FALSE(profile->save());
}

} // namespace
} // namespace korvix
