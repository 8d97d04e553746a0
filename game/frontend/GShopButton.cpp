/*
 * Lays two shop states, bought and locked, over the ordinary look of a button. The setters store
 * what the shop decided, adjust the price and mark children, and ask for a visual refresh. The
 * hover and focus overrides all go through showShopState() first and reach the button's own
 * behaviour only when neither state holds, so moving the pointer over a bought or locked button
 * does not change its look.
 */
#include "game/frontend/GShopButton.h"

#include "engine/core/StringHelpers.h"
#include "engine/nodes/NodeProperties.h"
#include "engine/nodes/TextNode.h"
#include "engine/properties/PropertyData.h"

namespace quellbay {

using namespace korvix;

namespace {

GShopButton& asShopButton(BaseNode& node) { return static_cast<GShopButton&>(node); }
const GShopButton& asShopButton(const BaseNode& node) { return static_cast<const GShopButton&>(node); }

} // namespace

// Both tables carry the same property: the first reads it as a name, the file table as a string on
// condition that it is not empty. Both set it through propertyToNameId().
KORVIX_PROPERTY_TABLE(GShopButton, ButtonNode,
	table.push_back({"UpgradeName",
		[](BaseNode& node, const IPropertyData* value) { asShopButton(node).setUpgradeName(propertyToNameId(value)); },
		[](const BaseNode& node) { return makePropertyData(asShopButton(node).getUpgradeName()); }}))

KORVIX_PROPERTY_FILE_TABLE(GShopButton, ButtonNode,
	table.push_back({"UpgradeName",
		[](const BaseNode& node) {
			const NameId name = asShopButton(node).getUpgradeName();
			return valueIf(!name.isEmpty(), name.toString());
		},
		[](BaseNode& node, const IPropertyData* value) { asShopButton(node).setUpgradeName(propertyToNameId(value)); }}))

GShopButton::GShopButton(const ContentId& id, BaseNode* parent, INodeOwner* owner) : ButtonNode(id, nullptr, owner)
{
	// The base gets no parent, and the button joins it only here, when its base and fields are
	// constructed. A parent that inspects its new child thus meets a complete GShopButton.
	if (parent)
		parent->addChild(this);
}

NameId GShopButton::stateFallback(NameId missing)
{
	if (missing == NameId("Bought"))
		return NameId("Normal");
	return ControlNode::visualStateFallback(missing);
}

void GShopButton::bindOwnParts()
{
	PriceText = findPart<TextNode>(this, NameId("PriceText"));
	BoughtMark = findPart(this, NameId("Bought"));
}

void GShopButton::onLoaded()
{
	ButtonNode::onLoaded();
	bindOwnParts();
}

void GShopButton::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	ButtonNode::copyFrom(source, owner);
	const auto* button = nodeCast<GShopButton>(const_cast<BaseNode*>(source));
	// Only the upgrade name is taken over. Bought, Locked and Price stay as they are in this
	// button until the shop sets them.
	if (button && button != this)
		UpgradeName = button->UpgradeName;
	// Searched again below this button, so that a copy refers to its own price and mark and not to
	// those of the source.
	bindOwnParts();
}

void GShopButton::setBought(bool bought)
{
	Bought = bought;
	if (PriceText)
		PriceText->setVisible(!Bought);
	if (BoughtMark)
		BoughtMark->setVisible(Bought);
	refreshFocusState();
}

void GShopButton::setLocked(bool locked)
{
	Locked = locked;
	if (PriceText)
		PriceText->setVisible(!Bought);
	refreshFocusState();
}

void GShopButton::setPrice(int32_t price)
{
	Price = price;
	// While bought, only the number is stored and the text is left alone. Otherwise a price of
	// 12500 appears as "12,500".
	if (Bought || !PriceText)
		return;
	PriceText->setVisible(Price > 0);
	if (Price > 0)
		PriceText->setText(formatThousands(Price, L','));
}

bool GShopButton::showShopState()
{
	if (!Bought && !Locked)
		return false;
	// Bought wins when both flags are set.
	setChildrenState(NameId(Bought ? "Bought" : "Locked"), &GShopButton::stateFallback);
	return true;
}

void GShopButton::onHoverChanged()
{
	if (!showShopState())
		ButtonNode::onHoverChanged();
}

void GShopButton::refreshHoverState()
{
	if (!showShopState())
		ButtonNode::refreshHoverState();
}

void GShopButton::refreshFocusState()
{
	if (!showShopState())
		ButtonNode::refreshFocusState();
}

} // namespace quellbay
