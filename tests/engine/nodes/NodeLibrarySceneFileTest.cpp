/*
 * Loads a handwritten scene with a text, a sprite and a nine-piece panel, saves it, and loads the
 * saved file under the same checks. A property lost or changed in writing therefore fails in the
 * second pass only.
 */
#include "engine/nodes/AtlasTextureCollection.h"
#include "engine/nodes/NineGridSpriteNode.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/nodes/TextNode.h"
#include "tests/support/AtlasFixtures.h"
#include "tests/support/CSceneBed.h"
#include "tests/support/FontFixtures.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

// A scene file names its font and pictures relative to itself; saved and
// loaded again, the library's nodes come back with them.
TEST(NodeLibrarySceneFileTest, TextsSpritesAndNineGridsRoundTripThroughASceneFile)
{
	test::CSceneBed bed;
	// The font and the sheet must be in the folder before the scene is loaded, as the scene refers
	// to them by bare file names.
	ASSERT_FALSE(test::writeBoxFont(bed.Folder.path(), "box").empty());
	ASSERT_FALSE(test::writeUiAtlas(bed.Folder.path()).empty());
	bed.Folder.writeFile("menu.kscn",
		"<SceneNode Type=\"BaseNode\">\n"
		"<Properties><string Name=\"Name\" Value=\"Root\"/></Properties>\n"
		"<Children>\n"
		"<SceneNode Type=\"TextNode\"><Properties>\n"
		"  <string Name=\"Name\" Value=\"Title\"/><stringw Name=\"Text\" Value=\"AB W\"/>\n"
		"  <font Name=\"Font\" Value=\"box.kfnt\"/><float Name=\"FontSize\" Value=\"20\"/>\n"
		"</Properties></SceneNode>\n"
		"<SceneNode Type=\"SpriteNode\"><Properties>\n"
		"  <string Name=\"Name\" Value=\"Picture\"/><atlasTexture Name=\"AtlasTexture\" Value=\"sheet.png\"/>\n"
		"  <bool Name=\"FlipX\" Value=\"true\"/>\n"
		"</Properties></SceneNode>\n"
		"<SceneNode Type=\"NineGridSpriteNode\"><Properties>\n"
		"  <string Name=\"Name\" Value=\"Panel\"/><atlasTexture Name=\"AtlasTexture\" Value=\"sheet.png\"/>\n"
		"  <vector2d Name=\"TopLeftDelta\" Value=\"4;5\"/>\n"
		"</Properties></SceneNode>\n"
		"</Children>\n"
		"</SceneNode>\n");
	// The order matters: the first pass writes the file that the second one reads.
	for (const char* file : {"menu.kscn", "saved.kscn"}) {
		SCOPED_TRACE(file);
		auto root = CSmartPointer<BaseNode>::adopt(bed.Content->loadScene(bed.path(file), false));
		ASSERT_TRUE(root);
		auto* title = asTextNode(root->findChild(NameId("Title"), 1));
		ASSERT_TRUE(title);
		EXPECT_EQ(title->getText(), L"AB W");
		ASSERT_TRUE(title->getFont());
		EXPECT_FLOAT_EQ(title->getFontSize(), 20.f);
		// Four characters, the space included, give four quads.
		EXPECT_EQ(title->getQuads().size(), 4u);
		auto* picture = asSpriteNode(root->findChild(NameId("Picture"), 1));
		ASSERT_TRUE(picture);
		ASSERT_TRUE(picture->getAtlasTexture());
		EXPECT_EQ(picture->getAtlasTexture()->getPictureSize(), irr::core::vector2df(128.f, 64.f));
		EXPECT_TRUE(picture->getFlipX());
		auto* panel = nodeCast<NineGridSpriteNode>(root->findChild(NameId("Panel"), 1));
		ASSERT_TRUE(panel);
		// Both nodes name the same sheet and must end up with the very same picture object, not
		// two equal ones.
		EXPECT_EQ(panel->getAtlasTexture(), picture->getAtlasTexture());
		EXPECT_EQ(panel->getTopLeftDelta(), irr::core::vector2df(4.f, 5.f));
		if (std::string(file) == "menu.kscn") {
			// Saved only after the checks above, so the second file comes from a scene known to
			// hold the expected values. It goes into the same folder, where the relative names
			// still fit.
			ASSERT_TRUE(bed.Content->saveContent(ECT_SCENE_NODE, root.get(), bed.path("saved.kscn")));
		}
		bed.Content->releaseUnusedContent();
	}
}

} // namespace
} // namespace korvix
