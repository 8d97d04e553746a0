/*
 * Checks how a button keeps its caption and picture while templates come and go, and how a back
 * button closes scenes. The button owns both settings and passes them to the matching children of
 * whichever template is applied, so the tests change templates and compare the button with its
 * children. Saving, loading, cloning and named properties are followed to the same two settings.
 * For back buttons a stack of two scenes is built, and clicks are carried out by updating the
 * scene manager, since closing a scene takes more than one step.
 */
#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/BackButtonNode.h"
#include "engine/nodes/ButtonNode.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/CPropertyDataAtlasTexture.h"
#include "tests/support/CNodeEventRecorder.h"
#include "tests/support/CTemplatedScene.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace korvix;


namespace {

// The picture has an id but no texture behind it. That is enough here, because the tests compare
// pointers and never draw.
CSmartPointer<AtlasTexture> makePicture(const char* name)
{
	return CSmartPointer<AtlasTexture>::adopt(
		new AtlasTexture(ContentId(nullptr, name), nullptr, irr::core::rectf(0.f, 0.f, 1.f, 1.f), {}, {}));
}

// Templates for buttons: the children directly under the root, the same one
// level deeper, and children of the wrong kinds.
struct SButtonScene
{
	SButtonScene()
	{
		BaseNode* direct = Scene.addTemplate("Direct");
		Scene.addPart<TextNode>(direct, "Text", {}, {80.f, 20.f, 0.f});
		Scene.addPart<SpriteNode>(direct, "Image", {}, {20.f, 20.f, 0.f});
		Scene.addPart(direct, "Picture", {}, {80.f, 20.f, 0.f});
		BaseNode* nested = Scene.addTemplate("Nested");
		BaseNode* group = Scene.addPart<BaseNode>(nested, "Group", {}, {80.f, 20.f, 0.f});
		Scene.addPart<TextNode>(group, "Text", {}, {80.f, 20.f, 0.f});
		Scene.addPart<SpriteNode>(group, "Image", {}, {20.f, 20.f, 0.f});
		BaseNode* wrong = Scene.addTemplate("WrongKinds");
		Scene.addPart<SpriteNode>(wrong, "Text", {}, {80.f, 20.f, 0.f});
		Scene.addPart<TextNode>(wrong, "Image", {}, {20.f, 20.f, 0.f});
	}

	test::CTemplatedScene Scene;
};

// The caption and the picture live in the button; each template application
// binds "Text" and "Image" among the root's direct children (of their kinds)
// and hands them over, also what was set before any template.
TEST(ButtonNodeTest, TextAndImageReachTheDirectChildrenOfEachTemplate)
{
	SButtonScene scene;
	auto picture = makePicture("ok");
	auto* button = scene.Scene.Scene->addNewChild<ButtonNode>();
	button->setText(L"OK");
	button->setImage(picture.get());
	// No template has been applied yet, so there is no child to hold the text, and the button has
	// to remember it by itself.
	EXPECT_EQ(button->getTextChild(), nullptr);
	button->setTemplateName("Direct");
	scene.Scene.show();
	struct SCase
	{
		const char* Template;
		bool Bound;
	};
	// Direct comes again at the end to show that the children are bound anew after two templates
	// that bind nothing.
	for (const SCase& c : {SCase{"Direct", true}, SCase{"Nested", false}, SCase{"WrongKinds", false},
			 SCase{"Direct", true}}) {
		SCOPED_TRACE(c.Template);
		button->setTemplateName(c.Template);
		EXPECT_EQ(button->getText(), L"OK");
		EXPECT_EQ(button->getImage(), picture.get());
		// Both directions count: a template that does not fit must also clear the pointers to the
		// previous template's children, which would otherwise dangle.
		ASSERT_EQ(button->getTextChild() != nullptr, c.Bound);
		ASSERT_EQ(button->getImageChild() != nullptr, c.Bound);
		if (c.Bound) {
			EXPECT_EQ(button->getTextChild()->getParent(), button->getTemplateRoot());
			EXPECT_EQ(button->getTextChild()->getText(), L"OK");
			EXPECT_EQ(button->getImageChild()->getAtlasTexture(), picture.get());
		}
	}
	button->setText(L"Cancel");
	EXPECT_EQ(button->getTextChild()->getText(), L"Cancel");
}

// The same picture again is not taken twice, but the child is told again.
TEST(ButtonNodeTest, TheSameImageTwiceTellsTheChildAgain)
{
	SButtonScene scene;
	auto picture = makePicture("ok");
	auto other = makePicture("other");
	auto* button = scene.Scene.Scene->addNewChild<ButtonNode>();
	button->setTemplateName("Direct");
	scene.Scene.show();
	button->setImage(picture.get());
	// The count is taken after the first setImage, so it already includes whatever the button and
	// its child hold. Setting the same picture again has to bring it back to exactly this number.
	const int held = picture->getReferenceCount();
	// The child is changed behind the button's back. The button still has the old picture, so a
	// setImage that returned early on an equal pointer would leave the child showing the other
	// one.
	button->getImageChild()->setAtlasTexture(other.get());
	button->setImage(picture.get());
	EXPECT_EQ(picture->getReferenceCount(), held);
	EXPECT_EQ(button->getImageChild()->getAtlasTexture(), picture.get());
	button->setImage(nullptr);
	EXPECT_EQ(button->getImage(), nullptr);
	EXPECT_EQ(button->getImageChild()->getAtlasTexture(), nullptr);
}

TEST(ButtonNodeTest, FilesAndCopiesKeepCaptionPictureAndFocusOnHover)
{
	auto picture = makePicture("ok");
	auto button = CSmartPointer<ButtonNode>::adopt(new ButtonNode(ContentId()));
	auto plain = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	button->saveProperties(*plain);
	EXPECT_LT(plain->indexOf("Text"), 0);
	EXPECT_LT(plain->indexOf("Image"), 0);
	// Unlike the caption and the picture, IsFocusOnHover is written even when it has its default
	// value.
	EXPECT_TRUE(plain->getBool("IsFocusOnHover"));

	button->setText(L"Stra\u00dfe");
	button->setImage(picture.get());
	auto saved = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	button->saveProperties(*saved);
	auto loaded = CSmartPointer<ButtonNode>::adopt(new ButtonNode(ContentId()));
	// The flag is set to the opposite of the saved one, so that a true further down can only come
	// from the file.
	loaded->setFocusOnHover(false);
	loaded->loadProperties(*saved);
	auto copy = CSmartPointer<BaseNode>::adopt(button->clone(nullptr, nullptr));
	for (ButtonNode* node : {loaded.get(), nodeCast<ButtonNode>(copy.get())}) {
		ASSERT_NE(node, nullptr);
		EXPECT_EQ(node->getText(), L"Stra\u00dfe");
		EXPECT_EQ(node->getImage(), picture.get());
	}
	auto again = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	loaded->saveProperties(*again);
	EXPECT_TRUE(again->getBool("IsFocusOnHover"));

	// an "Image" that is no picture clears it; a missing one leaves it
	auto odd = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	odd->addString("Image", "ok");
	loaded->loadProperties(*odd);
	EXPECT_EQ(loaded->getImage(), nullptr);
	auto none = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	// This container is empty, and the picture set earlier must survive the load.
	button->loadProperties(*none);
	EXPECT_EQ(button->getImage(), picture.get());
}

TEST(ButtonNodeTest, TableRowsReachTheSetters)
{
	auto picture = makePicture("ok");
	auto button = CSmartPointer<ButtonNode>::adopt(new ButtonNode(ContentId()));
	button->setPropertyByName("Text", makePropertyData(std::string("Go")).get());
	EXPECT_EQ(button->getText(), L"Go");
	button->setPropertyByName("Image", makePropertyData(picture.get()).get());
	EXPECT_EQ(button->getImage(), picture.get());
	const PropertyTable& table = button->getPropertyTable();
	const int row = findPropertyRow(table, "Image");
	ASSERT_GE(row, 0);
	// The getter wraps the picture in a property value of its own. The type is checked as well as
	// the pointer, because readers of the table cast to that type.
	auto value = table[row].Getter(*button);
	auto* typed = dynamic_cast<CPropertyDataAtlasTexture*>(value.get());
	ASSERT_NE(typed, nullptr);
	EXPECT_EQ(typed->getAtlasTexture(), picture.get());
	// A row value of the wrong kind clears the picture, just as loading one from a file does.
	button->setPropertyByName("Image", makePropertyData(int32_t(3)).get());
	EXPECT_EQ(button->getImage(), nullptr);
}

// A stack of two scenes with a back button in each.
struct SBackScene
{
	// The lower scene is shown before the other is pushed on it, and the update after the push
	// lets it take effect. Tests then start with Top as the active scene.
	SBackScene()
	{
		Scene.Scene->setName(NameId("Bottom"));
		Bottom = Scene.Scene->addNewChild<BackButtonNode>();
		Top = CSmartPointer<SceneNode>::adopt(new SceneNode(ContentId()));
		Top->setName(NameId("Top"));
		TopButton = Top->addNewChild<BackButtonNode>();
		Recorder = test::CNodeEventRecorder::attach(Top.get(), "top", Log);
		Scene.show();
		Scene.Manager->pushScene(Scene.Scene.get(), Top.get());
		Scene.update();
	}
	std::vector<std::string> sceneNames() const
	{
		// Names are listed in the manager's child order, and a closed scene disappears from the
		// list once it has been removed.
		std::vector<std::string> names;
		for (uint32_t i = 0; i < Scene.Manager->getChildCount(); ++i)
			names.push_back(Scene.Manager->getChild(i)->getName().toString());
		return names;
	}

	test::CTemplatedScene Scene;
	BackButtonNode* Bottom = nullptr;
	CSmartPointer<SceneNode> Top;
	BackButtonNode* TopButton = nullptr;
	std::vector<std::string> Log;
	CSmartPointer<test::CNodeEventRecorder> Recorder;
};

// A completed click closes the top scene while its 59 goes on rising.
TEST(BackButtonNodeTest, ACompletedClickClosesTheTopScene)
{
	SBackScene scene;
	ASSERT_EQ(scene.Scene.Manager->getActiveScene(), scene.Top.get());
	// The recorder was attached before the push, so events from building the stack are thrown away
	// first.
	scene.Log.clear();
	EXPECT_TRUE(scene.TopButton->click());
	// After one update the click has reached the scene as event 59 and the lower scene is active
	// again. The list of children is checked only after a second update.
	scene.Scene.update();
	EXPECT_NE(std::find(scene.Log.begin(), scene.Log.end(), "top 59"), scene.Log.end());
	EXPECT_EQ(scene.Scene.Manager->getActiveScene(), scene.Scene.Scene.get());
	scene.Scene.update();
	EXPECT_EQ(scene.sceneNames(), std::vector<std::string>{"Bottom"});
}

// One in a scene below the top still closes the top scene.
TEST(BackButtonNodeTest, AButtonBelowTheTopClosesTheTopScene)
{
	SBackScene scene;
	scene.Bottom->click();
	scene.Scene.update();
	scene.Scene.update();
	// The button's own scene is the one that remains, so the click acts on the top of the stack
	// and not on the scene the button is in.
	EXPECT_EQ(scene.sceneNames(), std::vector<std::string>{"Bottom"});
}

TEST(BackButtonNodeTest, WithoutAManagerOrActiveSceneNothingHappens)
{
	auto loose = CSmartPointer<BackButtonNode>::adopt(new BackButtonNode(ContentId()));
	CScopedEvent<CEventControlActivated> activated(loose.get());
	// The event is handed straight to the button, which has no owner and thus no manager to ask.
	// It must return false instead of reaching through a null pointer.
	EXPECT_FALSE(loose->onEvent(activated.get()));

	test::CTemplatedScene empty;
	auto* button = empty.Scene->addNewChild<BackButtonNode>();
	// Here the button gets a manager, but the scene is never shown, so the manager has no active
	// scene to close.
	button->setOwner(empty.Manager.get(), nullptr);
	CScopedEvent<CEventControlActivated> again(button);
	EXPECT_FALSE(button->onEvent(again.get()));
	EXPECT_EQ(empty.Manager->getChildCount(), 0u);
	EXPECT_TRUE(button->isKindOf(ENT_BUTTON_NODE));
	EXPECT_TRUE(button->isFocusOnHover());
}

} // namespace
