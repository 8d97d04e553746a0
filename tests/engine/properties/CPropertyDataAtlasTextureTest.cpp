/*
 * Checks how an atlas texture value plays the numbered frames between two texture names, and how
 * such names are split and rebuilt. The fixture's animate() makes a start value that records its
 * loads and a plain target. prepareInterpolation() on the start value fetches the frames between
 * the two names ahead of time, and shownAt() interpolates into Output and reads back the name held
 * there. The request list then tells whether a frame came from the prepared ones or was loaded on
 * demand. Output lives through the whole test, so what one step showed is the starting point of
 * the next.
 */
#include "engine/properties/CPropertyDataAtlasTexture.h"

#include "engine/properties/AtlasFrameName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace korvix {
namespace {

class CStubTexture : public CContent
{
public:
	explicit CStubTexture(const std::string& name) : CContent(ContentId(nullptr, name)) {}
	ContentTypeCode getTypeCode() const override { return ECT_ATLAS_TEXTURE; }
};

// Stands in for the content manager: records every frame asked for and
// answers a new texture of that name, or null for the names it is told fail.
class CRecordingAtlasValue : public CPropertyDataAtlasTexture
{
public:
	explicit CRecordingAtlasValue(CContent* texture) : CPropertyDataAtlasTexture(texture) {}

	// Mutable because loadContent() is const and still has to record its calls.
	mutable std::vector<std::string> Requests;
	std::set<std::string> Missing;

protected:
	CContent* loadContent(const std::string& path, bool useFolder) const override
	{
		EXPECT_FALSE(useFolder) << "frames are named with the folder already in them";
		Requests.push_back(path);
		// A name asked for twice gives two different objects, so comparing pointers tells a shared
		// frame from one loaded again.
		return Missing.count(path) ? nullptr : new CStubTexture(path);
	}
};

class CPropertyDataAtlasTextureFixture : public ::testing::Test
{
protected:
	// Replaces both textures and both values, so the request list and the missing names start
	// empty again. Output is left as it was and may still hold a frame of the run before.
	void animate(const std::string& fromName, const std::string& toName)
	{
		FromTexture = CSmartPointer<CContent>::adopt(new CStubTexture(fromName));
		ToTexture = CSmartPointer<CContent>::adopt(new CStubTexture(toName));
		From = CSmartPointer<CRecordingAtlasValue>::adopt(new CRecordingAtlasValue(FromTexture.get()));
		To = CSmartPointer<CPropertyDataAtlasTexture>::adopt(new CPropertyDataAtlasTexture(ToTexture.get()));
	}

	// The name shown at t, or "-" for nothing.
	std::string shownAt(float t)
	{
		// The returned flag is dropped here; the test that cares about it calls interpolate()
		// itself.
		From->interpolate(To.get(), Output.get(), t);
		return Output->getContent() ? Output->getContent()->getContentId().getName() : "-";
	}

	CSmartPointer<CContent> FromTexture;
	CSmartPointer<CContent> ToTexture;
	CSmartPointer<CRecordingAtlasValue> From;
	CSmartPointer<CPropertyDataAtlasTexture> To;
	CSmartPointer<CPropertyDataAtlasTexture> Output =
	    CSmartPointer<CPropertyDataAtlasTexture>::adopt(new CPropertyDataAtlasTexture());
};

TEST(AtlasFrameNameTest, SplitsAndBuildsNames)
{
	// The number is the run of digits right before the last dot: "a.b1.png" gives "a.b", 1 and
	// ".png". In "btn.0012" the digits follow the dot and belong to the suffix, so the frame is
	// -1. Without a dot the prefix and suffix stay empty too, and a number too large for 32 bits
	// stops at 2147483647.
	const struct
	{
		std::string Name;
		std::string Prefix;
		int32_t Frame;
		std::string Suffix;
	} cases[] = {
	    {"anim/walk0003.png", "anim/walk", 3, ".png"},
	    {"run12345.png", "run", 12345, ".png"},
	    {"7.png", "", 7, ".png"},
	    {"a.b1.png", "a.b", 1, ".png"},
	    {"a.png", "a", -1, ".png"},
	    {"panel.png", "panel", -1, ".png"},
	    {"btn_0012.png", "btn_", 12, ".png"},
	    {"btn.0012", "btn", -1, ".0012"},
	    {"run0001", "", -1, ""},
	    {".0001", ".", -1, ""},
	    {"run99999999999.png", "run", 2147483647, ".png"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.Name);
		const SAtlasFrameName frame = splitAtlasFrameName(c.Name);
		EXPECT_EQ(frame.Frame, c.Frame);
		EXPECT_EQ(frame.Prefix, c.Prefix);
		EXPECT_EQ(frame.Suffix, c.Suffix);
	}
	EXPECT_EQ(makeAtlasFrameName("run", 3, ".png"), "run0003.png");
	EXPECT_EQ(makeAtlasFrameName("run", 123, ".png"), "run0123.png");
	EXPECT_EQ(makeAtlasFrameName("run", 1234, ".png"), "run1234.png");
	// A longer number keeps its first four digits, so building is not the reverse of splitting:
	// "run12345.png" splits into 12345 but comes back as "run1234.png".
	EXPECT_EQ(makeAtlasFrameName("run", 12345, ".png"), "run1234.png");
	EXPECT_EQ(makeAtlasFrameName("", 0, ".png"), "0000.png");
}

TEST_F(CPropertyDataAtlasTextureFixture, PreparedFramesPlayInOrder)
{
	animate("run0001.png", "run0005.png");
	From->prepareInterpolation(To.get());
	// Both end frames are asked for as well, though the two values already hold textures of those
	// names.
	EXPECT_EQ(From->Requests,
	          (std::vector<std::string>{"run0001.png", "run0002.png", "run0003.png", "run0004.png", "run0005.png"}));
	From->Requests.clear();

	// before the start, or at no time at all, the first frame shows
	EXPECT_EQ(shownAt(-0.5f), "run0001.png");
	EXPECT_EQ(shownAt(std::nanf("")), "run0001.png");
	// Five frames make four steps: 0.5 * 4 = 2 picks index 2, which is run0003. Below, 0.6 * 4 =
	// 2.4 still falls on index 2, and 0.75 * 4 = 3 moves on to run0004.
	EXPECT_EQ(shownAt(0.5f), "run0003.png");
	EXPECT_EQ(Output->getContent(), From->getFrames()[2].get());
	EXPECT_FALSE(From->interpolate(To.get(), Output.get(), 0.6f)) << "same frame again";
	EXPECT_EQ(shownAt(0.75f), "run0004.png");
	EXPECT_EQ(shownAt(1.f), "run0005.png");
	// At the end the target's own texture is shown, not the prepared frame of the same name.
	EXPECT_EQ(Output->getContent(), ToTexture.get());
	EXPECT_TRUE(From->Requests.empty()) << "everything came from the prepared frames";
}

TEST_F(CPropertyDataAtlasTextureFixture, BackwardAndUnnumberedAnimations)
{
	animate("run0005.png", "run0001.png");
	From->prepareInterpolation(To.get());
	EXPECT_EQ(From->Requests.front(), "run0005.png");
	EXPECT_EQ(From->Requests.back(), "run0001.png");
	EXPECT_EQ(shownAt(0.5f), "run0003.png");

	// Pairs with no frame range between them: no numbers, no dot, or a number on one side only.
	// They keep the start texture until t reaches 1 and then switch.
	for (const auto& names : {std::make_pair("a.png", "b.png"), std::make_pair("run0001", "run0005"),
			 std::make_pair("run0001.png", "b.png"), std::make_pair("a.png", "run0005.png")}) {
		SCOPED_TRACE(names.first);
		animate(names.first, names.second);
		From->prepareInterpolation(To.get());
		EXPECT_TRUE(From->getFrames().empty());
		EXPECT_EQ(shownAt(0.5f), names.first);
		EXPECT_EQ(shownAt(0.99f), names.first);
		EXPECT_EQ(shownAt(1.f), names.second);
		EXPECT_TRUE(From->Requests.empty());
	}
}

TEST_F(CPropertyDataAtlasTextureFixture, MissingFramesLoadWhenShown)
{
	// without preparation
	animate("run0001.png", "run0005.png");
	// Only the frame for this t is loaded, not the whole range.
	EXPECT_EQ(shownAt(0.5f), "run0003.png");
	EXPECT_EQ(From->Requests, std::vector<std::string>{"run0003.png"});

	// a frame that failed to load beforehand is asked for again, and shows nothing when it still fails
	animate("run0001.png", "run0005.png");
	From->Missing = {"run0002.png"};
	From->prepareInterpolation(To.get());
	// A failed frame keeps an empty slot, so the index still matches the step: index 1 is run0002
	// whether it loaded or not.
	ASSERT_EQ(From->getFrames().size(), 5u);
	EXPECT_FALSE(From->getFrames()[1]);
	From->Requests.clear();
	// Output still held run0003 from the first half, so "-" shows that a frame that fails to load
	// clears it.
	EXPECT_EQ(shownAt(0.25f), "-");
	EXPECT_EQ(From->Requests, std::vector<std::string>{"run0002.png"});
}

TEST_F(CPropertyDataAtlasTextureFixture, LongFrameNumbersKeepFourDigits)
{
	animate("run12345.png", "run12347.png");
	From->prepareInterpolation(To.get());
	// Frames 12345 to 12347 are three steps, but their names are all cut to the same four digits.
	EXPECT_EQ(From->Requests, (std::vector<std::string>{"run1234.png", "run1234.png", "run1234.png"}));

	// a range no four-digit name can cover is prepared only as far as names go
	animate("run0000000001.png", "run2000000000.png");
	From->prepareInterpolation(To.get());
	EXPECT_EQ(From->getFrames().size(), static_cast<size_t>(CPropertyDataAtlasTexture::MaxPreparedFrames));
	From->Requests.clear();
	// Halfway from 1 to 2000000000 is about 1000000000, whose name keeps "1000". That step lies
	// beyond the prepared frames, so it costs one load.
	EXPECT_EQ(shownAt(0.5f), "run1000.png");
	EXPECT_EQ(From->Requests.size(), 1u);
}

TEST_F(CPropertyDataAtlasTextureFixture, CloneSharesTextureAndFrames)
{
	animate("run0001.png", "run0003.png");
	From->prepareInterpolation(To.get());
	const int frameCount = From->getFrames()[1]->getReferenceCount();
	auto copy = CSmartPointer<IPropertyData>::adopt(From->clone());
	auto* atlas = dynamic_cast<CPropertyDataAtlasTexture*>(copy.get());
	ASSERT_NE(atlas, nullptr);
	EXPECT_EQ(atlas->getContent(), FromTexture.get());
	ASSERT_EQ(atlas->getFrames().size(), 3u);
	EXPECT_EQ(atlas->getFrames()[1].get(), From->getFrames()[1].get());
	EXPECT_EQ(From->getFrames()[1]->getReferenceCount(), frameCount + 1);
	EXPECT_TRUE(atlas->equals(From.get()));

	// preparing again lets the old frames go
	CContent* oldFrame = From->getFrames()[1].get();
	// A null target empties the prepared list. The raw pointer stays usable because the clone
	// still holds the frame, and the count returns to what it was before cloning.
	From->prepareInterpolation(nullptr);
	EXPECT_TRUE(From->getFrames().empty());
	EXPECT_EQ(oldFrame->getReferenceCount(), frameCount);
}

TEST_F(CPropertyDataAtlasTextureFixture, AssignSharesTextureAndFramesAsACloneDoes)
{
	animate("run0001.png", "run0003.png");
	From->prepareInterpolation(To.get());
	auto value = CSmartPointer<CPropertyDataAtlasTexture>::adopt(new CPropertyDataAtlasTexture());
	EXPECT_TRUE(value->assign(From.get()));
	EXPECT_EQ(value->getContent(), FromTexture.get());
	ASSERT_EQ(value->getFrames().size(), 3u);
	EXPECT_EQ(value->getFrames()[1].get(), From->getFrames()[1].get());
	EXPECT_TRUE(value->equals(From.get()));
	// and lets go of what it held
	EXPECT_TRUE(value->assign(To.get()));
	// The target was never prepared, so taking its value also replaces the three frames with none.
	EXPECT_EQ(value->getContent(), To->getContent());
	EXPECT_TRUE(value->getFrames().empty());
}

TEST(CPropertyDataAtlasTextureTest, TextIsTheTextureName)
{
	auto texture = CSmartPointer<CContent>::adopt(new CStubTexture("ui/button.png"));
	auto value = CSmartPointer<CPropertyDataAtlasTexture>::adopt(new CPropertyDataAtlasTexture(texture.get()));
	EXPECT_EQ(value->toString(), "ui/button.png");
	EXPECT_EQ(value->toStringW(), L"ui/button.png");
	value->setContent(nullptr);
	EXPECT_EQ(value->toString(), "");
	// Only the test's own reference is left, so clearing the value gave back the one it had taken.
	EXPECT_EQ(texture->getReferenceCount(), 1);
}

} // namespace
} // namespace korvix
