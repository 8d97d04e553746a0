/*
 * Maps the "Type" text of an action element to the class that carries it out. Creation and the
 * test for a known type walk the same table, so they cannot disagree about a name. A new action
 * class needs its include and one row here; names match exactly, case included.
 */
#include "game/play/GTutorialAction.h"

#include "game/play/GBuildingCompletedAction.h"
#include "game/play/GBuildingCompletedOrExistAction.h"
#include "game/play/GBuildingPressAction.h"
#include "game/play/GControlPressAction.h"
#include "game/play/GGenerateBrokenBuildingRequestAction.h"
#include "game/play/GGenerateDirtyBuildingRequestAction.h"
#include "game/play/GGenerateLetterRequestAction.h"
#include "game/play/GGeneratePauseRequestAction.h"
#include "game/play/GGenerateSellBuildingRequestAction.h"
#include "game/play/GListItemHoveredAction.h"
#include "game/play/GListItemPressAction.h"
#include "game/play/GMouseClickAction.h"
#include "game/play/GTimedAction.h"
#include "game/play/GWaitDirtyAction.h"
#include "game/play/GWaitLetterAction.h"

#include <vector>

namespace quellbay {

namespace {

struct SActionType
{
	const wchar_t* Type;
	GTutorialAction* (*Create)();
};

// A constructor has no address to store, so each class gets a plain function of one common
// signature. The return converts to the base pointer, which fails to compile for a class not
// derived from GTutorialAction.
template <class TAction>
GTutorialAction* make()
{
	return new TAction();
}

// One row per action class.
const std::vector<SActionType>& actionTypes()
{
	// Built on the first lookup and kept for later ones.
	static const std::vector<SActionType> types = {
		{L"Timed", &make<GTimedAction>},
		{L"MouseClick", &make<GMouseClickAction>},
		{L"BuildingPress", &make<GBuildingPressAction>},
		{L"ControlPress", &make<GControlPressAction>},
		{L"ListItemPress", &make<GListItemPressAction>},
		{L"ListItemHovered", &make<GListItemHoveredAction>},
		{L"BuildingCompleted", &make<GBuildingCompletedAction>},
		{L"BuildingCompletedOrExist", &make<GBuildingCompletedOrExistAction>},
		{L"WaitDirty", &make<GWaitDirtyAction>},
		{L"WaitLetter", &make<GWaitLetterAction>},
		{L"GenerateSellBuildingRequest", &make<GGenerateSellBuildingRequestAction>},
		{L"GenerateBrokenBuildingRequest", &make<GGenerateBrokenBuildingRequestAction>},
		{L"GenerateDirtyBuildingRequest", &make<GGenerateDirtyBuildingRequestAction>},
		{L"GenerateLetterRequest", &make<GGenerateLetterRequestAction>},
		{L"GeneratePauseRequest", &make<GGeneratePauseRequestAction>},
	};
	return types;
}

} // namespace

// The caller owns the new action's first reference; the tutorial reader adopts it at once.
GTutorialAction* createTutorialAction(const std::wstring& type)
{
	for (const SActionType& row : actionTypes()) {
		if (type == row.Type)
			return row.Create();
	}
	// Also the answer to an empty type, as no row has one; the reader then leaves the action out.
	return nullptr;
}

bool isTutorialActionType(const std::wstring& type)
{
	for (const SActionType& row : actionTypes()) {
		if (type == row.Type)
			return true;
	}
	return false;
}

} // namespace quellbay
