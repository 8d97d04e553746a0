/*
 * Checks the rules of the property value kinds: reading and writing text, equality, interpolation,
 * cloning and assignment in place, together with the trimming and list helpers. The larger tests
 * are tables whose rows name a kind by its keyword; make() gets a value from the process-wide
 * factory and parsed() fills it from text, so the rows of a table share one path. Results are
 * mostly compared as text, which is why expected numbers carry six decimals. Fonts and containers
 * are built directly around objects instead, because make() passes no content manager and text
 * alone cannot load anything.
 */
#include "engine/properties/PropertyData.h"

#include "engine/core/TextConversion.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/CPropertyDataBool.h"
#include "engine/properties/CPropertyDataFactory.h"
#include "engine/properties/CPropertyDataFloat.h"
#include "engine/properties/CPropertyDataFont.h"
#include "engine/properties/CPropertyDataInt.h"
#include "engine/properties/CPropertyDataProperties.h"
#include "engine/properties/CPropertyDataStringWArray.h"

#include <gtest/gtest.h>

#include <cmath>


namespace korvix {
namespace {

// The factory's reference is adopted, not added to. An unknown keyword gives a null pointer, which
// parsed() would then use, so the tables may name registered kinds only.
CSmartPointer<IPropertyData> make(const wchar_t* keyword)
{
	return CSmartPointer<IPropertyData>::adopt(getPropertyDataFactory()->create(keyword, nullptr));
}

// The value starts at its kind's default, so a text that cannot be read shows up as that default:
// "zz" leaves a color at ffffffff.
CSmartPointer<IPropertyData> parsed(const wchar_t* keyword, const std::string& text)
{
	CSmartPointer<IPropertyData> value = make(keyword);
	value->fromString(text);
	return value;
}

class CStubContent : public CContent
{
public:
	explicit CStubContent(const std::string& name) : CContent(ContentId(nullptr, name)) {}
	ContentTypeCode getTypeCode() const override { return ECT_FONT; }
};

// Text goes in and Written must come out; they differ where reading drops something or writing
// puts it in the standard form.
struct STextCase
{
	const wchar_t* Keyword;
	std::string Text;
	std::string Written;
};

// Each text read into a new value of the kind, then written back, through
// both the narrow and the wide forms.
TEST(PropertyDataTest, TextFormsBothWays)
{
	// Each kind reads by its own rules. An int skips leading blanks and a plus, stops at the first
	// character that is no digit and is held to the 32-bit range. A bool is true for exactly
	// "true". A float accepts neither a leading blank nor a plus. After leading blanks a color
	// reads at most eight characters as hex, and a minus wraps around: -2 becomes fffffffe, and
	// -123456789 is cut to -1234567, which is fedcba99.
	const STextCase cases[] = {
	    {L"int", "12", "12"},
	    {L"int", " 12", "12"},
	    {L"int", "\t+12", "12"},
	    {L"int", "-7x", "-7"},
	    {L"int", "x7", "0"},
	    {L"int", "", "0"},
	    {L"int", "99999999999", "2147483647"},
	    {L"int", "-99999999999", "-2147483648"},
	    {L"bool", "true", "true"},
	    {L"bool", "false", "false"},
	    {L"bool", "True", "false"},
	    {L"bool", "TRUE", "false"},
	    {L"bool", "1", "false"},
	    {L"bool", " true", "false"},
	    {L"bool", "true ", "false"},
	    {L"float", "0.1", "0.100000"},
	    {L"float", "1.5", "1.500000"},
	    {L"float", "-2.5", "-2.500000"},
	    {L"float", "1e-7", "0.000000"},
	    {L"float", "1.5e2", "150.000000"},
	    {L"float", " 2.5", "0.000000"},
	    {L"float", "+2.5", "0.000000"},
	    {L"float", "abc", "0.000000"},
	    {L"color", "ff00ff00", "ff00ff00"},
	    {L"color", "  FF0000FF", "ff0000ff"},
	    {L"color", "1", "00000001"},
	    {L"color", "0x10", "00000010"},
	    {L"color", "123456789", "12345678"},
	    {L"color", "-2", "fffffffe"},
	    {L"color", "-123456789", "fedcba99"}, // the sign takes one of the eight places
	    {L"color", "0000000A", "0000000a"},
	    {L"color", "+ff", "000000ff"},
	    {L"color", "0X10", "00000010"},
	    {L"color", "0x", "00000000"},
	    {L"color", "", "ffffffff"},
	    {L"color", "zz", "ffffffff"},
	    {L"colorf", "1;0.5;0;1", "1.000000;0.500000;0.000000;1.000000"},
	    {L"colorf", "", "0.000000;0.000000;0.000000;0.000000"},
	    {L"vector2d", "1,2", "1.000000;2.000000"},
	    {L"vector2d", "1 -2", "1.000000;-2.000000"},
	    {L"vector3d", std::string("1\0 2", 4), "1.000000;0.000000;0.000000"}, // the text ends at its first zero
	    {L"vector3d", "1;2", "1.000000;2.000000;0.000000"},
	    {L"vector3d", "x=1 y=2 z=3", "1.000000;2.000000;3.000000"},
	    {L"vector3d", ".5;1;2", "5.000000;1.000000;2.000000"},
	    {L"vector3d", "+1;2;3;4", "1.000000;2.000000;3.000000"},
	    {L"rect", "1;2;3;4;5", "1.000000;2.000000;3.000000;4.000000"},
	    {L"string", " Main Title ", " Main Title "},
	    {L"string", "caf\xc3\xa9 \xf0\x9f\x8c\xb4", "caf\xc3\xa9 \xf0\x9f\x8c\xb4"},
	    {L"stringw", "caf\xc3\xa9 \xf0\x9f\x8c\xb4", "caf\xc3\xa9 \xf0\x9f\x8c\xb4"},
	    {L"stringwArray", "a;b", ""},
	    {L"properties", "a", ""},
	    // no content manager: nothing loads
	    {L"font", "a.fnt", ""},
	    {L"atlasTexture", "a.png", ""},
	    {L"sound", "a.ogg", ""},
	};
	// The vector, rect and colorf rows pass over characters that cannot start a number, so "x=1
	// y=2 z=3" gives 1, 2 and 3. A leading dot is passed over too, which turns ".5" into 5. Parts
	// that are not given stay 0 and numbers beyond the last part are ignored.
	for (const STextCase& c : cases) {
		SCOPED_TRACE(toUtf8(c.Keyword) + " <- \"" + c.Text + "\"");
		EXPECT_EQ(parsed(c.Keyword, c.Text)->toString(), c.Written);
		CSmartPointer<IPropertyData> wide = make(c.Keyword);
		// The wide form must give the same result as the narrow one, so the same row is read again
		// into a second new value.
		wide->fromStringW(fromUtf8(c.Text));
		EXPECT_EQ(wide->toStringW(), fromUtf8(c.Written));
	}
}

TEST(PropertyDataTest, WrittenFromPlainValues)
{
	// SColor takes alpha, red, green, blue, and the text keeps that order with two hex digits
	// each: 255, 0, 255, 0 becomes ff00ff00.
	EXPECT_EQ(makePropertyData(irr::video::SColor(255, 0, 255, 0))->toString(), "ff00ff00");
	EXPECT_EQ(makePropertyData(0.1f)->toString(), "0.100000");
	EXPECT_EQ(makePropertyData(-12)->toString(), "-12");
	EXPECT_EQ(makePropertyData(true)->toString(), "true");
	EXPECT_EQ(makePropertyData(irr::core::vector2df(1.f, 2.f))->toString(), "1.000000;2.000000");
	EXPECT_EQ(makePropertyData(irr::core::vector3df(1.f, 2.f, 3.f))->toString(), "1.000000;2.000000;3.000000");

	// 1e-7 is written as 0.000000, which reads back as 0
	CSmartPointer<IPropertyData> tiny = makePropertyData(1e-7f);
	tiny->fromString(tiny->toString());
	// The held number is checked here, because the text 0.000000 would look the same for 1e-7 and
	// for 0.
	EXPECT_EQ(dynamic_cast<CPropertyDataFloat*>(tiny.get())->getValue(), 0.f);

	// literals must not fall to the bool overload
	EXPECT_EQ(makePropertyData("Main")->getTypeId(), EPT_STRING);
	EXPECT_EQ(makePropertyData(L"Main")->getTypeId(), EPT_STRINGW);
	// The narrow text is UTF-8, so the single wide character U+00E9 comes out as two bytes.
	EXPECT_EQ(makePropertyData(std::wstring(L"\u00e9"))->toString(), "\xc3\xa9");
	CSmartPointer<IPropertyData> name = makePropertyData(NameId("Walk"));
	// A NameId has no kind of its own; it is stored as a plain string.
	EXPECT_EQ(name->getTypeId(), EPT_STRING);
	EXPECT_EQ(name->toString(), "Walk");
}

TEST(PropertyDataTest, FreeHelpersOnNullAndOnValues)
{
	// The helpers take raw pointers here and smart pointers below, so the cast spells out which
	// null is meant. Null gives empty text, an empty name or a null clone.
	EXPECT_EQ(propertyToString(static_cast<IPropertyData*>(nullptr)), "");
	EXPECT_EQ(propertyToStringW(static_cast<IPropertyData*>(nullptr)), L"");
	EXPECT_TRUE(propertyToNameId(static_cast<IPropertyData*>(nullptr)).isEmpty());
	EXPECT_FALSE(clonePropertyData(static_cast<IPropertyData*>(nullptr)));
	EXPECT_EQ(propertyToNameId(makePropertyData(12)), NameId("12"));

	CSmartPointer<IPropertyData> original = makePropertyData(5);
	CSmartPointer<IPropertyData> copy = clonePropertyData(original);
	ASSERT_TRUE(copy);
	EXPECT_NE(copy.get(), original.get());
	EXPECT_EQ(copy->getReferenceCount(), 1);
	// Changing the original afterwards proves that the clone holds its own number.
	original->fromString("6");
	EXPECT_EQ(copy->toString(), "5");
}

// Each side has its own keyword so that values of different kinds can be compared too.
struct SEqualsCase
{
	const wchar_t* KeywordA;
	std::string A;
	const wchar_t* KeywordB;
	std::string B;
	bool Equal;
};

TEST(PropertyDataTest, EqualsPerKind)
{
	// Different kinds are unequal even when their text is the same, as with int 1 and float 1. A
	// vector3d allows a tiny difference: 0.0000005 still counts as equal and 0.000002 does not. A
	// vector2d and a float have no such margin, so 1.0000005 already differs from 1. Strings
	// compare with case.
	const SEqualsCase cases[] = {
	    {L"int", "3", L"int", "3", true},
	    {L"int", "3", L"int", "4", false},
	    {L"int", "1", L"float", "1", false},
	    {L"bool", "true", L"bool", "true", true},
	    {L"float", "1", L"float", "1.000001", false},
	    {L"color", "ff00ff00", L"color", "FF00FF00", true},
	    {L"vector3d", "1;2;3", L"vector3d", "1.0000005;2;3", true},
	    {L"vector3d", "0;0;0", L"vector3d", "0;0;0.0000005", true},
	    {L"vector3d", "0;0;0", L"vector3d", "0;0;0.000002", false},
	    {L"vector2d", "1;2", L"vector2d", "1.0000005;2", false},
	    {L"vector2d", "1;2", L"vector2d", "1;2", true},
	    {L"rect", "1;2;3;4", L"rect", "1;2;3;5", false},
	    {L"colorf", "1;1;1;1", L"colorf", "1;1;1;1", true},
	    {L"string", "Walk", L"string", "walk", false},
	    {L"stringw", "Walk", L"stringw", "Walk", true},
	    {L"string", "Walk", L"stringw", "Walk", false},
	    {L"stringwArray", "", L"stringwArray", "", true},
	};
	for (const SEqualsCase& c : cases) {
		SCOPED_TRACE(toUtf8(c.KeywordA) + " " + c.A + " / " + toUtf8(c.KeywordB) + " " + c.B);
		EXPECT_EQ(parsed(c.KeywordA, c.A)->equals(parsed(c.KeywordB, c.B).get()), c.Equal);
	}
	EXPECT_FALSE(makePropertyData(1)->equals(nullptr));
}

TEST(PropertyDataTest, EqualsOfHeldObjectsIsIdentity)
{
	auto first = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	auto second = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	// Two separate values around one container are equal, while two empty containers are not, so
	// the contents are not compared.
	EXPECT_TRUE(makePropertyData(first.get())->equals(makePropertyData(first.get()).get()));
	EXPECT_FALSE(makePropertyData(first.get())->equals(makePropertyData(second.get()).get()));

	auto fontA = CSmartPointer<CStubContent>::adopt(new CStubContent("a.fnt"));
	// The same name on another object, to show that fonts are not compared by name.
	auto fontB = CSmartPointer<CStubContent>::adopt(new CStubContent("a.fnt"));
	auto a = CSmartPointer<CPropertyDataFont>::adopt(new CPropertyDataFont(fontA.get()));
	auto sameObject = CSmartPointer<CPropertyDataFont>::adopt(new CPropertyDataFont(fontA.get()));
	auto sameName = CSmartPointer<CPropertyDataFont>::adopt(new CPropertyDataFont(fontB.get()));
	EXPECT_TRUE(a->equals(sameObject.get()));
	EXPECT_FALSE(a->equals(sameName.get()));
	// without a content manager the name is written bare
	EXPECT_EQ(a->toString(), "a.fnt");
	// One reference for the test's own pointer and one for each of the two values holding fontA.
	// The clone below shares the font and adds the fourth.
	EXPECT_EQ(fontA->getReferenceCount(), 3);
	auto copy = CSmartPointer<IPropertyData>::adopt(a->clone());
	EXPECT_TRUE(a->equals(copy.get()));
	EXPECT_EQ(fontA->getReferenceCount(), 4);
}

// OutputBefore fills the output first, so that a call that leaves it alone can be told from one
// that writes. Applied is the flag interpolate() must return.
struct SInterpolationCase
{
	const wchar_t* Keyword;
	std::string From;
	std::string To;
	std::string OutputBefore;
	float T;
	std::string OutputAfter;
	bool Applied;
};

TEST(PropertyDataTest, InterpolationPerKind)
{
	// An int is cut toward zero: 0.55 * 10 = 5.5 gives 5, and toward -10 it gives -5. Outside 0..1
	// an int runs on past its ends until the 32-bit limits stop it, while a color stays at its
	// nearer end. Color channels are blended one by one and cut: half of ff, 80, 40, 20 is 7f, 40,
	// 20, 10. With a t that is not a number an int keeps the start value, but a color becomes
	// 00000000.
	const SInterpolationCase cases[] = {
	    {L"int", "0", "10", "99", 0.55f, "5", true},
	    {L"int", "0", "-10", "99", 0.55f, "-5", true},
	    {L"int", "-2147483648", "2147483647", "0", 1.f, "2147483647", true},
	    // a t far outside 0..1, or not a number, stays within the kind
	    {L"int", "0", "2147483647", "0", 2.f, "2147483647", true},
	    {L"int", "0", "2147483647", "0", -2.f, "-2147483648", true},
	    {L"int", "7", "10", "0", std::nanf(""), "7", true},
	    {L"color", "ff804020", "ffffffff", "", std::nanf(""), "00000000", true},
	    {L"float", "0", "1", "9", 0.25f, "0.250000", true},
	    {L"vector2d", "0;0", "2;4", "", 0.5f, "1.000000;2.000000", true},
	    {L"vector3d", "0;0;0", "2;4;-6", "", 0.5f, "1.000000;2.000000;-3.000000", true},
	    {L"rect", "0;0;10;10", "10;10;20;30", "", 0.5f, "5.000000;5.000000;15.000000;20.000000", true},
	    {L"colorf", "0;0;0;0", "1;1;1;1", "", 0.5f, "0.500000;0.500000;0.500000;0.500000", true},
	    {L"color", "00000000", "ff804020", "", 0.5f, "7f402010", true},
	    {L"color", "00000000", "ffffffff", "", 2.f, "ffffffff", true},
	    {L"color", "ffffffff", "00000000", "", -1.f, "ffffffff", true},
	    {L"bool", "false", "true", "false", 0.5f, "false", false},
	    {L"bool", "false", "true", "false", 0.9999999f, "false", false},
	    {L"bool", "false", "true", "false", 1.f, "true", true},
	    {L"bool", "false", "true", "true", 0.5f, "false", true},
	    {L"bool", "false", "true", "false", 1.5f, "false", false},
	    {L"string", "a", "b", "out", 0.99f, "out", false},
	    {L"string", "a", "b", "out", 1.f, "b", true},
	    {L"string", "a", "b", "out", 1.5f, "b", true},
	    {L"stringw", "a", "b", "out", 0.5f, "out", false},
	    {L"stringw", "a", "b", "out", 1.f, "b", true},
	    {L"string", "a", "b", "out", std::nanf(""), "out", false},
	    {L"stringw", "a", "b", "out", std::nanf(""), "out", false},
	};
	// The kinds that cannot blend switch in two ways. A bool writes its start value for any t but
	// exactly 1, so even 1.5 shows the start, and it reports true only when the output changed. A
	// string leaves the output alone until t is 1 or more, so "out" stays at 0.99 and is not
	// replaced by "a".
	for (const SInterpolationCase& c : cases) {
		SCOPED_TRACE(toUtf8(c.Keyword) + " " + c.From + " -> " + c.To + " at " + std::to_string(c.T));
		CSmartPointer<IPropertyData> from = parsed(c.Keyword, c.From);
		CSmartPointer<IPropertyData> output = parsed(c.Keyword, c.OutputBefore);
		EXPECT_EQ(from->interpolate(parsed(c.Keyword, c.To).get(), output.get(), c.T), c.Applied);
		EXPECT_EQ(output->toString(), c.OutputAfter);
		// The start value is used again for later steps, so a call must not write into it.
		EXPECT_EQ(from->toString(), parsed(c.Keyword, c.From)->toString()) << "the start value changed";
	}
}

TEST(PropertyDataTest, InterpolationOfOtherKindsChangesNothing)
{
	// a nested container is never blended
	auto nested = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	CSmartPointer<IPropertyData> from = makePropertyData(nested.get());
	CSmartPointer<IPropertyData> output = make(L"properties");
	// Even at t = 1, where other kinds switch to the target, a container is not handed over.
	EXPECT_FALSE(from->interpolate(makePropertyData(nested.get()).get(), output.get(), 1.f));
	EXPECT_EQ(dynamic_cast<CPropertyDataProperties*>(output.get())->getValue(), nullptr);

	// a target or output of another kind is refused, not misread
	CSmartPointer<IPropertyData> number = makePropertyData(1);
	CSmartPointer<IPropertyData> text = makePropertyData("x");
	// In turn a target of another kind, an output of another kind and no target at all; none of
	// them may be written to or read as a number.
	EXPECT_FALSE(number->interpolate(text.get(), number.get(), 0.5f));
	EXPECT_FALSE(number->interpolate(number.get(), text.get(), 0.5f));
	EXPECT_FALSE(number->interpolate(nullptr, number.get(), 0.5f));
	EXPECT_EQ(text->toString(), "x");

	std::vector<std::wstring> lines{L"one", L"two"};
	auto to = CSmartPointer<CPropertyDataStringWArray>::adopt(new CPropertyDataStringWArray(lines));
	auto out = CSmartPointer<CPropertyDataStringWArray>::adopt(new CPropertyDataStringWArray());
	CSmartPointer<IPropertyData> start = make(L"stringwArray");
	EXPECT_FALSE(start->interpolate(to.get(), out.get(), 0.5f));
	EXPECT_TRUE(out->getValue().empty());
	// Not a number is not at or past the end, so the list does not switch; only the last call with
	// t = 1 copies the lines.
	EXPECT_FALSE(start->interpolate(to.get(), out.get(), std::nanf("")));
	EXPECT_TRUE(out->getValue().empty());
	EXPECT_TRUE(start->interpolate(to.get(), out.get(), 1.f));
	EXPECT_EQ(out->getValue(), lines);
}

TEST(PropertyDataTest, FontAndSoundSwitchAtTheEnd)
{
	auto first = CSmartPointer<CStubContent>::adopt(new CStubContent("a.fnt"));
	auto second = CSmartPointer<CStubContent>::adopt(new CStubContent("b.fnt"));
	auto from = CSmartPointer<CPropertyDataFont>::adopt(new CPropertyDataFont(first.get()));
	auto to = CSmartPointer<CPropertyDataFont>::adopt(new CPropertyDataFont(second.get()));
	auto output = CSmartPointer<CPropertyDataFont>::adopt(new CPropertyDataFont());
	// Unlike a string, a font puts its start content into the output before the end. At 0.7 the
	// output already holds it, so the call reports no change.
	EXPECT_TRUE(from->interpolate(to.get(), output.get(), 0.5f));
	EXPECT_EQ(output->getContent(), first.get());
	EXPECT_FALSE(from->interpolate(to.get(), output.get(), 0.7f));
	EXPECT_TRUE(from->interpolate(to.get(), output.get(), 1.f));
	EXPECT_EQ(output->getContent(), second.get());
	// All three values are let go so that the counts below show whether switching kept a reference
	// too many.
	output = nullptr;
	from = nullptr;
	to = nullptr;
	EXPECT_EQ(first->getReferenceCount(), 1);
	EXPECT_EQ(second->getReferenceCount(), 1);
}

// A value taken in place is the one a clone of the source would hold.
TEST(PropertyDataTest, AssignTakesAValueOfTheSameKindInPlace)
{
	// When Taken is false the value must still hold Before, and the caller has to clone the source
	// instead.
	struct SAssignCase
	{
		const wchar_t* Keyword;
		std::string Before;
		const wchar_t* SourceKeyword;
		std::string Source;
		bool Taken;
	};
	// Only the same kind is taken, with no conversion: an int refuses a float and a vector3d
	// refuses a vector2d. Strings refuse even their own kind.
	const SAssignCase cases[] = {
		{L"int", "1", L"int", "-7", true},
		{L"float", "1", L"float", "0.25", true},
		{L"bool", "false", L"bool", "true", true},
		{L"color", "ffffffff", L"color", "80402010", true},
		{L"vector2d", "0;0", L"vector2d", "1;2", true},
		{L"vector3d", "0;0;0", L"vector3d", "1;2;3", true},
		{L"rect", "0;0;0;0", L"rect", "1;2;3;4", true},
		{L"colorf", "0;0;0;0", L"colorf", "1;0.5;0.25;1", true},
		{L"int", "1", L"float", "2", false},
		{L"vector3d", "1;1;1", L"vector2d", "2;2", false},
		{L"color", "ffffffff", L"colorf", "0;0;0;0", false},
		// kinds that hold more than a few numbers are cloned
		{L"string", "a", L"string", "b", false},
		{L"stringw", "a", L"stringw", "b", false},
	};
	for (const SAssignCase& c : cases) {
		SCOPED_TRACE(toUtf8(c.Keyword) + " " + c.Before + " <- " + toUtf8(c.SourceKeyword) + " " + c.Source);
		CSmartPointer<IPropertyData> value = parsed(c.Keyword, c.Before);
		CSmartPointer<IPropertyData> source = parsed(c.SourceKeyword, c.Source);
		// Remembered before the call, because it serves both as the expected result and as proof
		// that the source was not touched.
		const std::string sourceText = source->toString();
		EXPECT_EQ(value->assign(source.get()), c.Taken);
		EXPECT_EQ(value->toString(), c.Taken ? sourceText : parsed(c.Keyword, c.Before)->toString());
		EXPECT_EQ(source->toString(), sourceText) << "the source changed";
	}
	EXPECT_FALSE(makePropertyData(1)->assign(nullptr));
}

TEST(PropertyDataTest, AssignOfAHeldObjectTakesItsReference)
{
	auto first = CSmartPointer<CStubContent>::adopt(new CStubContent("a.fnt"));
	auto second = CSmartPointer<CStubContent>::adopt(new CStubContent("b.fnt"));
	auto value = CSmartPointer<CPropertyDataFont>::adopt(new CPropertyDataFont(first.get()));
	auto source = CSmartPointer<CPropertyDataFont>::adopt(new CPropertyDataFont(second.get()));
	EXPECT_TRUE(value->assign(source.get()));
	EXPECT_EQ(value->getContent(), second.get());
	// The old font is released, leaving the test's own reference. The new one is held by the test,
	// by source and now by value, which makes three.
	EXPECT_EQ(first->getReferenceCount(), 1);
	EXPECT_EQ(second->getReferenceCount(), 3);
	// a font is no sound, though both hold content
	auto sound = CSmartPointer<IPropertyData>::adopt(getPropertyDataFactory()->create(L"sound", nullptr));
	// Refused in both directions, and the refused call leaves the held font in place.
	EXPECT_FALSE(value->assign(sound.get()));
	EXPECT_EQ(value->getContent(), second.get());
	EXPECT_FALSE(sound->assign(value.get()));
}

TEST(PropertyDataTest, TrimAndSplitList)
{
	// Blanks inside the text stay; only the ends are trimmed.
	EXPECT_EQ(trimWhitespace(" \t a b \r\n"), "a b");
	EXPECT_EQ(trimWhitespace(" \t\r\n"), "");
	EXPECT_EQ(trimWhitespace(""), "");

	// Pieces are cut at semicolons, trimmed, and dropped when nothing is left: " A ; ;B;" falls
	// into " A ", " ", "B" and "", of which A and B remain. Order and repeated names are kept, and
	// a blank inside a name does not split it.
	const struct
	{
		std::string Text;
		std::vector<std::string> Names;
	} cases[] = {
	    {" A ; ;B;", {"A", "B"}},
	    {"", {}},
	    {";;", {}},
	    {"Walk", {"Walk"}},
	    {"\tRun\r\n;Jump Up", {"Run", "Jump Up"}},
	    {"a;a", {"a", "a"}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.Text);
		std::vector<NameId> expected;
		for (const std::string& name : c.Names)
			expected.emplace_back(name);
		EXPECT_EQ(splitList(c.Text), expected);
	}
}

} // namespace
} // namespace korvix
