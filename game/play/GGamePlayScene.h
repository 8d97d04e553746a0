#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/NameId.h"
#include "game/app/GBaseSceneNode.h"

#include <array>
#include <string>
#include <vector>

namespace korvix {
class BaseProgressBarNode;
class CProfile;
class CSoundManager;
class CTextDictionary;
class CheckBoxNode;
class ControlNode;
class ListNode;
class TabSceneNode;
class TextNode;
} // namespace korvix

namespace quellbay {

class GBuildingConfiguration;
class GBuildingNode;
class GEllipseSectorNode;
class GObjectives;
class GPurchaseOption;
class GGameLevelScene;
class GGameEvent;
class GLevelConfiguration;
class GTutorial;

// The panel around and over a running level: it holds the level scene manager
// under "InternalGamePlayScene", so the play field is drawn inside the panel
// and the level's events reach it; runs the clock, the day bar, the level
// music and the tips window on a 20 ms scene timer; and stops the level while
// a dialog covers it.
class GGamePlayScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GGamePlayScene, EGT_GAME_PLAY_SCENE, GBaseSceneNode)
	KORVIX_DECLARE_EVENT_MAP()
public:
	static constexpr uint32_t TickIntervalMs = 20;
	static constexpr uint32_t MusicDelayMs = 2000;
	static constexpr int32_t AlmostEndMs = 15000;
	static constexpr int32_t TipShownMs = 10000;
	static constexpr int32_t TipPauseMs = 30000;
	// Tips start above this level number.
	static constexpr int32_t LastLevelWithoutTips = 2;

	enum EPendingStep
	{
		EPS_NONE = 0,
		EPS_OPEN_OBJECTIVES = 1,
		EPS_START_TUTORIAL = 2,
		EPS_NEXT_ACHIEVEMENT = 3
	};

	enum ETab
	{
		ET_HOTELS = 0,
		ET_FACTORIES = 1,
		ET_JOYS = 2,
		ET_MATERIALS = 3,
		ET_WORKERS = 4,
		ET_BUILDING = 5,
		ET_BUY = 6,
		ET_INFO = 7,
		ET_OFFER = 8,
		ET_PLACE = 9
	};

	explicit GGamePlayScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);
	~GGamePlayScene() override;

	void onLoaded() override;
	// The fields of this class are not copied.
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;

	// Binds the level of that folder ("levels/<name>/"); false, with nothing
	// bound, when the folder's configuration or the application is missing.
	bool loadLevel(const std::string& folder, GGameLevelScene* level);

	bool onTick(uint32_t milliseconds) override;
	bool onKeyUp(korvix::CEventSystemKeyUp* event) override;
	bool onWindowActivated(korvix::CEventSystemFlowFocus* event) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onSceneTransitionFinished(korvix::CEventSceneTransitionFinished* event) override;
	// A building place that loses the focus hides its serve area.
	bool onControlFocusLost(korvix::CEventControlUnfocused* event) override;

	// The tab that fits a selection: the level information without one,
	// buying, the offer, the building or the empty place.
	static int32_t tabForSelection(const GBuildingNode* selected);
	void highlightPlaces(const GBuildingConfiguration* configuration, GBuildingNode* place);

	// --- build menu
	void enableCategoryButtons();
	void fillHotelsList();
	void fillFactoriesList();
	void fillJoysList();
	bool openBuildCategory(int32_t category);
	// Pointing at an item of a build list previews it on the selected empty
	// place; a locked item ends the preview.
	void previewBuildItem(korvix::ListNode* list, int32_t item);
	void endBuildPreview();
	GBuildingNode* getHoveredPlace() const { return HoveredPlace.get(); }
	// The feature button under the pointer (0, 1) or -1.
	int32_t getHoveredFeature() const { return HoveredFeature; }
	void setHoveredFeature(int32_t feature) { HoveredFeature = feature; }
	const GBuildingConfiguration* getHoveredConfiguration() const { return HoveredConfiguration.get(); }
	void showBuildTabHint(int32_t category, korvix::BaseNode* tab, const GBuildingConfiguration* configuration,
		GBuildingNode* place);

	// --- tabs (GGamePlaySceneTabs.cpp)
	void showControl(korvix::BaseNode* node, bool shown);
	void fillPlaceTab();
	void fillBuildingTab();
	void fillBuyTab();
	void fillOfferTab();
	void setupHotelButtons(GBuildingNode* building, korvix::BaseNode* node);
	void setupCustomServiceButtons(GBuildingNode* building, korvix::BaseNode* node);
	void setupJoyButtons(GBuildingNode* building, korvix::BaseNode* node);
	// value -1 shows no progress, else 0..1
	void setFeatureButtonProgress(korvix::BaseNode* button, float value);
	void fillBuildingInfo(korvix::BaseNode* info, const GBuildingConfiguration* configuration, GBuildingNode* building,
		bool fullDescription);
	void getTaskTexts(GBuildingNode* building, std::wstring& title, std::wstring& hint);
	void updateMaterialsTab();
	void updateWorkersTab();
	void fillMaterialsList();
	void fillWorkersList();
	void refreshAllTabs();
	void refreshBuildListAffordability(int32_t category);
	void buildFromList(korvix::ListNode* list, int32_t item);

	// --- hints and tooltips (GGamePlaySceneHints.cpp)
	void showPlaceHint(korvix::ControlNode* control = nullptr);
	void showBuildingTabHint(korvix::ControlNode* control = nullptr);
	void showBuyTabHint(korvix::ControlNode* control = nullptr);
	void showOfferTabHint(korvix::ControlNode* control = nullptr);
	void showMaterialsHint(const GPurchaseOption* option, bool enabled);
	void showWorkersHint(const GPurchaseOption* option, bool enabled);
	// The costs tooltips over the panel; each remembers what it shows, so
	// that the HUD refresh shows it again with the tints of the new stock.
	void showMaterialsWorkersTooltip(const irr::core::vector3df& position, const std::wstring& title, int32_t materials,
		int32_t workers);
	void showMoneyTooltip(const irr::core::vector3df& position, const std::wstring& title, bool compareWithMoney,
		int32_t amount);
	void showWorkersTooltip(const irr::core::vector3df& position, const std::wstring& title, int32_t workers);
	void showFeatureTooltip(const irr::core::vector3df& position, const std::wstring& text);
	// The bubble over a place: its name, income and guests.
	void showBuildingInformation(const GBuildingConfiguration* configuration, GBuildingNode* place);
	bool onControlHovered(korvix::CEventControlHovered* event) override;
	bool onControlUnhovered(korvix::CEventControlUnhovered* event) override;
	bool onListItemHovered(korvix::CEventListItemHovered* event) override;
	const std::wstring& getTooltipTitle() const { return TooltipTitle; }

	// --- panel actions (GGamePlaySceneActions.cpp)
	bool onControlPressed(korvix::CEventControlActivated* event) override;
	bool onListItemPressed(korvix::CEventListItemPressed* event) override;

	// --- HUD and goals (GGamePlaySceneHud.cpp)
	bool refreshHud();
	void fillLevelInfoTab();
	void setupGoals();
	void updateRating();
	// Captions stacked downward from the first box, each below the text of
	// the one before; boxes beyond the objectives hidden.
	void fillGoals(const std::vector<korvix::CheckBoxNode*>& boxes, const GObjectives* objectives, bool withProgress);
	void updateGoals();

	// --- level end (GGamePlaySceneLevelEnd.cpp)
	bool completeLevel(bool skipTimeCheck);
	void checkMoneyAchievements();
	bool showNextAchievement();
	bool openLevelCompleted();
	void playMoneyBurst(GBuildingNode* place);
	const std::vector<int32_t>& getPendingAchievements() const { return PendingAchievements; }

	// --- tutorial (GGamePlaySceneTutorial.cpp); false when no tutorial runs
	bool skipTutorial();
	// Every registration of the tutorial undone, then stopped and released.
	void removeTutorial();
	GTutorial* getTutorial() const { return Tutorial.get(); }
	bool isTutorialStarted() const { return TutorialStarted; }

	GGameLevelScene* getLevel() const { return Level.get(); }
	korvix::NameId getMusicCue() const override { return MusicCue; }
	int32_t getPendingStep() const { return PendingStep; }
	bool isEntered() const { return Entered; }
	bool isObjectivesShown() const { return ObjectivesShown; }
	bool isForceCompleted() const { return ForceCompleted; }
	bool isMusicStarted() const { return MusicStarted; }
	bool isAlmostEndPlaying() const { return AlmostEndPlaying; }
	korvix::BaseNode* getTipWindow() const { return TipWindow; }
	int32_t getTipTimer() const { return TipTimer; }
	const std::vector<std::wstring>& getShownTips() const { return ShownTips; }

	korvix::BaseNode* getInternalScene() const { return InternalScene; }
	korvix::TabSceneNode* getActionsTabs() const { return ActionsTabs; }
	korvix::ListNode* getHotelsList() const { return HotelsList; }
	korvix::ListNode* getJoysList() const { return JoysList; }
	korvix::ListNode* getFactoriesList() const { return FactoriesList; }
	korvix::BaseNode* getTimeArrow() const { return TimeArrow; }
	korvix::TextNode* getTimeText() const { return TimeText; }
	korvix::TextNode* getTargetTimeText() const { return TargetTimeText; }
	GEllipseSectorNode* getTimeSector() const { return TimeSector; }
	korvix::BaseProgressBarNode* getDayBar() const { return DayBar; }
	korvix::BaseNode* getRatingNode() const { return RatingNode; }
	const std::vector<korvix::CheckBoxNode*>& getGoalChecks() const { return GoalChecks; }

private:
	bool onLevelCompletedEvent(GGameEvent* event);
	bool onIncomePaid(GGameEvent* event);
	bool onBuildingSelection(GGameEvent* event);
	bool onUnusedEvent(GGameEvent* event);
	bool onLevelStateChanged(GGameEvent* event);
	bool onConstructionFinished(GGameEvent* event);
	bool onFeatureIncome(GGameEvent* event);
	bool onResourcesReturned(GGameEvent* event);

	void lookUpNodes();
	void runPendingStep(int32_t step);
	void updateClock();
	void updateTips(uint32_t milliseconds);
	void fillBuildList(int32_t category);
	korvix::ListNode* buildList(int32_t category) const;
	int32_t categoryOf(const korvix::ListNode* list) const;
	void resetBuildTabHints();
	void hideGuestsInfo();
	void openOver(const char* path);
	void placeTipWindow();
	korvix::CSoundManager* soundManager() const;
	void playSound(const char* name);
	void stopSound(const char* name);
	void pauseLevelSounds(bool paused);
	void enableLevelTimers(bool enabled);
	const GLevelConfiguration* levelConfiguration() const;
	void createTutorial(const std::string& folder, const korvix::CProfile& profile);
	void startTutorial();
	void updateTutorial(uint32_t milliseconds);
	// Asked before this scene, the level, the tabs and every place.
	void listenFirst(GTutorial* tutorial, bool listening);

	// --- tabs (GGamePlaySceneTabs.cpp)
	korvix::CTextDictionary* textDictionary() const;
	void fillPurchaseList(korvix::BaseNode* tab, korvix::BaseNode* progress, korvix::BaseNode* buttons, const char* listName,
		const char* templatePrefix, bool materials);

	std::vector<int32_t> PendingAchievements;
	bool ForceCompleted = false;
	korvix::BaseNode* InternalScene = nullptr;
	korvix::BaseNode* GameMenu = nullptr;
	korvix::TextNode* MoneyText = nullptr;
	korvix::TextNode* IncomeText = nullptr;
	korvix::BaseProgressBarNode* DayBar = nullptr;
	korvix::BaseNode* RatingNode = nullptr;
	korvix::TextNode* RatingText = nullptr;
	korvix::BaseProgressBarNode* RatingBar = nullptr;
	std::array<korvix::BaseNode*, 6> RatingStars{};
	std::array<korvix::BaseNode*, 6> InfoRatingStars{};
	korvix::BaseNode* TimeNode = nullptr;
	GEllipseSectorNode* TimeSector = nullptr;
	korvix::TextNode* TimeText = nullptr;
	korvix::TextNode* TargetTimeText = nullptr;
	korvix::BaseNode* TimeArrow = nullptr;
	std::vector<korvix::CheckBoxNode*> GoalChecks;
	std::array<korvix::CheckBoxNode*, 4> InfoGoalChecks{};
	korvix::TabSceneNode* ActionsTabs = nullptr;
	korvix::BaseNode* HotelsTab = nullptr;
	korvix::ListNode* HotelsList = nullptr;
	korvix::BaseNode* JoysTab = nullptr;
	korvix::ListNode* JoysList = nullptr;
	korvix::BaseNode* FactoriesTab = nullptr;
	korvix::ListNode* FactoriesList = nullptr;
	korvix::BaseNode* BuyTab = nullptr;
	korvix::BaseNode* InfoTab = nullptr;
	korvix::BaseNode* OfferTab = nullptr;
	korvix::BaseNode* PlaceTab = nullptr;
	korvix::TextNode* MaterialsAmountText = nullptr;
	korvix::TextNode* WorkersAmountText = nullptr;
	korvix::BaseNode* BuildingTab = nullptr;
	korvix::ControlNode* BuildingProgressNode = nullptr;
	korvix::TextNode* BuildingProgressHint = nullptr;
	korvix::TextNode* BuildingHint = nullptr;
	korvix::BaseNode* MaterialsTab = nullptr;
	korvix::BaseNode* MaterialsProgressNode = nullptr;
	korvix::BaseNode* MaterialsButtonsNode = nullptr;
	korvix::TextNode* MaterialsHint = nullptr;
	korvix::BaseNode* WorkersTab = nullptr;
	korvix::BaseNode* WorkersProgressNode = nullptr;
	korvix::BaseNode* WorkersButtonsNode = nullptr;
	korvix::TextNode* WorkersHint = nullptr;
	korvix::BaseNode* MaterialsWorkersTooltip = nullptr;
	korvix::BaseNode* WorkersTooltip = nullptr;
	korvix::BaseNode* MoneyTooltip = nullptr;
	korvix::BaseNode* FeatureTooltip = nullptr;
	korvix::BaseNode* IncomeGuestsInfo = nullptr;
	korvix::BaseNode* GuestsInfo = nullptr;
	int32_t HoveredFeature = -1;
	// counted: a place may switch its configuration while it is hovered
	korvix::CSmartPointer<GBuildingNode> HoveredPlace;
	korvix::CSmartPointer<GBuildingConfiguration> HoveredConfiguration;
	korvix::CSmartPointer<GGameLevelScene> Level;
	korvix::CSmartPointer<GTutorial> Tutorial;
	korvix::BaseNode* TipWindow = nullptr;
	int32_t TipTimer = 0;
	std::vector<std::wstring> ShownTips;
	bool ObjectivesShown = false;
	bool TutorialStarted = false;
	korvix::NameId MusicCue;
	bool MusicStarted = false;
	bool AlmostEndPlaying = false;
	bool Entered = false;
	int32_t PendingStep = EPS_NONE;

	// hover, tooltips and level end
	std::wstring TooltipTitle;
	int32_t TooltipValueA = 0;
	int32_t TooltipValueB = 0;
	int32_t TooltipValueC = 0;
	// the profile's "LevelIndex" when the level was bound: results go under it
	int32_t PlayedLevelIndex = -1;
	void selectAgain(GBuildingNode* building);
	static void hideNode(korvix::BaseNode* node);
	// the hotels', joys' and factories' build lists
	static bool isBuildListName(korvix::NameId name);
	bool activateAndRefill(GGameLevelScene* level, GBuildingNode* building, int32_t feature);
	const GBuildingConfiguration* nextConfiguration(const GBuildingConfiguration* configuration) const;
};

} // namespace quellbay
