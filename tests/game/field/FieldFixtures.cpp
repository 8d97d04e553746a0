/*
 * Supplies what the field tests stand on: configurations parsed from pieces of XML, a loaded and
 * shown level, and a recorder of its game events. The bed hooks the recorder in as a pre-listener
 * once the level is loaded and unhooks it when destroyed. Running the bed moves the scene and the
 * recorder's clock together, which gives the noted events their times.
 */
#include "tests/game/field/FieldFixtures.h"

#include "game/field/GBuildingTask.h"
#include "game/level/GGameEvents.h"
#include "tests/game/level/LevelDataFixtures.h"

#include <gtest/gtest.h>

namespace quellbay::test {

using namespace korvix;

CSmartPointer<GBuildingConfiguration> makeBuilding(const std::string& properties, const std::string& features)
{
	korvix::test::CLevelXml xml("<?xml version=\"1.0\"?>\n<BuildingsConfiguration><Building><Properties>" + properties +
		"</Properties>" + features + "</Building></BuildingsConfiguration>");
	auto building = CSmartPointer<GBuildingConfiguration>::adopt(new GBuildingConfiguration());
	// The building is loaded with the reader already on its element, whereas the level
	// configuration below is loaded from the top of its document.
	EXPECT_TRUE(xml.advanceTo(L"Building"));
	building->load(xml.reader());
	return building;
}

CSmartPointer<GLevelConfiguration> makeLevelConfiguration(const std::string& properties, const std::string& elements)
{
	korvix::test::CLevelXml xml(
		"<?xml version=\"1.0\"?>\n<Level><Properties>" + properties + "</Properties>" + elements + "</Level>");
	auto level = CSmartPointer<GLevelConfiguration>::adopt(new GLevelConfiguration());
	EXPECT_TRUE(level->load(xml.reader()));
	return level;
}

bool CGameEventRecorder::onEvent(CEvent* event)
{
	// a pre-listener is asked about every event the level gets
	if (event->getCategory() != EEC_GAME)
		return false;
	// An amount of 0, an index of -1 and a null building stand for what the event does not carry.
	SEvent noted{event->getTypeId(), NowMs, 0.f, -1, CSmartPointer<BaseNode>()};
	// The first cast that fits ends the chain. The general payload is tried last, so it cannot
	// take an event whose amount or index should be noted.
	if (auto* income = dynamic_cast<GFeatureIncomeEvent*>(event)) {
		noted.Amount = income->getAmount();
		noted.Building = income->getBuilding();
	} else if (auto* stopped = dynamic_cast<GFeatureStoppedEvent*>(event)) {
		noted.FeatureIndex = stopped->getFeatureIndex();
		noted.Building = stopped->getBuilding();
	} else if (auto* selection = dynamic_cast<GBuildingSelectionEvent*>(event)) {
		// a refresh names the same place twice
		if (selection->getSelected() == selection->getPrevious())
			noted.Building = selection->getSelected();
	} else if (auto* payload = dynamic_cast<GBuildingPayload*>(event)) {
		noted.Building = payload->getBuilding();
	}
	Events.push_back(noted);
	return false;
}

std::vector<int> CGameEventRecorder::typeIds() const
{
	std::vector<int> ids;
	for (const SEvent& event : Events)
		ids.push_back(event.TypeId);
	return ids;
}

size_t jobCount(const GGameLevelScene& level)
{
	size_t count = 0;
	for (const korvix::CSmartPointer<GBuildingTask>& task : level.getTasks())
		count += task->getPlace() ? 1 : 0;
	return count;
}

// Made ahead of the level, so the recorder exists even when loading fails.
CFieldBed::CFieldBed() : Recorder(CSmartPointer<CGameEventRecorder>::adopt(new CGameEventRecorder()))
{
	Level = loadLevel("levels/level2");
	EXPECT_TRUE(Level);
	// A constructor cannot use the fatal assertions, so a failed load is reported and leaves Level
	// null, which the destructor allows for.
	if (!Level)
		return;
	show(Level.get());
	Level->addPreListener(Recorder.get());
}

CFieldBed::~CFieldBed()
{
	if (Level)
		Level->removePreListener(Recorder.get());
}

void CFieldBed::run(int milliseconds)
{
	// Time goes in whole steps: 25 ms runs three of them, 30 ms in all. The recorder's clock
	// follows each step, so events raised in the first one are noted at 0.
	for (int elapsed = 0; elapsed < milliseconds; elapsed += 10) {
		advance(10);
		Recorder->NowMs += 10;
	}
}

GBuildingNode* CFieldBed::placeAs(const std::string& name, const CSmartPointer<GBuildingConfiguration>& configuration,
	bool owned)
{
	// An unknown name fails the test and gives null, so callers check the result before using it.
	GBuildingNode* found = place(name);
	EXPECT_TRUE(found) << name;
	if (!found)
		return nullptr;
	found->setOwned(owned);
	found->setConfiguration(configuration.get(), false);
	return found;
}

} // namespace quellbay::test
