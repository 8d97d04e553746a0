/*
 * Knows which root elements belong to level data and reads such a file through the game class for
 * its kind, gathering what is wrong as lines of text. checkLevelData() picks a branch by the root
 * element and lets the reader run while the log is captured, so that warnings become problems too.
 * Some branches go further and compare names in the file with scenes, templates or buildings.
 * Afterwards the file is read once more in a plain pass that hands the attributes of its elements
 * to the references check.
 */
#include "tests/content/LevelDataCheck.h"


#include "engine/core/TextConversion.h"
#include "engine/properties/PropertyData.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "game/actors/GHOHintParticlesNode.h"
#include "game/actors/GWeatherParticlesNode.h"
#include "game/app/GameTypeIds.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GComicsConfiguration.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GLevelPaths.h"
#include "game/level/GLevelScores.h"
#include "game/level/GUpgradesConfiguration.h"
#include "game/minigames/GMiniGameScene.h"
#include "game/play/GTutorialAction.h"
#include "game/play/GTutorialHints.h"
#include "game/play/GTutorialReader.h"
#include "tests/content/CContentCheckBed.h"
#include "tests/content/CContentReferences.h"
#include "tests/support/CCapturingLogSink.h"


namespace korvix::test {

namespace {

// Loads a new TReader from the named file. out is set even when the file cannot be opened, so a
// caller may use it after a false answer and finds an object that has loaded nothing or only a
// part. TReader needs a default constructor and a load() that takes the XML reader.
template <class TReader>
bool readThrough(io::IFileSystem* files, const std::string& name, CSmartPointer<TReader>& out)
{
	auto reader = CSmartPointer<io::IXMLReader>::adopt(files->createXMLReader(name));
	out = CSmartPointer<TReader>::adopt(new TReader());
	return reader && out->load(reader.get());
}

// Each car a "NeutralCar" path names must be a car template of the level
// scenes' collection, or the traffic of that path never spawns it.
void checkNeutralCars(CContentCheckBed& bed, const quellbay::GLevelPaths& paths, std::vector<std::string>& problems)
{
	const char* collectionFile = "levels/common/TemplateCollection.kscn";
	// root owns the tree; collection and the nodes found in it are bare pointers that last no
	// longer than root does.
	auto root = CSmartPointer<CContent>::adopt(bed.Content->getContent(ECT_SCENE_NODE, collectionFile, false));
	auto* collection = dynamic_cast<BaseNode*>(root.get());
	for (const quellbay::GLevelPath* path : paths.getCarPaths(NameId("NeutralCar"))) {
		for (const NameId& car : path->getCars()) {
			// Without a collection no car is found, so a failed load shows as one problem for each
			// car named. A node of the right name but another kind is a problem as well.
			BaseNode* found = collection ? collection->findChild(car, 1) : nullptr;
			if (!found || !found->isKindOf(quellbay::EGT_CAR_NODE))
				problems.push_back("the neutral car " + car.toString() + " is no GCarNode template of " + collectionFile);
		}
	}
}

// The scene whose controls a tutorial's hints name: the play screen's for a
// level's tutorial, "scenes/<X>Scene.kscn" for "scenes/<X>Tutorial<N>.xml".
std::string tutorialSceneOf(const std::string& name)
{
	const std::string prefix = "scenes/";
	// For "scenes/MapTutorial2.xml" the cut is at 10, which leaves "scenes/Map" and gives
	// "scenes/MapScene.kscn". A name under "levels/" fails the prefix test and gets the play
	// screen, whatever follows.
	const size_t cut = name.find("Tutorial");
	if (name.compare(0, prefix.size(), prefix) == 0 && cut != std::string::npos)
		return name.substr(0, cut) + "Scene.kscn";
	return "scenes/GamePlayScene.kscn";
}

// Every action type, control, list and building a tutorial names must exist:
// a control missing from its screen (or the tutorial window) would hold its
// hint for ever.
void checkTutorialNames(CContentCheckBed& bed, const std::string& name, std::vector<std::string>& problems)
{
	const std::string sceneFile = tutorialSceneOf(name);
	auto scene = CSmartPointer<CContent>::adopt(bed.Content->getContent(ECT_SCENE_NODE, sceneFile, false));
	auto* screen = dynamic_cast<BaseNode*>(scene.get());
	auto templates = CSmartPointer<CContent>::adopt(
		bed.Content->getContent(ECT_SCENE_NODE, "scenes/TemplateCollection.kscn", false));
	auto* collection = dynamic_cast<BaseNode*>(templates.get());
	BaseNode* window = collection ? collection->findChild(NameId("TutorialWindow"), 1) : nullptr;
	// The check goes on without the screen: names are then looked for in the tutorial window
	// alone, and those not there are reported too.
	if (!screen)
		problems.push_back("its screen " + sceneFile + " does not load");
	// Being in one of the two is enough. screen and window point into scene and templates, which
	// therefore have to stay alive as long as this is called.
	const auto isNode = [&](NameId node) {
		return (screen && screen->findChild(node, -1)) || (window && window->findChild(node, -1));
	};
	io::IFileSystem* files = bed.Application->getFileSystem();
	CSmartPointer<quellbay::GBuildingsConfiguration> buildings;
	// The answer is not needed: buildings is set in either case, and a building that was not read
	// is reported by the lookup below.
	readThrough(files, "levels/common/BuildingsConfiguration.xml", buildings);
	auto reader = CSmartPointer<io::IXMLReader>::adopt(files->createXMLReader(name));
	while (reader && reader->read()) {
		if (reader->getNodeType() != io::EXML_ELEMENT || reader->getNodeName() != L"Action")
			continue;
		const std::wstring& type = reader->getAttributeValue(L"Type");
		if (!quellbay::isTutorialActionType(type))
			problems.push_back("the action type \"" + toUtf8(type) + "\" is not known");
		for (const wchar_t* attribute : {L"Controls", L"List"}) {
			for (const NameId& node : splitList(toUtf8(reader->getAttributeValue(attribute))))
				if (!isNode(node))
					problems.push_back("the control " + node.toString() + " is in neither " + sceneFile + " nor the tutorial window");
		}
		for (const wchar_t* attribute : {L"BuildingTypes", L"Buildings"}) {
			for (const NameId& building : splitList(toUtf8(reader->getAttributeValue(attribute))))
				if (!buildings->find(building))
					problems.push_back("the building " + building.toString() + " is not configured");
		}
	}
}

} // namespace

// Has to name the same roots as the branches of checkLevelData(). A root accepted here without a
// branch there would be reported as not reading to its end tag.
bool isLevelDataRoot(const std::wstring& root)
{
	return root == L"BuildingsConfiguration" || root == L"Level" || root == L"LevelPaths" ||
		root == L"UpgradesConfiguration" || root == L"LevelScores" || root == L"ComicsConfiguration" ||
		root == L"WeatherParticle" || root == L"HintParticle" || root == L"MiniGame" || root == L"Tutorial";
}

// The branch follows the root name that the caller passes in; the file itself is not asked for it.
// The answer lists the branch's own findings first, then the warnings, then an unfinished read.
// What the references check finds is not part of it.
std::vector<std::string> checkLevelData(
	CContentCheckBed& bed, const std::string& name, const std::wstring& root, CContentReferences& references)
{
	io::IFileSystem* files = bed.Application->getFileSystem();
	std::vector<std::string> problems;
	// Stays false until a reader says otherwise, so a file that cannot be opened is reported
	// below.
	bool whole = false;
	{
		// The block bounds the capture: what the later pass over the attributes logs is not
		// counted as a warning of the reader.
		CScopedLogCapture capture;
		if (root == L"BuildingsConfiguration") {
			CSmartPointer<quellbay::GBuildingsConfiguration> buildings;
			whole = readThrough(files, name, buildings);
			// Runs even after a failed load, over the entries that were read until then.
			for (const auto& entry : buildings->getConfigurations()) {
				// a bare key: the panels look it up
				if (!entry.second->getDisplayName().empty())
					references.checkKey(name, entry.second->getDisplayName());
				for (const NameId cue : {entry.second->getBuiltSoundCueName(), entry.second->getSelectedSoundCueName()}) {
					// A building may go without either sound, so an empty name is not an error.
					if (!cue.isEmpty())
						references.checkCue(name, cue.toString());
				}
			}
		} else if (root == L"Level") {
			CSmartPointer<quellbay::GLevelConfiguration> level;
			whole = readThrough(files, name, level);
		} else if (root == L"LevelPaths") {
			CSmartPointer<quellbay::GLevelPaths> paths;
			whole = readThrough(files, name, paths);
			checkNeutralCars(bed, *paths, problems);
		} else if (root == L"UpgradesConfiguration") {
			CSmartPointer<quellbay::GUpgradesConfiguration> upgrades;
			whole = readThrough(files, name, upgrades);
		} else if (root == L"LevelScores") {
			CSmartPointer<quellbay::GLevelScores> scores;
			whole = readThrough(files, name, scores);
		} else if (root == L"WeatherParticle" || root == L"HintParticle") {
			// the effects' files: read through, no element passed over
			auto reader = CSmartPointer<io::IXMLReader>::adopt(files->createXMLReader(name));
			if (reader && root == L"WeatherParticle") {
				// The settings are thrown away; only the answer of the read counts.
				quellbay::GWeatherParticlesNode::SSettings weather;
				whole = quellbay::GWeatherParticlesNode::readSettings(*reader, weather);
			} else if (reader) {
				quellbay::GHOHintParticlesNode::SSettings hint;
				whole = quellbay::GHOHintParticlesNode::readSettings(*reader, hint);
			}
		} else if (root == L"MiniGame") {
			// read by the game of the "Level.kscn" beside it
			const std::string levelFile = name.substr(0, name.rfind('/') + 1) + "Level.kscn";
			// "levels/a/MiniGameConfiguration.xml" leads to "levels/a/Level.kscn". Without a slash
			// rfind() gives npos, which plus 1 is 0, and the name is "Level.kscn" alone.
			auto level = CSmartPointer<CContent>::adopt(bed.Content->getContent(ECT_SCENE_NODE, levelFile, false));
			auto* game = nodeCast<quellbay::GMiniGameScene>(dynamic_cast<BaseNode*>(level.get()));
			auto reader = CSmartPointer<io::IXMLReader>::adopt(files->createXMLReader(name));
			if (!game)
				problems.push_back("no mini game in " + levelFile);
			// Without a game nothing is read and whole is false, so such a file brings two
			// problems: the missing game and the unfinished read.
			whole = game && game->readConfiguration(reader.get());
		} else if (root == L"Tutorial") {
			auto reader = CSmartPointer<io::IXMLReader>::adopt(files->createXMLReader(name));
			auto hints = CSmartPointer<quellbay::GTutorialHints>::adopt(new quellbay::GTutorialHints());
			whole = quellbay::GTutorialReader(name).read(reader.get(), *hints);
			// A file can read to its end and still hold no hint, so this is a problem of its own.
			if (hints->empty())
				problems.push_back("has no hint");
			// Goes through the file again with a reader of its own, as the one above has already
			// moved on.
			checkTutorialNames(bed, name, problems);
		} else if (root == L"ComicsConfiguration") {
			CSmartPointer<quellbay::GComicsConfiguration> comics;
			whole = readThrough(files, name, comics);
			// Entries are asked for by level number, from 0 to 999. A number without an entry
			// gives null, and an entry may have no scene; both are passed over.
			for (int32_t level = 0; level < 1000; ++level) {
				const quellbay::GComicsEntry* entry = comics->find(level);
				if (entry && !entry->getScenePath().empty() && !bed.exists(entry->getScenePath()))
					problems.push_back("the comic scene " + entry->getScenePath() + " does not exist");
			}
		}
		// Has to run while the capture is alive. The lines include those logged while a branch
		// loaded scenes or templates, so a warning from one of these is put down to this file as
		// well.
		for (const auto& line : capture.sink().Lines) {
			if (line.Level >= ELL_WARNING)
				problems.push_back("reading warns: " + line.Text);
		}
	}
	if (!whole)
		problems.push_back("does not read to its end tag");

	// every text of these files is an attribute; the keys among them must be in the dictionary
	auto reader = CSmartPointer<io::IXMLReader>::adopt(files->createXMLReader(name));
	while (reader && reader->read()) {
		if (reader->getNodeType() != io::EXML_ELEMENT)
			continue;
		// All attributes go to the check, whatever their element means; it is left to
		// checkKeysOf() to pick out the keys.
		for (int i = 0; i < reader->getAttributeCount(); ++i)
			references.checkKeysOf(name, reader->getAttributeValue(i));
	}
	return problems;
}

} // namespace korvix::test
