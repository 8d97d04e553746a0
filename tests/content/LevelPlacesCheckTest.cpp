/*
 * Checks that the building places in the built levels agree with the two common files they rest
 * on, the buildings configuration and the template collection. Both are loaded once; then each
 * level that is no mini game is opened and the template name of each of its building nodes is
 * looked up in both. A last loop goes from the configuration to the templates, which covers
 * buildings that no level uses.
 */
#include "tests/content/CContentCheckBed.h"

#include "engine/content/ContentTypeCode.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/app/GameTypeIds.h"
#include "game/field/GBuildingNode.h"
#include "game/level/GBuildingsConfiguration.h"

#include <gtest/gtest.h>

namespace korvix::test {
namespace {

bool endsWith(const std::string& text, const std::string& end)
{
	// The size test guards the unsigned subtraction, which would wrap for a text shorter than the
	// ending.
	return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The place's template name is what the level looks the configuration up by
// and what the place's look is copied from: each level's places name a
// building and a template, and every building has its template.
TEST(LevelPlacesCheck, EveryPlaceNamesABuildingAndItsTemplate)
{
	CContentCheckBed bed(BUILT_ASSETS_FOLDER, std::wstring());
	auto buildings = CSmartPointer<quellbay::GBuildingsConfiguration>::adopt(new quellbay::GBuildingsConfiguration());
	auto reader = CSmartPointer<io::IXMLReader>::adopt(
		bed.Application->getFileSystem()->createXMLReader("levels/common/BuildingsConfiguration.xml"));
	ASSERT_TRUE(reader && buildings->load(reader.get()));
	auto loaded = CSmartPointer<CContent>::adopt(
		bed.Content->getContent(ECT_SCENE_NODE, "levels/common/TemplateCollection.kscn", false));
	// The same object as loaded, which owns it and has to live until the last lookup at the end of
	// the test.
	auto* templates = dynamic_cast<TemplateCollectionNode*>(loaded.get());
	ASSERT_TRUE(templates);
	size_t places = 0;
	for (const std::string& name : bed.listFiles()) {
		if (name.rfind("levels/", 0) != 0 || !endsWith(name, "/Level.kscn"))
			continue;
		SCOPED_TRACE(name);
		auto level = CSmartPointer<CContent>::adopt(bed.Content->getContent(ECT_SCENE_NODE, name, false));
		auto* root = dynamic_cast<BaseNode*>(level.get());
		// A level that does not load fails the test here; it is not skipped.
		ASSERT_TRUE(root);
		// a mini game has no building places
		if (root->isKindOf(quellbay::EGT_MINI_GAME_SCENE))
			continue;
		BaseNode* group = root->findChild(NameId("Buildings"), 1);
		// The group itself is required in each level that gets this far, even if it holds no
		// building.
		ASSERT_TRUE(group);
		for (uint32_t i = 0; i < group->getChildCount(); ++i) {
			// Null for a child that is no building node; such children are neither checked nor
			// counted.
			quellbay::GBuildingNode* place = quellbay::asBuildingNode(group->getChild(i));
			if (!place)
				continue;
			++places;
			const NameId templateName = place->getTemplateName();
			EXPECT_TRUE(buildings->find(templateName)) << place->getName().toString() << ": no building "
													   << templateName.toString();
			EXPECT_TRUE(templates->getTemplate(templateName)) << place->getName().toString() << ": no template "
															   << templateName.toString();
		}
	}
	// Keeps the test from passing just because no place was found to check.
	EXPECT_GT(places, 0u);
	for (const auto& entry : buildings->getConfigurations())
		EXPECT_TRUE(templates->getTemplate(entry.first)) << "no template for " << entry.first.toString();
}

} // namespace
} // namespace korvix::test
