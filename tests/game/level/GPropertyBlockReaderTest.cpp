/*
 * Checks what the read methods of GPropertyBlockReader do when the key is missing, when its value
 * has another kind and when the kind fits. The reader writes into fields passed by reference, so
 * SFields starts them off with recognisable values that show whether a read changed them. A log
 * capture is opened before the reads, because warnings are part of the contract: a wrong kind must
 * warn, and the other two situations must stay silent.
 */
#include "game/level/GPropertyBlockReader.h"

#include "engine/properties/CPropertyContainer.h"
#include "tests/game/level/LevelDataFixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korvix;
using namespace quellbay;

namespace {

// The fields every reader of the block writes into, set to values no block gives.
struct SFields
{
	int32_t Int = 7;
	float Float = 7.5f;
	bool Bool = true;
	irr::core::vector2df Vector{7.f, 8.f};
	std::string Text = "kept";
	std::wstring TextW = L"kept";
	NameId Name = NameId("kept");
	std::vector<NameId> Names{NameId("kept")};
};

// Meant for a block without "Key": a single value could not suit all these kinds at once.
void readAll(const GPropertyBlockReader& reader, SFields& fields)
{
	reader.readInt("Key", fields.Int);
	reader.readFloat("Key", fields.Float);
	reader.readBool("Key", fields.Bool);
	reader.readVector2d("Key", fields.Vector);
	reader.readText("Key", fields.Text);
	reader.readTextW("Key", fields.TextW);
	reader.readName("Key", fields.Name);
	reader.readNameList("Key", fields.Names);
}

} // namespace

TEST(GPropertyBlockReaderTest, AMissingKeyKeepsEveryKindOfField)
{
	CPropertyContainer block;
	// Another key is present, so the block is not empty and the lookup has to miss by name.
	block.addInt("Other", 3);
	SFields fields;
	test::CScopedLogCapture log;
	readAll(GPropertyBlockReader(block, "Test"), fields);
	const SFields untouched;
	EXPECT_EQ(fields.Int, untouched.Int);
	EXPECT_EQ(fields.Float, untouched.Float);
	EXPECT_EQ(fields.Bool, untouched.Bool);
	EXPECT_EQ(fields.Vector, untouched.Vector);
	EXPECT_EQ(fields.Text, untouched.Text);
	EXPECT_EQ(fields.TextW, untouched.TextW);
	EXPECT_EQ(fields.Name, untouched.Name);
	EXPECT_EQ(fields.Names, untouched.Names);
	EXPECT_EQ(test::warningLines(log), "");
}

TEST(GPropertyBlockReaderTest, AValueOfAnotherKindGivesZeroAndAWarningNamingBothKinds)
{
	struct SCase
	{
		const char* Kind;
		std::function<void(CPropertyContainer&)> Fill;
		std::function<void(const GPropertyBlockReader&, SFields&)> Read;
		std::function<bool(const SFields&)> IsZero;
		// The whole warning text: the reader's label, the key, the kind found and the kind wanted.
		const char* Warning;
	};
	// Nothing is converted: the string "5" read as an int gives 0, and the int 5 read as a float
	// gives 0 too. The field is overwritten, unlike with a missing key. The text readers have no
	// row here.
	const SCase cases[] = {
		{"int", [](CPropertyContainer& b) { b.addString("Key", "5"); },
			[](const GPropertyBlockReader& r, SFields& f) { r.readInt("Key", f.Int); },
			[](const SFields& f) { return f.Int == 0; }, "Test: property 'Key' is string, not int; it reads as 0"},
		{"float", [](CPropertyContainer& b) { b.addInt("Key", 5); },
			[](const GPropertyBlockReader& r, SFields& f) { r.readFloat("Key", f.Float); },
			[](const SFields& f) { return f.Float == 0.f; }, "Test: property 'Key' is int, not float; it reads as 0"},
		{"bool", [](CPropertyContainer& b) { b.addFloat("Key", 1.f); },
			[](const GPropertyBlockReader& r, SFields& f) { r.readBool("Key", f.Bool); },
			[](const SFields& f) { return !f.Bool; }, "Test: property 'Key' is float, not bool; it reads as 0"},
		{"vector2d", [](CPropertyContainer& b) { b.addVector3d("Key", irr::core::vector3df(1.f, 2.f, 3.f)); },
			[](const GPropertyBlockReader& r, SFields& f) { r.readVector2d("Key", f.Vector); },
			[](const SFields& f) { return f.Vector == irr::core::vector2df(0.f, 0.f); },
			"Test: property 'Key' is vector3d, not vector2d; it reads as 0"},
	};
	for (const SCase& c : cases) {
		CPropertyContainer block;
		c.Fill(block);
		// The fields start away from zero, with Bool true, so a reader that wrote nothing would
		// fail IsZero.
		SFields fields;
		// Opened inside the loop so that a warning from an earlier row cannot satisfy this one.
		test::CScopedLogCapture log;
		c.Read(GPropertyBlockReader(block, "Test"), fields);
		EXPECT_TRUE(c.IsZero(fields)) << c.Kind;
		EXPECT_TRUE(log.contains(c.Warning, ELL_WARNING)) << c.Kind << "\n" << test::warningLines(log);
	}
}

TEST(GPropertyBlockReaderTest, AValueOfTheFieldsKindIsTakenWithoutAWarning)
{
	struct SCase
	{
		const char* Kind;
		std::function<void(CPropertyContainer&)> Fill;
		std::function<void(const GPropertyBlockReader&, SFields&)> Read;
		std::function<bool(const SFields&)> Check;
	};
	// Each value differs from the field's starting value, so an ignored read would show; that is
	// why the bool is false.
	const SCase cases[] = {
		{"int", [](CPropertyContainer& b) { b.addInt("Key", -4); },
			[](const GPropertyBlockReader& r, SFields& f) { r.readInt("Key", f.Int); },
			[](const SFields& f) { return f.Int == -4; }},
		{"float", [](CPropertyContainer& b) { b.addFloat("Key", 2.25f); },
			[](const GPropertyBlockReader& r, SFields& f) { r.readFloat("Key", f.Float); },
			[](const SFields& f) { return f.Float == 2.25f; }},
		{"bool", [](CPropertyContainer& b) { b.addBool("Key", false); },
			[](const GPropertyBlockReader& r, SFields& f) { r.readBool("Key", f.Bool); },
			[](const SFields& f) { return !f.Bool; }},
		{"vector2d", [](CPropertyContainer& b) { b.addVector2d("Key", irr::core::vector2df(3.f, -1.f)); },
			[](const GPropertyBlockReader& r, SFields& f) { r.readVector2d("Key", f.Vector); },
			[](const SFields& f) { return f.Vector == irr::core::vector2df(3.f, -1.f); }},
		// the text readers take a string
		{"string", [](CPropertyContainer& b) { b.addString("Key", "a; b;;c"); },
			[](const GPropertyBlockReader& r, SFields& f) {
				// The same string goes through four readers. Three take it whole, semicolons
				// included, even the name; the list splits it at the semicolons, trims the blanks
				// and drops the empty entry, giving a, b and c.
				r.readText("Key", f.Text);
				r.readTextW("Key", f.TextW);
				r.readName("Key", f.Name);
				r.readNameList("Key", f.Names);
			},
			[](const SFields& f) {
				return f.Text == "a; b;;c" && f.TextW == L"a; b;;c" && f.Name == NameId("a; b;;c") &&
					f.Names == std::vector<NameId>{NameId("a"), NameId("b"), NameId("c")};
			}},
	};
	for (const SCase& c : cases) {
		CPropertyContainer block;
		c.Fill(block);
		SFields fields;
		test::CScopedLogCapture log;
		c.Read(GPropertyBlockReader(block, "Test"), fields);
		EXPECT_TRUE(c.Check(fields)) << c.Kind;
		EXPECT_EQ(test::warningLines(log), "") << c.Kind;
	}
}
