// The serve areas of a building place, its income and income bonus, the
// smile that shows the bonus and the serve-area overlay.
#include "game/field/GBuildingNode.h"

#include "engine/content/CContentManager.h"
#include "engine/core/NumberScan.h"
#include "engine/core/StringHelpers.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/State.h"
#include "game/field/GGameLevelScene.h"

#include <algorithm>
#include <cmath>

namespace quellbay {

using namespace korvix;

namespace {

const NameId BoostServeArea("BoostServeArea");
// Colours are alpha, red, green, blue: opaque, with a dim blue or green part of 48 out of 255.
const irr::video::SColor BlueGlow(0xFF000030);
const irr::video::SColor GreenGlow(0xFF003000);

// One non-zero side is enough to count as having an area.
bool hasServeArea(const GBuildingConfiguration* configuration)
{
	const irr::core::vector2df& area = configuration->getServeArea();
	return area.X != 0.f || area.Y != 0.f;
}

// Strict overlap: rectangles that only touch do not meet.
bool overlaps(const irr::core::recti& a, const irr::core::recti& b)
{
	return a.UpperLeftCorner.Y < b.LowerRightCorner.Y && b.UpperLeftCorner.Y < a.LowerRightCorner.Y &&
		a.UpperLeftCorner.X < b.LowerRightCorner.X && b.UpperLeftCorner.X < a.LowerRightCorner.X;
}

bool listed(const std::vector<NameId>& names, NameId name)
{
	return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

// The rectangle is centred 70 right of and 28 below the position. At (200, 100) an area of 240 by
// 160 gives the centre (270, 128) and the corners (150, 48) and (390, 208). Null stands for the
// place's own configuration.
irr::core::recti GBuildingNode::getServeRect(const GBuildingConfiguration* configuration) const
{
	if (!configuration)
		configuration = Configuration.get();
	irr::core::vector2df size = configuration->getServeArea();
	// The running features belong to this place, but their types are read from the given
	// configuration by the same index. One active boost is enough, and several don't add up.
	for (size_t i = 0; i < FeatureStates.size(); ++i) {
		const GActiveFeature* feature = configuration->getActiveFeature(static_cast<int32_t>(i));
		if (FeatureStates[i].state == GFeatureState::ES_ACTIVE && feature && feature->hasFeatureType(BoostServeArea))
			size = configuration->getBoostedServeArea();
	}
	const irr::core::vector3df& at = getPosition();
	const float cx = at.X + 70.f, cy = at.Y + 28.f;
	return irr::core::recti(static_cast<int32_t>(cx - size.X / 2), static_cast<int32_t>(cy - size.Y / 2),
		static_cast<int32_t>(cx + size.X / 2), static_cast<int32_t>(cy + size.Y / 2));
}

// The part of the place that must meet a serve area. A "SelfServingRect" child replaces the bounds
// and shifts the corner by its own position; without it the whole bounds count.
irr::core::recti GBuildingNode::getSelfRect() const
{
	irr::core::vector3df at = getPosition();
	irr::core::vector3df size = getBounds();
	if (const BaseNode* self = findChild(NameId("SelfServingRect"), 1)) {
		at += self->getPosition();
		size = self->getBounds();
	}
	return irr::core::recti(static_cast<int32_t>(at.X), static_cast<int32_t>(at.Y),
		static_cast<int32_t>(at.X + size.X), static_cast<int32_t>(at.Y + size.Y));
}

// Returns the other places of the level whose self rectangle overlaps the area, whatever their
// state or problem; callers filter those. The pointers are borrowed. Without a level or an area
// the list is empty.
std::vector<GBuildingNode*> GBuildingNode::getBuildingsInServeArea(const GBuildingConfiguration* configuration) const
{
	std::vector<GBuildingNode*> inRange;
	if (!configuration)
		configuration = Configuration.get();
	if (!Level || !hasServeArea(configuration))
		return inRange;
	const irr::core::recti serve = getServeRect(configuration);
	for (const CSmartPointer<GBuildingNode>& place : Level->getBuildings())
		if (place.get() != this && overlaps(place->getSelfRect(), serve))
			inRange.push_back(place.get());
	return inRange;
}

GBuildingNode* GBuildingNode::getServedBy(NameId name) const
{
	auto found = ServedBy.find(name);
	return found != ServedBy.end() ? found->second : nullptr;
}

// Null removes the entry, so getServedBy then reports no server for that name.
void GBuildingNode::setServedBy(NameId name, GBuildingNode* place)
{
	if (place)
		ServedBy[name] = place;
	else
		ServedBy.erase(name);
}

// The first server of a name keeps its claim: a place already served by another building of the
// same configuration name is left alone. Servers with different names can share a place, since
// claims are kept per name.
void GBuildingNode::claimServedBuildings()
{
	if (!hasServeArea(Configuration.get()) || Configuration->getServeIncome() < 1.f)
		return;
	const NameId name = Configuration->getName();
	for (GBuildingNode* place : getBuildingsInServeArea(Configuration.get()))
		if (!place->getServedBy(name))
			place->setServedBy(name, this);
}

// Adds the guests of idle places without a problem in the area. A place claimed by another server
// of the same name is left out, while an unclaimed one counts, so a configuration can be evaluated
// before it claims anything. With places of 4, 6 and 5 guests, the 6 claimed elsewhere, the result
// is 9.
int32_t GBuildingNode::getServedGuests(const GBuildingConfiguration* configuration, bool) const
{
	if (!configuration)
		configuration = Configuration.get();
	if (!hasServeArea(configuration) || configuration->getServeIncome() < 1.f)
		return 0;
	const NameId name = configuration->getName();
	int32_t guests = 0;
	for (GBuildingNode* place : getBuildingsInServeArea(configuration)) {
		if (place->State != ES_IDLE || place->Problem != EP_NONE)
			continue;
		GBuildingNode* server = place->getServedBy(name);
		if (server && server != this)
			continue;
		guests += place->Configuration->getGuestsCount(LevelConfiguration.get());
	}
	return guests;
}

// The bonus percentage raises the building's own income but not the serve income. With 20 guests
// at 2, an own income of 100 and a 15 percent bonus, the result is 40 + 115 = 155.
float GBuildingNode::getIncome(const GBuildingConfiguration* configuration) const
{
	if (!configuration) {
		configuration = Configuration.get();
		// While a job runs on a hotel, the configuration before the job keeps earning; without one
		// there is no income. A configuration passed by the caller skips this substitution.
		if (State != ES_IDLE && Configuration->getType() == GBuildingConfiguration::ET_HOTEL) {
			if (!PreviousConfiguration)
				return 0.f;
			configuration = PreviousConfiguration.get();
		}
	}
	if (configuration->getLevel() <= 0)
		return 0.f;
	const float guests = static_cast<float>(getServedGuests(configuration, true));
	return guests * configuration->getServeIncome() + (1.f + 0.01f * IncomeBonusPercent) * configuration->getIncome();
}

std::wstring GBuildingNode::formatIncomeText(const GBuildingConfiguration* configuration) const
{
	// The sum is rounded once, halves upwards, after the feature income is added. That part comes
	// from the place's current features even when another configuration is passed.
	const double income = std::floor(static_cast<double>(getIncome(configuration)) + getFeaturesIncome() + 0.5);
	return formatThousands(saturateToInt(income), L',');
}

// Rebuilds the percentage and the source list from zero, so it can be repeated without adding
// anything twice. It must run again when a nearby building, its state or its problem changes,
// because the result is stored.
void GBuildingNode::recalculateIncomeBonus()
{
	IncomeBonusPercent = 0.f;
	BonusSources.clear();
	if (Level && LevelConfiguration) {
		const irr::core::recti self = getSelfRect();
		for (const CSmartPointer<GBuildingNode>& place : Level->getBuildings()) {
			const GBuildingConfiguration* source = place->Configuration.get();
			const float bonus = source->getServeAreaIncomeBonus(place->State, place->Problem);
			// Here the source's serve area must reach this place, the reverse of
			// getBuildingsInServeArea. The absolute value lets negative bonuses through as well.
			if (!hasServeArea(source) || std::fabs(bonus) <= 1e-6f || !overlaps(place->getServeRect(source), self))
				continue;
			// One source per configuration name counts, the first in the level's building order:
			// two of the same name with 10 each and another with 5 give 15, not 25.
			const bool sameKind = std::any_of(BonusSources.begin(), BonusSources.end(),
				[&](const GBuildingNode* counted) { return counted->Configuration->getName() == source->getName(); });
			if (sameKind)
				continue;
			IncomeBonusPercent += bonus;
			BonusSources.push_back(place.get());
		}
	}
	if (LevelConfiguration) {
		const GLevelModifierValues& values = LevelConfiguration->getModifierValues();
		const NameId name = Configuration->getName();
		if (std::fabs(values.PyramidIncomeBonus) > 1e-6f &&
			listed(LevelConfiguration->getPyramidIncomeBonusPlaces(), getName()))
			IncomeBonusPercent += values.PyramidIncomeBonus;
		// Both parts are summed before the test, so parts that cancel out add nothing.
		const float station1 = values.StationIncomeBonus1 + LevelConfiguration->getStationIncomeBonus1();
		if (std::fabs(station1) > 1e-6f && listed(LevelConfiguration->getStationIncomeBonus1BuildingTypes(), name))
			IncomeBonusPercent += station1;
		const float station2 = values.StationIncomeBonus2 + LevelConfiguration->getStationIncomeBonus2();
		if (std::fabs(station2) > 1e-6f && listed(LevelConfiguration->getStationIncomeBonus2BuildingTypes(), name))
			IncomeBonusPercent += station2;
		if (Configuration->getType() != GBuildingConfiguration::ET_AQUA_PARK)
			IncomeBonusPercent += values.AquaParkIncomeBonus;
		IncomeBonusPercent += values.PRIncomeBonus;
		// A luckiness of -1 takes the second bonus and 1 takes the first; other values add
		// nothing.
		if (LuckinessType == -1)
			IncomeBonusPercent += LevelConfiguration->getIncomeBonus2();
		else if (LuckinessType == 1)
			IncomeBonusPercent += LevelConfiguration->getIncomeBonus1();
	}
	refreshSmileIcon();
}

// Without the icon it returns at once, before placeIcons; otherwise the icons are placed again
// even when the smile is hidden.
void GBuildingNode::refreshSmileIcon()
{
	if (!SmileIcon)
		return;
	// Hidden for a bonus of practically zero, for anything but a hotel, and during a demolition
	// whose previous configuration wasn't a hotel.
	const bool hidden = std::fabs(IncomeBonusPercent) <= 1e-6f ||
		Configuration->getType() != GBuildingConfiguration::ET_HOTEL ||
		(PreviousConfiguration && PreviousConfiguration->getType() != GBuildingConfiguration::ET_HOTEL &&
			State == ES_DEMOLITION);
	if (hidden) {
		SmileIcon->setVisible(false);
	} else {
		SmileIcon->setVisible(true);
		std::wstring text = IncomeBonusPercent > 0.f ? L"+" : L"";
		// The fraction is cut off towards zero: 12.8 shows "+12%" and -7.5 shows "-7%", the minus
		// coming from the number itself.
		text += std::to_wstring(static_cast<int32_t>(IncomeBonusPercent)) + L"%";
		SmileIcon->setText(text);
		if (auto* face = nodeCast<SpriteNode>(SmileIcon->getChild(0))) {
			// The colour uses the uncut value: 14.9 is still blue, and green starts at 15.
			const char* colour = IncomeBonusPercent < 0.f ? "Red.png" : IncomeBonusPercent >= 15.f ? "Green.png"
																									: "Blue.png";
			CContentManager* content = getContent();
			auto texture = CSmartPointer<AtlasTexture>::adopt(
				content ? content->loadAtlasTexture(std::string("levels/common/Smiles/") + colour, false) : nullptr);
			// If no texture can be loaded, the face keeps the one it had.
			if (texture)
				face->setAtlasTexture(texture.get());
		}
	}
	placeIcons();
}

// Shows either who affects this place or whom the given configuration would serve. Null hides the
// overlay but leaves highlights already set on other places.
void GBuildingNode::showServeArea(const GBuildingConfiguration* configuration)
{
	if (!configuration) {
		if (ServeAreaNode)
			ServeAreaNode->setVisible(false);
		return;
	}
	const int32_t type = configuration->getType();
	// For built configurations of these types the servers and bonus sources light up instead, and
	// the overlay node is left as it is.
	if (configuration->getLevel() > 0 && (type == 0 || type == 4 || type == 7)) {
		auto glow = [](GBuildingNode* place) {
			place->setHighlightColor(place->Configuration->getServeAreaIncomeBonus() > 0.f ? BlueGlow : GreenGlow);
		};
		for (const auto& entry : ServedBy)
			if (entry.second && hasServeArea(entry.second->Configuration.get()))
				glow(entry.second);
		for (GBuildingNode* source : BonusSources)
			glow(source);
		return;
	}
	// This rectangle decides only whether anything is drawn; the overlay's size comes from the
	// places found below.
	irr::core::recti serve = getServeRect(configuration);
	if (Level)
		serve.clipAgainst(Level->getPlayFieldBounds());
	if (serve.getWidth() == 0 && serve.getHeight() == 0) {
		if (ServeAreaNode)
			ServeAreaNode->setVisible(false);
		return;
	}
	const irr::core::vector3df& at = getPosition();
	// The box starts as this place's position and grows over the places in range. Both ends of
	// each place are compared, so a negative extent is covered too.
	float left = at.X, right = at.X, top = at.Y, bottom = at.Y;
	const std::vector<GBuildingNode*> inRange = getBuildingsInServeArea(configuration);
	for (GBuildingNode* place : inRange) {
		const irr::core::vector3df& p = place->getPosition();
		const irr::core::vector3df end = p + place->getBounds();
		left = std::min({left, p.X, end.X});
		right = std::max({right, p.X, end.X});
		top = std::min({top, p.Y, end.Y});
		bottom = std::max({bottom, p.Y, end.Y});
	}
	// Sizes snap to steps of 40, the height with one step more: 210 by 130 becomes 200 by 160.
	const float width = std::floor((right - left) / 40.f + 0.5f) * 40.f;
	const float height = (std::floor((bottom - top) / 40.f + 0.5f) + 1.f) * 40.f;
	const bool bonus = configuration->getServeAreaIncomeBonus() > 0.f;
	if (ServeAreaNode) {
		ServeAreaNode->setVisible(true);
		// The centre is made relative to this place, and subtracting its own depth puts the
		// overlay at -500 whatever depth the place has.
		ServeAreaNode->setPosition(
			irr::core::vector3df((left + right) / 2.f - at.X, (top + bottom) / 2.f - at.Y, -500.f - at.Z));
		ServeAreaNode->setBounds(irr::core::vector3df(width, height, 0.f));
		ServeAreaNode->setPivotPoint(irr::core::vector2df(width / 2.f, height / 2.f));
		const NameId state(bonus ? "Blue" : "Green");
		const korvix::State* current = ServeAreaNode->getCurrentState();
		// Set only on a change, so a repeated call doesn't set the same state again.
		if (!current || ServeAreaNode->getState(state) != current)
			ServeAreaNode->setState(state, nullptr, NameId());
		updateAbsoluteTransform();
	}
	const NameId name = configuration->getName();
	for (GBuildingNode* place : inRange) {
		if (place->State != ES_IDLE || place->Problem != EP_NONE)
			continue;
		// Places without guests stay dark, except those of level 0, which light up although they
		// add nothing to getServedGuests.
		if (place->Configuration->getGuestsCount(LevelConfiguration.get()) == 0 && place->Configuration->getLevel() != 0)
			continue;
		GBuildingNode* server = place->getServedBy(name);
		// The same claim rule as in getServedGuests: a place that pays another server of this name
		// isn't shown as gained.
		if (server && server != this)
			continue;
		place->setHighlightColor(bonus ? BlueGlow : GreenGlow);
	}
}

} // namespace quellbay
