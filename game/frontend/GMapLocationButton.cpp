/*
 * Shows one level's state on the map through sprites found in the button's template.
 * bindTemplateParts looks up the parts, and the setters skip whatever was not found. The platform
 * picture depends on call order: setEnabled picks the first one, then setUpgradesBought and
 * setMiniGame may replace it, the last call winning. Of this class's own fields, only the level
 * name is copied and listed as a property.
 */
#include "game/frontend/GMapLocationButton.h"

#include "engine/nodes/AtlasTexture.h"
#include "engine/content/CContentManager.h"
#include "engine/nodes/NodeProperties.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/Base.h"
#include "engine/scene/State.h"

namespace quellbay {

using namespace korvix;

namespace {

// The cast is unchecked: the node handed in must really be a GMapLocationButton.
GMapLocationButton& asLocation(BaseNode& node) { return static_cast<GMapLocationButton&>(node); }
const GMapLocationButton& asLocation(const BaseNode& node) { return static_cast<const GMapLocationButton&>(node); }

} // namespace

KORVIX_PROPERTY_TABLE(GMapLocationButton, ButtonNode,
	table.push_back({"AssociatedLevelName",
		[](BaseNode& node, const IPropertyData* value) { asLocation(node).setAssociatedLevelName(propertyToString(value)); },
		[](const BaseNode& node) { return makePropertyData(asLocation(node).getAssociatedLevelName()); }}))

KORVIX_PROPERTY_FILE_TABLE(GMapLocationButton, ButtonNode,
	table.push_back({"AssociatedLevelName",
		[](const BaseNode& node) {
			const std::string& name = asLocation(node).getAssociatedLevelName();
			return valueIf(!name.empty(), name);
		},
		[](BaseNode& node, const IPropertyData* value) { asLocation(node).setAssociatedLevelName(propertyToString(value)); }}))

GMapLocationButton::GMapLocationButton(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: ButtonNode(id, nullptr, owner)
{
	// ButtonNode gets a null parent and the node is attached here, when the base is fully built
	// and this class's overrides are in force.
	if (parent)
		parent->addChild(this);
}

void GMapLocationButton::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	ButtonNode::copyFrom(source, owner);
	const auto* location = nodeCast<GMapLocationButton>(const_cast<BaseNode*>(source));
	if (location && location != this)
		AssociatedLevelName = location->AssociatedLevelName;
}

void GMapLocationButton::bindTemplateParts()
{
	ButtonNode::bindTemplateParts();
	// Cleared before the lookup, so that an early return leaves null and not a pointer into the
	// previous template.
	Selector = nullptr;
	StarGroup = nullptr;
	StarSprite = nullptr;
	Platform = nullptr;
	ControlNode* root = getTemplateRoot();
	if (!root)
		return;
	Selector = root->findChild(NameId("Selector"), 1);
	StarGroup = root->findChild(NameId("Star"), 1);
	if (!StarGroup)
		return;
	StarSprite = nodeCast<SpriteNode>(StarGroup->findChild(NameId("Star"), 1));
	Platform = nodeCast<SpriteNode>(StarGroup->findChild(NameId("Platform"), 1));
}

void GMapLocationButton::showPicture(SpriteNode* sprite, const char* path)
{
	CContentManager* content = getContentId().getOwner();
	// A null path or a missing content manager gives a null texture, which takes the picture off
	// the sprite. The sprite itself must not be null.
	auto texture = CSmartPointer<AtlasTexture>::adopt(content && path ? content->loadAtlasTexture(path, false) : nullptr);
	sprite->setAtlasTexture(texture.get());
}

void GMapLocationButton::setEnabled(bool enabled)
{
	ButtonNode::setEnabled(enabled);
	if (!StarSprite || !Platform)
		return;
	StarSprite->setVisible(enabled);
	showPicture(Platform, enabled ? NormalPlatform : GreyPlatform);
}

void GMapLocationButton::setUpgradesBought(bool bought)
{
	if (Platform && isEnabled())
		showPicture(Platform, bought ? NormalPlatform : RedPlatform);
}

void GMapLocationButton::setMiniGame(bool miniGame)
{
	// False changes nothing; the way back from green is another setEnabled or setUpgradesBought
	// call.
	if (Platform && isEnabled() && miniGame)
		showPicture(Platform, GreenPlatform);
}

void GMapLocationButton::setStar(int kind)
{
	if (StarSprite)
		showPicture(StarSprite, kind == 2 ? GoldStar : kind == 1 ? SilverStar : nullptr);
}

void GMapLocationButton::setSelected(bool selected)
{
	if (Selector)
		Selector->setVisible(selected);
}

void GMapLocationButton::startWave(float phase)
{
	if (!StarGroup)
		return;
	CSmartPointer<BaseNode> keep(StarGroup);
	StarGroup->setState(NameId("Wave"), nullptr, NameId());
	State* wave = StarGroup->getState(NameId("Wave"));
	Base* first = wave ? wave->itemAt(0) : nullptr;
	if (!first)
		return;
	// The phase must not be negative, because the product is converted to unsigned. A length of
	// 1000 with phase 0.5 starts the wave at 500.
	const uint32_t length = first->getLength();
	first->apply(static_cast<uint32_t>(static_cast<float>(length) * phase), true);
}

} // namespace quellbay
