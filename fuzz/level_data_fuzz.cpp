// The game's level data readers over arbitrary bytes; the first byte picks
// the reader (buildings, level with its random events running, paths,
// upgrades, scores, comics, a modifier list, the number scanners, the logos,
// a mini game's configuration, a tutorial with its actions run).
// Whatever was read is then used as the game uses it. Nothing may crash, leak
// or loop.
#include "engine/core/CSmartPointer.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/IEventListener.h"
#include "engine/core/NumberScan.h"
#include "engine/core/TextConversion.h"
#include "engine/io/CMemoryFile.h"
#include "engine/io/IXMLReader.h"
#include "game/app/GLogosConfiguration.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GComicsConfiguration.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GLevelPaths.h"
#include "game/level/GLevelScores.h"
#include "game/level/GRatingLevel.h"
#include "game/level/GProfileNumberList.h"
#include "game/level/GUpgradesConfiguration.h"
#include "game/minigames/GMiniGameAuctionScene.h"
#include "game/minigames/GMiniGameHidden2Scene.h"
#include "game/minigames/GMiniGameHiddenScene.h"
#include "game/play/GTutorialHints.h"
#include "game/play/GTutorialReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace korvix;
using namespace quellbay;

namespace {

// Being volatile, it makes each addition observable, so the optimiser cannot drop the calls that
// produce the numbers. The total is never checked. It is unsigned, so it wraps on overflow without
// undefined behaviour.
volatile size_t Sink = 0;

void useBuildings(io::IXMLReader* reader)
{
	// One level configuration serves the whole loop below, so modifiers pile up on it: a later
	// building's costs are worked out against a level already changed by the earlier ones.
	auto buildings = CSmartPointer<GBuildingsConfiguration>::adopt(new GBuildingsConfiguration());
	buildings->load(reader);
	auto level = CSmartPointer<GLevelConfiguration>::adopt(new GLevelConfiguration());
	for (const auto& entry : buildings->getConfigurations()) {
		GBuildingConfiguration* building = entry.second.get();
		// Modifiers are optional for a building and for a feature, so both pointers are tested
		// before use.
		if (building->getLevelModifiers())
			building->getLevelModifiers()->applyAll(*level);
		for (const GActiveFeature& feature : building->getActiveFeatures()) {
			if (feature.getLevelModifiers())
				feature.getLevelModifiers()->applyAll(*level);
		}
		// Asked after the modifiers are applied, so that the costs are computed from the changed
		// level.
		Sink += static_cast<size_t>(building->getBuildWorkersCost(level.get())) +
			static_cast<size_t>(building->getDestroyWorkersCost(level.get())) +
			static_cast<size_t>(building->getGuestsCount(level.get()));
		// adopt takes over the clone's reference, and the copy is released at the end of each
		// turn. The next level's name comes from the file and may match no building; the lookup is
		// only compared with null and adds 0 or 1.
		auto copy = CSmartPointer<GBuildingConfiguration>::adopt(building->clone());
		Sink += copy->getActiveFeatures().size() + (buildings->find(copy->getNextLevelName()) != nullptr);
	}
}

void useLevel(io::IXMLReader* reader)
{
	auto level = CSmartPointer<GLevelConfiguration>::adopt(new GLevelConfiguration());
	level->load(reader);
	// Rating and money are separate numbers, so the same computation meets two inputs against one
	// level.
	Sink += static_cast<size_t>(computeRatingLevel(level->getInitRating(), *level)) +
		static_cast<size_t>(computeRatingLevel(level->getInitMoney(), *level));
	Sink += level->getObjectives()->getCount() + level->getRandomEvents()->getCount() +
		level->getMaterialsOffers().size() + level->getUnlockLevels().size();
	// the random events run for a while and post to a listener that takes nothing
	auto timers = CSmartPointer<CTimerManager>::adopt(new CTimerManager());
	// The timers and the listener are declared after the level, so their pointers let go before
	// the level's does. stopAll runs while all three are still held.
	auto listener = CSmartPointer<IEventListener>::adopt(new IEventListener());
	level->getRandomEvents()->startAll(listener.get(), timers.get());
	// Eight updates of 500 advance the timers by 4000 in all, a fixed amount whatever the file
	// says, which bounds the work for one input.
	for (int step = 0; step < 8; ++step)
		timers->update(500);
	level->getRandomEvents()->stopAll();
	Sink += timers->getTimerCount();
}

void usePaths(io::IXMLReader* reader)
{
	auto paths = CSmartPointer<GLevelPaths>::adopt(new GLevelPaths());
	paths->load(reader);
	// Both getters are asked four times and may give null; a null only skips the addition.
	for (int i = 0; i < 4; ++i) {
		if (GLevelPath* path = paths->getRandomPedestrianPath())
			Sink += path->getPoints().size();
		if (GLevelPath* car = paths->getRandomCarPath(NameId("NeutralCar")))
			Sink += car->getCars().size();
	}
}

void useUpgrades(io::IXMLReader* reader)
{
	auto upgrades = CSmartPointer<GUpgradesConfiguration>::adopt(new GUpgradesConfiguration());
	upgrades->load(reader);
	auto level = CSmartPointer<GLevelConfiguration>::adopt(new GLevelConfiguration());
	for (const auto& entry : upgrades->getUpgrades()) {
		const GUpgrade& upgrade = *entry.second;
		// The upgrade's own level and price are handed back to it, so numbers from the file stand
		// on both sides of the questions. The two answers add 0, 1 or 2.
		Sink += upgrade.isInForce(upgrade.isBought({}), upgrade.getLevel()) + upgrade.isOffered(upgrade.getPrice());
		upgrade.getLevelModifiers()->applyAll(*level);
	}
}

void useScores(io::IXMLReader* reader)
{
	auto scores = CSmartPointer<GLevelScores>::adopt(new GLevelScores());
	scores->load(reader);
	// The name is fixed, so the lookup runs just the same when the file holds no such record.
	Sink += static_cast<size_t>(scores->lookup("level1").Time);
}

void useComics(io::IXMLReader* reader)
{
	auto comics = CSmartPointer<GComicsConfiguration>::adopt(new GComicsConfiguration());
	comics->load(reader);
	// Levels 0 to 3 are asked for whatever the file defines, so a missing entry is a normal case
	// and comes back as null.
	for (int level = 0; level < 4; ++level) {
		if (GComicsEntry* entry = comics->find(level))
			Sink += entry->getScenePath().size();
	}
}

void useModifiers(io::IXMLReader* reader)
{
	// Moves the reader to the first LevelModifiers element, where the list's load starts. Without
	// such an element the loop ends when read() fails, and load is then called on a reader with
	// nothing left.
	while (reader->read()) {
		if (reader->getNodeType() == io::EXML_ELEMENT && reader->getNodeName() == L"LevelModifiers")
			break;
	}
	auto modifiers = CSmartPointer<GLevelModifiers>::adopt(new GLevelModifiers());
	modifiers->load(reader);
	// applyAll needs only the plain values, so no level configuration is made here.
	GLevelModifierValues values;
	modifiers->applyAll(values);
	Sink += values.CanBuildingsBroke;
}

void useLogos(io::IXMLReader* reader)
{
	auto logos = CSmartPointer<GLogosConfiguration>::adopt(new GLogosConfiguration());
	logos->load(reader);
	for (const GLogoEntry& logo : logos->Logos)
		Sink += logo.Image.size() + static_cast<size_t>(logo.Time) + logo.Skippable;
	Sink += logos->MenuLogos.size() + logos->StoreButtonUrl.size() + static_cast<size_t>(logos->StoreButtonMode);
}

// Works on the raw bytes and not on XML, since these scanners take plain text.
void useScanners(const std::vector<unsigned char>& bytes)
{
	// The length is passed along, so a zero byte inside the input does not cut the text short.
	const std::wstring text = fromUtf8(reinterpret_cast<const char*>(bytes.data()), bytes.size());
	// The array's size and the count passed to the scanner must stay equal. The numbers themselves
	// are not read, only the returned result, so they need no starting values.
	double numbers[3];
	Sink += scanNumbersW(text, numbers, 3);
	Sink += parseIntList(std::string(bytes.begin(), bytes.end())).size() + parseIntListW(text).size();
	Sink += static_cast<size_t>(strtol10W(text));
	// Zeroed first, so that the sum below is defined even if the parse sets neither.
	int32_t low = 0, high = 0;
	parseIntPairW(text, low, high);
	Sink += static_cast<size_t>(low) + static_cast<size_t>(high);
	// Reads a list from the text and writes it out again; only the size of the result is used, and
	// the two texts are not compared.
	Sink += GProfileNumberList::write(GProfileNumberList::read(text)).size();
}

// Builds a new file and reader on each call, because a reader moves forward as it is used and the
// next game must start from the beginning.
size_t readMiniGame(GMiniGameScene& game, const std::vector<unsigned char>& bytes)
{
	// The file takes a pointer to mutable memory, hence the cast. The vector still owns the bytes
	// and must outlive the file.
	auto input = CSmartPointer<io::CMemoryFile>::adopt(
		new io::CMemoryFile(const_cast<unsigned char*>(bytes.data()), static_cast<long>(bytes.size()), "level.xml", false));
	auto reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(input.get()));
	// The getters below are called whatever the read returned, so they also meet a scene whose
	// configuration was refused.
	size_t sink = game.readConfiguration(reader.get());
	return sink + static_cast<size_t>(game.getMaxLevelTime()) + static_cast<size_t>(game.getExpertScore());
}

// The same configuration as each mini game reads it.
void useMiniGameConfigurations(const std::vector<unsigned char>& bytes)
{
	auto auction = CSmartPointer<GMiniGameAuctionScene>::adopt(new GMiniGameAuctionScene(ContentId(nullptr, "")));
	Sink += readMiniGame(*auction, bytes);
	auto hidden = CSmartPointer<GMiniGameHiddenScene>::adopt(new GMiniGameHiddenScene(ContentId(nullptr, "")));
	Sink += readMiniGame(*hidden, bytes);
	auto hidden2 = CSmartPointer<GMiniGameHidden2Scene>::adopt(new GMiniGameHidden2Scene(ContentId(nullptr, "")));
	Sink += readMiniGame(*hidden2, bytes);
	Sink += hidden2->getPreviewFiles().size() + static_cast<size_t>(hidden2->getHintTrailPPS()) +
		static_cast<size_t>(hidden2->getHintTrailVelocity());
}

// Every hint's actions are shown, updated and finished against a target that
// takes nothing, as the tutorial runs them.
void useTutorial(io::IXMLReader* reader)
{
	// Hints are used even after a partial read: the loop goes by what the list holds, not by the
	// reader's result.
	auto hints = CSmartPointer<GTutorialHints>::adopt(new GTutorialHints());
	Sink += GTutorialReader("tutorial.xml").read(reader, *hints);
	auto target = CSmartPointer<IEventListener>::adopt(new IEventListener());
	for (size_t i = 0; i < hints->size(); ++i) {
		GTutorialHint* hint = hints->at(i);
		Sink += hint->Text.size() + hint->Arrows.size() + static_cast<size_t>(hint->TextBgType);
		for (const CSmartPointer<GTutorialAction>& action : hint->Actions) {
			// The order is that of a hint's life. finish is called whether or not the action
			// reports itself completed, so actions are also ended early, after a single update of
			// 20.
			action->activate(target.get());
			action->update(20);
			Sink += action->isCompleted();
			action->finish();
		}
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0)
		return 0;
	// Gives 0 to 10: a first byte of 18 gives 7, the scanners, and 6 falls to the default case,
	// the modifier list. A further reader needs a larger divisor as well as its own case.
	const uint8_t selector = data[0] % 11;
	std::vector<unsigned char> bytes(data + 1, data + size);
	// Selectors 7 and 9 leave before the shared reader is made: the scanners want plain bytes, and
	// the mini games make a reader each.
	if (selector == 7) {
		useScanners(bytes);
		return 0;
	}
	if (selector == 9) {
		useMiniGameConfigurations(bytes);
		return 0;
	}
	// bytes, input and reader are declared in the order they depend on each other, so they are
	// released in reverse and the memory goes last.
	auto input = CSmartPointer<io::CMemoryFile>::adopt(
		new io::CMemoryFile(bytes.data(), static_cast<long>(bytes.size()), "level.xml", false));
	auto reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(input.get()));
	switch (selector) {
	case 0: useBuildings(reader.get()); break;
	case 1: useLevel(reader.get()); break;
	case 2: usePaths(reader.get()); break;
	case 3: useUpgrades(reader.get()); break;
	case 4: useScores(reader.get()); break;
	case 5: useComics(reader.get()); break;
	case 8: useLogos(reader.get()); break;
	case 10: useTutorial(reader.get()); break;
	default: useModifiers(reader.get()); break;
	}
	return 0;
}
