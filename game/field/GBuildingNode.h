#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/ITimerListener.h"
#include "engine/scene/ControlNode.h"
#include "game/app/GameTypeIds.h"
#include "game/field/GFeatureState.h"
#include "game/level/GBuildingConfiguration.h"
#include "game/level/GLevelConfiguration.h"

#include <map>
#include <rect.h>
#include <string>
#include <vector>

namespace korvix {
class CContentManager;
class CSoundCue;
class SpriteNode;
class TextNode;
class TemplateCollectionNode;
} // namespace korvix

namespace quellbay {

class GBuildingTask;
class GGameLevelScene;

// One building place of a level's play field: which configuration stands on
// it, whether the player owns it, the job running on it (state) and what is
// wrong with it (problem), its sale and buyer offers and its features, all
// shown through children found in its template or cloned from the scene
// manager's template collection. Ticks every 50 ms on its scene's timers.
class GBuildingNode : public korvix::ControlNode, public korvix::ITimerListener
{
	KORVIX_NODE_TYPE(GBuildingNode, EGT_BUILDING_NODE, korvix::ControlNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	static constexpr uint32_t TickIntervalMs = 50;

	// What is being done on the place.
	enum EState
	{
		ES_IDLE = 0,
		ES_CONSTRUCTION = 1,
		ES_DEMOLITION = 2,
		ES_WORK = 3,
		ES_SERVING = 4,
		ES_FEATURE = 5
	};
	// What is wrong with it.
	enum EProblem
	{
		EP_NONE = 0,
		EP_BROKEN = 1,
		EP_DIRTY = 2,
		EP_NEEDS_RESTORING = 3,
		EP_NEEDS_SERVICE_4 = 4,
		EP_NEEDS_SERVICE_5 = 5
	};

	explicit GBuildingNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);
	~GBuildingNode() override;

	// --- attachment (the level)
	GGameLevelScene* getLevel() const { return Level; }
	// Borrowed: the level sets it when it takes the place and clears it when
	// it lets the place go.
	void setLevel(GGameLevelScene* level) { Level = level; }
	void setLevelConfiguration(GLevelConfiguration* configuration);
	GLevelConfiguration* getLevelConfiguration() const { return LevelConfiguration.get(); }
	// A private copy of the configuration; restore takes back what
	// saveStateForTask kept (the end of an aborted build or demolition).
	void setConfiguration(const GBuildingConfiguration* configuration, bool restore);
	GBuildingConfiguration* getConfiguration() const { return Configuration.get(); }
	GBuildingConfiguration* getPreviousConfiguration() const { return PreviousConfiguration.get(); }
	// What the level does when it lets the place go: the level, the bonus
	// sources and the servers are forgotten (queued events may hold the place).
	void detachFromLevel();

	// --- state and ownership
	void setOwned(bool owned);
	bool isOwned() const { return Owned; }
	int32_t getLuckinessType() const { return LuckinessType; }
	void setLuckinessType(int32_t type);
	void setState(int32_t state, GBuildingTask* task);
	int32_t getState() const { return State; }
	GBuildingTask* getTask() const { return Task; }
	// Clears the task pointer while it names that task.
	void forgetTask(const GBuildingTask* task);
	void setProblem(int32_t problem);
	int32_t getProblem() const { return Problem; }
	void saveStateForTask();
	bool isOperating() const;
	float getTaskProgress() const;
	void abortTask();
	int32_t getTimeSinceLetter() const { return TimeSinceLetter; }
	void setTimeSinceLetter(int32_t ms) { TimeSinceLetter = ms; }
	int32_t getTimeSinceWork() const { return TimeSinceWork; }
	void setTimeSinceWork(int32_t ms) { TimeSinceWork = ms; }

	// --- features
	void activateFeature(int32_t index);
	bool isFeatureUnlocked(int32_t index) const;
	// 2 outside the records.
	int32_t getFeatureState(int32_t index) const;
	float getFeatureProgress(int32_t index) const;
	float getFeaturesIncome() const;
	void updateFeatures(int32_t elapsedMs);
	const std::vector<GFeatureState>& getFeatureStates() const { return FeatureStates; }

	// --- serve areas and income
	irr::core::recti getServeRect(const GBuildingConfiguration* configuration) const;
	irr::core::recti getSelfRect() const;
	std::vector<GBuildingNode*> getBuildingsInServeArea(const GBuildingConfiguration* configuration) const;
	GBuildingNode* getServedBy(korvix::NameId name) const;
	void setServedBy(korvix::NameId name, GBuildingNode* place);
	void claimServedBuildings();
	// The flag selects nothing: both counts are the same.
	int32_t getServedGuests(const GBuildingConfiguration* configuration, bool withBoost = true) const;
	float getIncome(const GBuildingConfiguration* configuration = nullptr) const;
	std::wstring formatIncomeText(const GBuildingConfiguration* configuration = nullptr) const;
	void recalculateIncomeBonus();
	float getIncomeBonusPercent() const { return IncomeBonusPercent; }
	const std::vector<GBuildingNode*>& getBonusSources() const { return BonusSources; }
	void refreshSmileIcon();
	void showServeArea(const GBuildingConfiguration* configuration);

	// --- sale and buyer offers
	float getPrice(const GBuildingConfiguration* configuration = nullptr) const;
	int32_t getOfferPrice() const;
	void setForSale(bool forSale);
	bool isForSale() const { return ForSale; }
	void setBuyRequest(bool buyRequest);
	bool hasBuyRequest() const { return BuyRequest; }
	void declineBuyRequest();
	void resetSale();
	void updateSale(int32_t elapsedMs);
	int32_t getSaleTimer() const { return SaleTimer; }
	int32_t getSaleElapsed() const { return SaleElapsed; }
	float getOfferRatio() const { return OfferRatio; }
	void postPanelRefresh();

	// --- visuals
	void setHighlightColor(irr::video::SColor colour);
	void previewConfiguration(const GBuildingConfiguration* configuration);
	void setWorkersText(int32_t workers);
	void refreshStars(int32_t level, int32_t hiddenStar);
	void refreshFeatureIcons();
	void placeIcons();
	irr::core::vector3df getStarCentre() const;
	void playActivitySound();
	void stopActivitySound();
	korvix::NameId chooseActivityCue() const;

	// The children the template gave the place (lent; null when missing).
	korvix::BaseNode* getStarIcons() const { return StarIcons.get(); }
	const std::vector<korvix::SpriteNode*>& getStars() const { return Stars; }
	korvix::TextNode* getSmileIcon() const { return SmileIcon.get(); }
	korvix::BaseNode* getForSaleNode() const { return ForSaleNode.get(); }
	korvix::TextNode* getPriceText() const { return PriceText; }
	korvix::BaseNode* getPhoneIcon() const { return PhoneIcon.get(); }
	korvix::BaseNode* getProblemIcon() const { return ProblemIcon.get(); }
	korvix::BaseNode* getSelector() const { return Selector; }
	// Finds "Selector" in the template root again, after a job swapped it.
	void rebindSelector();
	korvix::BaseNode* getServeAreaNode() const { return ServeAreaNode.get(); }
	korvix::TextNode* getWorkersText() const { return WorkersText.get(); }
	korvix::BaseNode* getFeatureIcon(int32_t index) const;
	korvix::BaseNode* getMoneyBurst() const { return MoneyBurst.get(); }

	// --- ITimerListener
	bool onTick(uint32_t milliseconds) override;

	// --- ControlNode
	void onLoaded() override {}
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onChildrenStateDone(korvix::CEventSceneChildrenStateEnded* event) override;
	void bindTemplateParts() override;
	void playPressState() override;
	void refreshHoverState() override {}
	void onPressedChanged() override {}
	void onHoverChanged() override;
	void refreshFocusState() override;
	void onEnabledChanged() override {}
	bool onMouseDown(korvix::CEventSystemMouseLeftDown* event) override;
	bool onMouseUp(korvix::CEventSystemMouseLeftUp* event) override;

private:
	korvix::TemplateCollectionNode* getTemplates() const;
	korvix::CContentManager* getContent() const;
	// A copy of the collection's template as a child of the place, held; null without the template.
	korvix::CSmartPointer<korvix::BaseNode> cloneTemplate(const char* name);
	// The child of the place, of its template root, else a clone added to the template root.
	korvix::CSmartPointer<korvix::TextNode> findOrCloneText(const char* name);
	void setChildrenStateNamed(const std::string& name);
	void showFeatureStop(size_t index);
	void setFeatureIconState(size_t index, const char* state);
	void showFeatureFill(size_t index, float fraction);
	void finishFeature(size_t index, const GActiveFeature& feature);
	bool isPaused() const;
	void playCue(const char* name) const;
	int32_t drawMs(const irr::core::vector2df& range) const;
	std::wstring priceText(float price) const;
	void showPrice(float price);
	void placeIconAt(korvix::BaseNode* icon, const irr::core::vector3df& home);
	bool hasKeyboardFocus() const;
	void followSceneTimers();

	irr::core::vector3df WorkersTextHome{0.f, 0.f, 0.f};
	irr::core::vector3df SmileIconHome{0.f, 0.f, 0.f};
	int32_t State = ES_IDLE;
	// not counted: the level owns the task; cleared by forgetTask
	GBuildingTask* Task = nullptr;
	korvix::CSmartPointer<korvix::CSoundCue> ActivitySound;
	std::vector<GFeatureState> FeatureStates;
	std::vector<GFeatureState> SavedFeatureStates;
	bool Owned = false;
	bool ForSale = false;
	bool BuyRequest = false;
	float OfferRatio = 1.f;
	int32_t SaleTimer = 0;
	int32_t SaleElapsed = 0;
	int32_t TimeSinceLetter = 5000;
	int32_t TimeSinceWork = 10000;
	int32_t Problem = EP_NONE;
	int32_t SavedProblem = EP_NONE;
	// not counted: set and cleared by the level that holds the place
	GGameLevelScene* Level = nullptr;
	korvix::CSmartPointer<GLevelConfiguration> LevelConfiguration;
	korvix::CSmartPointer<GBuildingConfiguration> Configuration;
	korvix::CSmartPointer<GBuildingConfiguration> PreviousConfiguration;
	float IncomeBonusPercent = 0.f;
	// not counted: places of the same level, cleared when the level lets go
	std::vector<GBuildingNode*> BonusSources;
	std::map<korvix::NameId, GBuildingNode*> ServedBy;
	korvix::CSmartPointer<korvix::BaseNode> StarIcons;
	std::vector<korvix::SpriteNode*> Stars;
	korvix::CSmartPointer<korvix::TextNode> SmileIcon;
	korvix::CSmartPointer<korvix::BaseNode> ForSaleNode;
	korvix::TextNode* PriceText = nullptr;
	korvix::CSmartPointer<korvix::BaseNode> PhoneIcon;
	korvix::CSmartPointer<korvix::BaseNode> ProblemIcon;
	korvix::BaseNode* Selector = nullptr;
	korvix::CSmartPointer<korvix::BaseNode> ServeAreaNode;
	korvix::CSmartPointer<korvix::TextNode> WorkersText;
	korvix::CSmartPointer<korvix::BaseNode> Feature1Icon;
	korvix::CSmartPointer<korvix::BaseNode> Feature2Icon;
	irr::core::vector3df Feature1IconHome{0.f, 0.f, 0.f};
	irr::core::vector3df Feature2IconHome{0.f, 0.f, 0.f};
	korvix::CSmartPointer<korvix::BaseNode> MoneyBurst;
	int32_t LuckinessType = 0;
};

// The node as a building place when it is one, else null.
inline GBuildingNode* asBuildingNode(korvix::BaseNode* node) { return korvix::nodeCast<GBuildingNode>(node); }

} // namespace quellbay
