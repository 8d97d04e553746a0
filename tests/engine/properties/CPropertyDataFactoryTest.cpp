/*
 * Checks that the factory turns a keyword into a value of the right kind with its default, and
 * that the first creator registered for a keyword stays. The table test uses the process-wide
 * factory from getPropertyDataFactory(), while the registration test builds its own, so its extra
 * keyword does not reach the shared one. Values come back with one reference, which the smart
 * pointers adopt.
 */
#include "engine/properties/CPropertyDataFactory.h"

#include "engine/content/CContentManager.h"
#include "engine/core/TextConversion.h"
#include "engine/properties/CPropertyDataContent.h"
#include "engine/properties/CPropertyDataInt.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

TEST(CPropertyDataFactoryTest, MakesEveryKindByKeyword)
{
	// an address that stands for a content manager; never used as one
	alignas(CContentManager) unsigned char managerPlace[sizeof(CContentManager)];
	// A non-null address lets the content kinds below prove that create() hands the manager on. No
	// object was built there, so nothing may be called through it.
	auto* owner = reinterpret_cast<CContentManager*>(managerPlace);

	const struct
	{
		const wchar_t* Keyword;
		const wchar_t* ClassName;
		int TypeId;
		std::string Default;
	} kinds[] = {
	    {L"bool", L"CPropertyDataBool", EPT_BOOL, "false"},
	    {L"int", L"CPropertyDataInt", EPT_INT, "0"},
	    {L"float", L"CPropertyDataFloat", EPT_FLOAT, "0.000000"},
	    {L"color", L"CPropertyDataColor", EPT_COLOR, "ffffffff"},
	    {L"colorf", L"CPropertyDataColorf", EPT_COLORF, "0.000000;0.000000;0.000000;0.000000"},
	    {L"vector2d", L"CPropertyDataVector2d", EPT_VECTOR2D, "0.000000;0.000000"},
	    {L"vector3d", L"CPropertyDataVector3d", EPT_VECTOR3D, "0.000000;0.000000;0.000000"},
	    {L"rect", L"CPropertyDataRect", EPT_RECT, "0.000000;0.000000;0.000000;0.000000"},
	    {L"string", L"CPropertyDataString", EPT_STRING, ""},
	    {L"stringw", L"CPropertyDataStringW", EPT_STRINGW, ""},
	    {L"stringwArray", L"CPropertyDataStringWArray", EPT_STRINGW_ARRAY, ""},
	    {L"font", L"CPropertyDataFont", EPT_FONT, ""},
	    {L"atlasTexture", L"CPropertyDataAtlasTexture", EPT_ATLAS_TEXTURE, ""},
	    {L"sound", L"CPropertyDataSound", EPT_SOUND, ""},
	    {L"properties", L"CPropertyDataProperties", EPT_PROPERTIES, ""},
	};
	for (const auto& kind : kinds) {
		SCOPED_TRACE(toUtf8(kind.Keyword));
		auto value = CSmartPointer<IPropertyData>::adopt(getPropertyDataFactory()->create(kind.Keyword, owner));
		ASSERT_TRUE(value);
		EXPECT_EQ(value->getReferenceCount(), 1);
		EXPECT_EQ(value->getKeyword(), kind.Keyword);
		EXPECT_EQ(value->getClassName(), kind.ClassName);
		EXPECT_EQ(value->getTypeId(), kind.TypeId);
		EXPECT_EQ(&value->getKeyword(), &value->getKeyword()) << "one shared string per kind";
		// A value answers yes to its own id and to EPT_NONE, which stands for any kind. The loop
		// relies on the ids being consecutive from EPT_NONE to EPT_SOUND.
		for (int id = EPT_NONE; id <= EPT_SOUND; ++id)
			EXPECT_EQ(value->isKindOf(id), id == EPT_NONE || id == kind.TypeId) << id;
		EXPECT_EQ(value->toString(), kind.Default);
		if (auto* content = dynamic_cast<CPropertyDataContent*>(value.get())) {
			EXPECT_EQ(content->getContentManager(), owner);
			EXPECT_EQ(content->getContent(), nullptr);
		}
	}
	// Keywords match exactly: case counts and blanks are not trimmed, so "int " is unknown and
	// gives null.
	for (const wchar_t* unknown : {L"Properties", L"Int", L"", L"none", L"int "})
		EXPECT_EQ(getPropertyDataFactory()->create(unknown, nullptr), nullptr) << toUtf8(unknown);
}

IPropertyData* createSeven(CContentManager*) { return new CPropertyDataInt(7); }

TEST(CPropertyDataFactoryTest, FirstCreatorOfAKeywordStays)
{
	CPropertyDataFactory factory;
	// A new factory already knows "int", so this registration changes nothing and the value made
	// below is 0, not 7.
	factory.registerCreator(L"int", &createSeven);
	factory.registerCreator(L"seven", &createSeven);
	auto kept = CSmartPointer<IPropertyData>::adopt(factory.create(L"int", nullptr));
	auto added = CSmartPointer<IPropertyData>::adopt(factory.create(L"seven", nullptr));
	EXPECT_EQ(kept->toString(), "0");
	EXPECT_EQ(added->toString(), "7");
	EXPECT_EQ(getPropertyDataFactory()->create(L"seven", nullptr), nullptr) << "a factory of its own is not the process's";
}

} // namespace
} // namespace korvix
