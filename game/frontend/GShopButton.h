#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/nodes/ButtonNode.h"
#include "game/app/GameTypeIds.h"

namespace korvix {
class TextNode;
}

namespace quellbay {

// One upgrade on sale in the shop: a button that names its upgrade and shows
// what the shop decided about it. Its own children "PriceText" and "Bought"
// show the price and the bought mark; while bought it stays in the visual
// state "Bought" (else "Normal"), while locked in "Locked", otherwise in the
// ordinary control states.
class GShopButton : public korvix::ButtonNode
{
	KORVIX_NODE_TYPE(GShopButton, EGT_SHOP_BUTTON, ButtonNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	explicit GShopButton(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	// The state resolver of the button: "Bought" falls back to "Normal", the
	// others as every control's do.
	static korvix::NameId stateFallback(korvix::NameId missing);

	korvix::NameId getUpgradeName() const { return UpgradeName; }
	void setUpgradeName(korvix::NameId name) { UpgradeName = name; }
	bool isBought() const { return Bought; }
	bool isLocked() const { return Locked; }
	int32_t getPrice() const { return Price; }
	korvix::TextNode* getPriceText() const { return PriceText.get(); }
	korvix::BaseNode* getBoughtMark() const { return BoughtMark.get(); }

	void setBought(bool bought);
	void setLocked(bool locked);
	// Shown with "," between thousands while not bought; hidden at 0 or below.
	void setPrice(int32_t price);

	void onLoaded() override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	void onHoverChanged() override;
	void refreshHoverState() override;
	void refreshFocusState() override;

private:
	void bindOwnParts();
	// The bought or locked state when one holds; false leaves the control's own.
	bool showShopState();

	bool Bought = false;
	bool Locked = false;
	int32_t Price = 0;
	korvix::NameId UpgradeName;
	// own children, held so that one taken away meanwhile is never reached freed
	korvix::CSmartPointer<korvix::TextNode> PriceText;
	korvix::CSmartPointer<korvix::BaseNode> BoughtMark;
};

} // namespace quellbay
