/*
 * Starts a real play screen on a small level made up from the caller's start values, and gives
 * tests short ways to act on it. The constructor writes the level's files into a pack, adds the
 * pack, loads the buildings and only then starts the screen. After that, tests find places by
 * name, select them, and send control events directly to the screen. If the start fails, the
 * failure is recorded and the level lookups answer null.
 */
#include "tests/game/play/PlayScreenLevelFixture.h"

#include "engine/app/CProfile.h"
#include "engine/core/CScopedEvent.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/SceneEvents.h"
#include "game/field/GBuildingNode.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GLevelConfiguration.h"
#include "tests/game/frontend/FrontEndFixtures.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace quellbay::test {

using namespace korvix;

namespace {

// Writes y a second time as the depth, so a place further down the screen gets a greater z: Place1
// at 150, 400 becomes "150;400;400".
std::string placeRow(const char* name, int x, int y, const char* configuration, bool owned)
{
	return std::string("<SceneNode Type=\"GBuildingNode\"><Properties><string Name=\"Name\" Value=\"") + name +
		"\"/><vector3d Name=\"Position\" Value=\"" + std::to_string(x) + ";" + std::to_string(y) + ";" + std::to_string(y) +
		"\"/><vector3d Name=\"Bounds\" Value=\"120;60;0\"/><bool Name=\"IsOwnedByThePlayer\" Value=\"" +
		(owned ? "true" : "false") + "\"/><string Name=\"TemplateName\" Value=\"" + configuration +
		"\"/></Properties></SceneNode>";
}

// One place for each situation a test may want: owned buildings, an owned empty plot, a hostel
// that is not owned, and places close to the left and right edges. Tests look them up by these
// names.
std::string defaultPlaces()
{
	return placeRow("Place1", 150, 400, "Camping1", true) + placeRow("Place2", 300, 400, "Camping3", true) +
		placeRow("Place3", 450, 400, "BuildingPlace", true) + placeRow("Place4", 600, 400, "Hostel1", false) +
		placeRow("Place5", 450, 250, "PRAgency", true) + placeRow("Left", 5, 300, "Camping1", true) +
		placeRow("Right", 950, 300, "Camping1", true) + placeRow("Mall", 150, 150, "CityMall", true) +
		placeRow("Truck", 300, 150, "TruckStation", true) + placeRow("Estate", 600, 150, "REAgency", true) +
		placeRow("Aqua", 750, 250, "QuietPark", true);
}

// The game's buildings and "QuietPark", a Type 7 building without features
// (every building of the game's own has one).
std::string buildingsWithAQuietPark()
{
	std::ifstream file(std::string(BUILT_ASSETS_FOLDER) + "/levels/common/BuildingsConfiguration.xml");
	std::ostringstream text;
	text << file.rdbuf();
	std::string buildings = text.str();
	// The new building goes just before the last closing tag, inside the root element. An
	// unreadable file gives an empty text, so the tag is not found; the failure is recorded and
	// the text is returned as it is.
	const std::string::size_type end = buildings.rfind("</BuildingsConfiguration>");
	EXPECT_NE(end, std::string::npos) << "the game's buildings could not be read";
	if (end == std::string::npos)
		return buildings;
	return buildings.insert(end,
		"<Building><Properties><string Name=\"Name\" Value=\"QuietPark\"/>"
		"<string Name=\"DisplayName\" Value=\"Building_AquaPark_Name\"/><int Name=\"Level\" Value=\"1\"/>"
		"<int Name=\"Type\" Value=\"7\"/><float Name=\"Cost\" Value=\"25000\"/><float Name=\"Income\" Value=\"800\"/>"
		"<int Name=\"GuestsCount\" Value=\"20\"/><float Name=\"SellPrice\" Value=\"20000\"/></Properties></Building>\n");
}

} // namespace

CPlayScreenLevel::CPlayScreenLevel(const SLevelStart& start)
{
	Pack.writeFile("levels/acts/Level.kscn",
		"<?xml version=\"1.0\"?>\n<SceneNode Type=\"GGameLevelScene\"><Properties><string Name=\"Name\" Value=\"Acts\"/>"
		"<vector3d Name=\"Bounds\" Value=\"1024;768;0\"/></Properties><SceneNode Type=\"ControlNode\"><Properties>"
		"<string Name=\"Name\" Value=\"Buildings\"/><vector3d Name=\"Bounds\" Value=\"1024;768;0\"/></Properties>" +
			(start.Places.empty() ? defaultPlaces() : start.Places) +
			"</SceneNode><SceneNode Type=\"BaseNode\"><Properties><string Name=\"Name\" Value=\"CargosNode\"/></Properties>"
			"</SceneNode></SceneNode>\n");
	// The building list limits what can be built here, whatever stands on the places already.
	// Score and ExpertScore are not written; they are set once the level runs.
	Pack.writeFile("levels/acts/LevelConfiguration.xml",
		"<?xml version=\"1.0\"?>\n<Level><Properties><stringw Name=\"Name\" Value=\"7\"/>"
		"<string Name=\"AvailableBuildingsForBuild\" Value=\"Camping1;Camping2;Camping3;Hostel1;Cafe;Statue\"/>"
		"<int Name=\"LevelTime\" Value=\"" +
			std::to_string(start.LevelTime) +
			"\"/><int Name=\"DayLength\" Value=\"60\"/><float Name=\"InitMoney\" Value=\"" + std::to_string(start.Money) +
			"\"/><float Name=\"InitRating\" Value=\"" + std::to_string(start.InitRating) +
			"\"/><float Name=\"InitMaterialsCount\" Value=\"" + std::to_string(start.Materials) +
			"\"/><int Name=\"InitWorkersCount\" Value=\"" + std::to_string(start.Workers) +
			"\"/><bool Name=\"IsRatingOn\" Value=\"true\"/><bool Name=\"IsClockOn\" Value=\"true\"/>"
			"<bool Name=\"IsSellOn\" Value=\"true\"/></Properties><Objectives>" +
			start.Objectives + "</Objectives></Level>\n");
	Pack.writeFile("levels/acts/LevelPaths.xml", "<?xml version=\"1.0\"?>\n<LevelPaths/>\n");
	Pack.writeFile("levels/acts/Buildings.xml", buildingsWithAQuietPark());
	// The pack must be added before the next line, which reads Buildings.xml back through the file
	// system.
	Bed.application()->getFileSystem()->addArchive(Pack.path());
	auto buildings = CSmartPointer<io::IXMLReader>::adopt(Bed.application()->getFileSystem()->createXMLReader("levels/acts/Buildings.xml"));
	// This has to come before the start: the default place Aqua names QuietPark, which only the
	// extended list knows.
	EXPECT_TRUE(buildings && Bed.game()->getBuildingsConfiguration()->load(buildings.get()));
	Bed.player()->setInt("LevelIndex", start.LevelIndex);
	Screen = Bed.start("levels/acts/");
	EXPECT_TRUE(Screen) << "the test level did not start";
	// A constructor cannot use a fatal assertion, so a failed start runs on to here and the level
	// may be null.
	if (GLevelConfiguration* configuration = level() ? level()->getLevelConfiguration() : nullptr) {
		configuration->setLevelTime(start.LevelTime);
		configuration->setScore(start.Score);
		configuration->setExpertScore(start.ExpertScore);
	}
}

// Null when there is no level, no buildings node or no place of that name.
GBuildingNode* CPlayScreenLevel::place(const char* name) const
{
	BaseNode* buildings = level() ? level()->getBuildingsNode() : nullptr;
	return buildings ? asBuildingNode(buildings->findChild(NameId(name), 1)) : nullptr;
}

// Takes the focus from the selected building before giving it to the named one. A null name only
// clears the selection, and so does a name that no place has. The frame run at the end lets the
// screen take up the change.
void CPlayScreenLevel::select(const char* name)
{
	if (GBuildingNode* selected = level() ? level()->getSelectedBuilding() : nullptr)
		selected->setFocused(false);
	if (GBuildingNode* chosen = name ? place(name) : nullptr)
		chosen->setFocused(true);
	Bed.advance(20);
}

ControlNode* CPlayScreenLevel::control(const char* name, bool enabled)
{
	auto made = CSmartPointer<ControlNode>::adopt(new ControlNode(ContentId(Bed.game()->getContentManager(), "")));
	made->setName(NameId(name));
	made->setPosition(irr::core::vector3df(240, 40, 1));
	made->setEnabled(enabled);
	// The list keeps the control alive after this method returns, so the plain pointer stays good
	// for as long as the fixture does.
	Controls.push_back(made);
	return made.get();
}

// The control is made anew for each press and is not part of the screen's tree, so the screen can
// know it only by its name and state.
bool CPlayScreenLevel::press(const char* name, bool enabled)
{
	return Screen->onEvent(CScopedEvent<CEventControlActivated>(control(name, enabled)).get());
}

// The event takes the control left first and the one entered second; here nothing is left, and
// unhover is the mirror case.
bool CPlayScreenLevel::hover(BaseNode* hovered)
{
	return Screen->onEvent(CScopedEvent<CEventControlHovered>(static_cast<BaseNode*>(nullptr), hovered).get());
}

bool CPlayScreenLevel::unhover(BaseNode* left)
{
	return Screen->onEvent(CScopedEvent<CEventControlUnhovered>(left, static_cast<BaseNode*>(nullptr)).get());
}

// Paths start below the game menu, so tests need not repeat the two levels above it.
BaseNode* CPlayScreenLevel::node(const std::string& path) const
{
	return childAt(Screen, "InternalGamePlayScene/GameMenu/" + path);
}

TextNode* CPlayScreenLevel::text(const std::string& path) const { return nodeCast<TextNode>(node(path)); }

} // namespace quellbay::test
