/*
 * Shows a vector of items through a small set of cloned elements, so a long list needs no node per
 * item. Binding the template finds the Element part, notes where its texts and pictures sit,
 * clones it and fills the clones; scrolling then changes TopItem and refills the same nodes.
 * SelectedItem and TopItem are item indexes, which itemShownAt and itemToSlot relate to slots.
 * setTopItem and selectItem call each other to keep window, focus and selection in step. Keys,
 * buttons and the slider go through those two, and results are queued to the parent as events.
 */
#include "engine/nodes/ListNode.h"

#include "engine/core/CLogger.h"
#include "engine/core/SystemEvents.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/CheckBoxNode.h"
#include "engine/nodes/NodeProperties.h"
#include "engine/nodes/NodePropertyValues.h"
#include "engine/nodes/SliderNode.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/CPropertyDataStringWArray.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace korvix {

namespace {

// The casts are unchecked, so the node passed in must be a ListNode.
ListNode& asList(BaseNode& node) { return static_cast<ListNode&>(node); }
const ListNode& asList(const BaseNode& node) { return static_cast<const ListNode&>(node); }

CSmartPointer<IPropertyData> makeStringsData(const std::vector<std::wstring>& strings)
{
	return CSmartPointer<IPropertyData>::adopt(new CPropertyDataStringWArray(strings));
}

// Elements along one side of the list: the side over the element's, truncated,
// at least 1; 0 for a size no element fits.
int32_t elementsAlong(float listSize, float elementSize)
{
	// A side of 250 with elements of 100 gives 2. The negated test below also sends a NaN to 1.
	const double count = std::floor(static_cast<double>(listSize) / elementSize);
	if (!(count >= 1.0))
		return 1;
	// The cap is applied before the cast, because converting a double outside the int32_t range is
	// undefined.
	return count > ListNode::MaxElements ? ListNode::MaxElements : static_cast<int32_t>(count);
}

// The plain node that holds the elements; it passes pointer and key events on
// to them, as the list's own children get them.
class CElementContainer : public BaseNode
{
public:
	explicit CElementContainer(const ContentId& id) : BaseNode(id) { CategoryMask |= EEC_MOUSE | EEC_KEYBOARD; }
};

} // namespace

KORVIX_EVENT_MAP(ListNode, ControlNode,
	map.on(CEventControlClicked::TypeId, &ListNode::onElementClicked);
	map.on(CEventControlActivated::TypeId, &ListNode::onElementActivated);
	map.on(CEventControlHovered::TypeId, &ListNode::onElementHovered);
	map.on(CEventValueChanged::TypeId, &ListNode::onSliderChanged))

KORVIX_PROPERTY_TABLE(ListNode, ControlNode,
	table.push_back({"SelectedItem",
		[](BaseNode& node, const IPropertyData* value) { asList(node).selectItem(propertyToInt(value), true); },
		[](const BaseNode& node) { return makePropertyData(asList(node).getSelectedItem()); }});
	table.push_back({"TopItem", [](BaseNode& node, const IPropertyData* value) { asList(node).setTopItem(propertyToInt(value)); },
		[](const BaseNode& node) { return makePropertyData(asList(node).getTopItem()); }});
	table.push_back({"Circular",
		[](BaseNode& node, const IPropertyData* value) { asList(node).setCircular(propertyToBool(value)); },
		[](const BaseNode& node) { return makePropertyData(asList(node).isCircular()); }});
	table.push_back({"Orientation",
		[](BaseNode& node, const IPropertyData* value) { asList(node).setOrientation(propertyToInt(value)); },
		[](const BaseNode& node) { return makePropertyData(asList(node).getOrientation()); }});
	table.push_back({"IsSelectWhileListingOn",
		[](BaseNode& node, const IPropertyData* value) { asList(node).setSelectWhileListing(propertyToBool(value)); },
		[](const BaseNode& node) { return makePropertyData(asList(node).isSelectWhileListing()); }});
	table.push_back({"Strings",
		[](BaseNode& node, const IPropertyData* value) { asList(node).setStrings(propertyToStringWArray(value)); },
		[](const BaseNode& node) { return makeStringsData(asList(node).getStrings()); }}))

// the selection, the top item and the strings are loaded once the layout is
// in place; the selection and the top item wait for the strings saved after
// them (onPropertiesLoaded)
KORVIX_PROPERTY_FILE_TABLE(ListNode, ControlNode,
	table.push_back({"SelectedItem",
		[](const BaseNode& node) { return valueIf(asList(node).SelectedItem != 0, asList(node).SelectedItem); },
		[](BaseNode& node, const IPropertyData* value) { asList(node).LoadedSelectedItem = propertyToInt(value); }, true});
	table.push_back({"TopItem", [](const BaseNode& node) { return valueIf(asList(node).TopItem != 0, asList(node).TopItem); },
		[](BaseNode& node, const IPropertyData* value) { asList(node).LoadedTopItem = propertyToInt(value); }, true});
	table.push_back({"Circular", [](const BaseNode& node) { return unlessEqual(asList(node).Circular, true); },
		[](BaseNode& node, const IPropertyData* value) { asList(node).Circular = propertyToBool(value); }});
	table.push_back({"Orientation",
		[](const BaseNode& node) { return valueIf(asList(node).Orientation != 0, asList(node).Orientation); },
		[](BaseNode& node, const IPropertyData* value) {
			const int32_t orientation = propertyToInt(value);
			// An orientation outside 0 to 3 in a file loads as the vertical list.
			asList(node).Orientation = orientation >= 0 && orientation <= 3 ? orientation : 0;
			// The new elements stay unfilled here; a later updateElements, such as the one in
			// setStrings, gives them their items.
			asList(node).buildElements();
		}});
	table.push_back({"IsSelectWhileListingOn",
		[](const BaseNode& node) { return unlessEqual(asList(node).SelectWhileListing, false); },
		[](BaseNode& node, const IPropertyData* value) { asList(node).SelectWhileListing = propertyToBool(value); }});
	table.push_back({"Strings",
		[](const BaseNode& node) {
			// An empty list gives a null pointer instead of an empty array.
			return asList(node).Items.empty() ? CSmartPointer<IPropertyData>() : makeStringsData(asList(node).getStrings());
		},
		[](BaseNode& node, const IPropertyData* value) {
			// a selection the new count moves is no choice of anybody's
			ListNode& list = asList(node);
			// The earlier value is put back afterwards, not plain false, so a caller that had
			// already silenced the selection keeps it silent.
			const bool quiet = list.QuietSelection;
			list.QuietSelection = true;
			list.setStrings(propertyToStringWArray(value));
			list.QuietSelection = quiet;
		}, true}))

ListNode::ListNode(const ContentId& id, BaseNode* parent, INodeOwner* owner) : ControlNode(id, nullptr, owner)
{
	setFocusOnHover(true);
	ensureElementContainer();
	// The base class was given a null parent. Attaching comes last, so the list already has its
	// element container when the parent takes it.
	if (parent)
		parent->addChild(this);
}

ListNode::~ListNode()
{
	Items.clear();
	ElementTemplate = nullptr;
	PrevButton = nullptr;
	NextButton = nullptr;
	Slider = nullptr;
	ElementContainer = nullptr;
}

// Can be called repeatedly: it creates the container once and attaches it again whenever its
// parent is not this list. buildElements and onLoaded rely on that.
BaseNode* ListNode::ensureElementContainer()
{
	if (!ElementContainer) {
		ElementContainer = CSmartPointer<BaseNode>::adopt(new CElementContainer(ContentId(getContentId().getOwner(), "Elements")));
		ElementContainer->setName(NameId("Elements"));
	}
	if (ElementContainer->getParent() != this) {
		// an internal node would join the hidden children; the elements are drawn and hit
		ElementContainer->setInternal(false);
		addChild(ElementContainer.get());
	}
	ElementContainer->setInternal(true);
	return ElementContainer.get();
}

// --- items

void ListNode::setItemCount(int32_t count)
{
	// A negative count empties the list. Growing appends default items, and shrinking drops items
	// from the end together with their references.
	Items.resize(static_cast<size_t>(std::max(count, 0)));
	// Holds a reference to the list itself, here and in the methods below, so it survives until
	// the method returns even if a call it makes drops the last other reference.
	CSmartPointer<BaseNode> self(this);
	const SListLayout layout = getLayout();
	TopItem = clampTopItem(TopItem, getItemCount(), Circular, Columns, Rows, layout);
	// When every item has an element the window must start at 0, which clampTopItem does not
	// ensure for a circular list. With 5 elements, 3 items and top 2, itemShownAt would show item
	// 2 alone, as it does not wrap in that case.
	if (static_cast<int32_t>(getElementCount()) >= getItemCount())
		TopItem = 0;
	updateElements();
	// Brings the selection inside the new count without scrolling. If that moves it, the parent is
	// told, unless QuietSelection is set.
	selectItem(SelectedItem, false);
	updateSlider();
}

// Changes the stored item only; an element shows the new text after the next updateElements. The
// text list grows as needed, so setting text 2 first leaves texts 0 and 1 empty.
void ListNode::setItemText(int32_t item, int32_t k, const std::wstring& text)
{
	if (item < 0 || item >= getItemCount() || k < 0)
		return;
	auto& texts = Items[item].Texts;
	if (static_cast<size_t>(k) >= texts.size())
		texts.resize(static_cast<size_t>(k) + 1);
	texts[k] = text;
}

// Like setItemText, this waits for updateElements to become visible, and entries skipped over are
// null pictures.
void ListNode::setItemImage(int32_t item, int32_t k, AtlasTexture* image)
{
	if (item < 0 || item >= getItemCount() || k < 0)
		return;
	auto& images = Items[item].Images;
	if (static_cast<size_t>(k) >= images.size())
		images.resize(static_cast<size_t>(k) + 1);
	images[k] = image;
}

// The name is applied to an element when updateElements next shows this item.
void ListNode::setItemValue(int32_t item, NameId templateName)
{
	if (item >= 0 && item < getItemCount())
		Items[item].TemplateName = templateName;
}

void ListNode::setItemEnabled(int32_t item, bool enabled)
{
	if (item >= 0 && item < getItemCount())
		Items[item].Enabled = enabled;
}

bool ListNode::isItemEnabled(int32_t item) const { return item >= 0 && item < getItemCount() && Items[item].Enabled; }

void ListNode::setItemObject(int32_t item, irr::IReferenceCounted* object)
{
	if (item >= 0 && item < getItemCount())
		Items[item].UserObject = object;
}

irr::IReferenceCounted* ListNode::getItemObject(int32_t item) const
{
	return item >= 0 && item < getItemCount() ? Items[item].UserObject.get() : nullptr;
}

// The pointer leads into the Items vector, so a later change of the item count can leave it
// dangling. An index out of range gives null.
const ListItem* ListNode::getItem(int32_t item) const
{
	return item >= 0 && item < getItemCount() ? &Items[item] : nullptr;
}

// Saves the first text of each item only. An item without texts still gives an empty string, so
// positions in the result match item indexes.
std::vector<std::wstring> ListNode::getStrings() const
{
	std::vector<std::wstring> strings;
	strings.reserve(Items.size());
	for (const ListItem& item : Items)
		strings.push_back(item.Texts.empty() ? std::wstring() : item.Texts[0]);
	return strings;
}

void ListNode::setStrings(const std::vector<std::wstring>& strings)
{
	CSmartPointer<BaseNode> self(this);
	// Items that remain keep their pictures, flags, objects and further texts; only text 0 is
	// replaced below.
	setItemCount(static_cast<int32_t>(std::min<size_t>(strings.size(), INT32_MAX)));
	for (size_t i = 0; i < strings.size() && i < Items.size(); ++i)
		setItemText(static_cast<int32_t>(i), 0, strings[i]);
	// setItemCount has already refreshed the elements, but with the old texts, so they are filled
	// once more.
	updateElements();
}

// --- layout

SListLayout ListNode::getLayout() const { return korvix::getLayout(Orientation, Columns, Rows, getItemCount()); }

// Counts the elements really made, which can be fewer than Rows times Columns if cloning stopped
// early.
uint32_t ListNode::getElementCount() const { return ElementContainer ? ElementContainer->getChildCount() : 0; }

BaseNode* ListNode::getElement(uint32_t slot) const { return ElementContainer ? ElementContainer->getChild(slot) : nullptr; }

irr::core::vector3df ListNode::getElementPosition(int32_t slot) const
{
	const BaseNode* element = slot >= 0 ? getElement(static_cast<uint32_t>(slot)) : nullptr;
	return element ? element->getPosition() : irr::core::vector3df(0.f, 0.f, 0.f);
}

// The number of items in one line, by which the buttons move the window. Moving a grid by whole
// lines keeps each item in its row or column.
int32_t ListNode::pageStep() const { return Orientation == 2 ? Rows : Orientation == 3 ? Columns : 1; }

void ListNode::setOrientation(int32_t orientation)
{
	Orientation = orientation >= 0 && orientation <= 3 ? orientation : 0;
	CSmartPointer<BaseNode> self(this);
	// Rebuilding replaces the elements with fresh clones, which hold no item data until
	// updateElements fills them.
	buildElements();
	updateElements();
}

void ListNode::updateGrid()
{
	// Both stay 1 without a template or with an unusable element size, so later divisions by Rows
	// or Columns are valid.
	Columns = 1;
	Rows = 1;
	if (!ElementTemplate)
		return;
	const irr::core::vector3df& element = ElementTemplate->getBounds();
	if (!(element.X > 0.f) || !(element.Y > 0.f))
		return;
	Columns = elementsAlong(getBounds().X, element.X);
	Rows = elementsAlong(getBounds().Y, element.Y);
}

// Records child positions rather than pointers, because updateElements applies them to the clones.
// This relies on a clone having its children in the template's order, and it must run again when
// the template changes.
void ListNode::collectElementSlots()
{
	ImageSlots.clear();
	TextSlots.clear();
	if (!ElementTemplate)
		return;
	const NameId text("Text");
	const NameId image("Image");
	for (uint32_t position = 0; position < ElementTemplate->getChildCount(); ++position) {
		const BaseNode* child = ElementTemplate->getChild(position);
		if (child->isKindOf(ENT_TEXT_NODE) && child->getName() == text)
			TextSlots.push_back(position);
		else if (child->isKindOf(ENT_SPRITE_NODE) && child->getName() == image)
			ImageSlots.push_back(position);
	}
}

void ListNode::buildElements()
{
	// Rows and Columns are worked out anew first, as both the element count and the positions
	// below depend on them.
	updateGrid();
	BaseNode* container = ensureElementContainer();
	container->removeAllChildren();
	if (!ElementTemplate)
		return;
	const float w = ElementTemplate->getBounds().X;
	const float h = ElementTemplate->getBounds().Y;
	// Written as negated comparisons so that a NaN size is rejected too.
	if (!(w > 0.f) || !(h > 0.f)) {
		getLogger()->log(("List \"" + getName().toString() + "\": its Element is " + std::to_string(w) + " x " +
							 std::to_string(h) + ", no elements made")
							 .c_str(),
			ELL_WARNING);
		return;
	}
	// The product is taken in 64 bits because Rows times Columns can be far above the cap.
	int64_t count = Orientation == 0 ? Rows : Orientation == 1 ? Columns : int64_t(Rows) * Columns;
	if (count > MaxElements) {
		getLogger()->log(("List \"" + getName().toString() + "\": " + std::to_string(count) + " elements fit, " +
							 std::to_string(MaxElements) + " made")
							 .c_str(),
			ELL_WARNING);
		// the grid keeps its columns; the rows that fit the cap are made
		Rows = std::max<int32_t>(1, MaxElements / Columns);
		// Only a grid gets here, since each side alone is already capped. Columns is at most
		// MaxElements, so reducing Rows is enough to bring the product within the cap.
		count = Orientation == 0 ? Rows : Orientation == 1 ? Columns : int64_t(Rows) * Columns;
	}
	CSmartPointer<BaseNode> self(this);
	for (int32_t i = 0; i < count; ++i) {
		// The clone becomes a child of the container, and its position there is its slot number.
		BaseNode* element = ElementTemplate->clone(container, nullptr);
		if (!element)
			break;
		element->setName(NameId("Element" + std::to_string(i)));
		float x = 0.f;
		float y = 0.f;
		switch (Orientation) {
		case 0: y = static_cast<float>(i) * h; break;
		case 1: x = static_cast<float>(i) * w; break;
		// Fills downwards: with 3 rows, element 4 goes to column 1, row 1.
		case 2: x = static_cast<float>(i / Rows) * w; y = static_cast<float>(i % Rows) * h; break;
		default: x = static_cast<float>(i % Columns) * w; y = static_cast<float>(i / Columns) * h; break;
		}
		// The template was hidden when it was bound, so its clones have to be shown explicitly.
		element->setVisible(true);
		element->setPosition(irr::core::vector3df(x, y, 0.f));
	}
}

// Gives the item for a slot, or -1 for an empty one. With 10 items, 4 elements and top 8, a
// circular list shows 8, 9, 0 and 1. It wraps only with fewer elements than items; otherwise one
// item would appear twice.
int32_t ListNode::itemShownAt(int32_t slot) const
{
	const int32_t n = getItemCount();
	const auto elements = static_cast<int32_t>(getElementCount());
	if (slot < 0 || slot >= elements || n <= 0)
		return -1;
	int64_t item = int64_t(TopItem) + slot;
	if (item >= n) {
		if (!Circular || elements >= n)
			return -1;
		item %= n;
	}
	return static_cast<int32_t>(item);
}

void ListNode::updateElements()
{
	CSmartPointer<BaseNode> self(this);
	const uint32_t elements = getElementCount();
	// This may lie outside the elements when the selection is scrolled away; then no slot in the
	// loop matches it.
	const int32_t selectedSlot = itemToSlot(SelectedItem, TopItem, static_cast<int32_t>(elements), getItemCount());
	for (uint32_t i = 0; i < elements; ++i) {
		// The reference keeps the element alive through the setters below, even if one of them
		// leads to a rebuild.
		const CSmartPointer<BaseNode> element(getElement(i));
		if (!element)
			break;
		const int32_t shown = itemShownAt(static_cast<int32_t>(i));
		element->setVisible(shown >= 0);
		if (shown < 0)
			continue;
		// A copy, so it stays valid if one of the calls below leads to Items being resized.
		const ListItem item = Items[shown];
		ControlNode* control = asControlNode(element.get());
		// applying a template again would reset the element's look
		if (control && control->getTemplateName() != item.TemplateName)
			control->setTemplateNameId(item.TemplateName);
		// Elements are reused, so a text node beyond the item's texts is cleared; otherwise it
		// would keep the text of the item shown before. The pictures below follow the same rule
		// with null.
		for (size_t k = 0; k < TextSlots.size(); ++k) {
			if (TextNode* text = asTextNode(element->getChild(TextSlots[k])))
				text->setText(k < item.Texts.size() ? item.Texts[k] : std::wstring());
		}
		for (size_t k = 0; k < ImageSlots.size(); ++k) {
			if (auto* sprite = nodeCast<SpriteNode>(element->getChild(ImageSlots[k])))
				sprite->setAtlasTexture(k < item.Images.size() ? item.Images[k].get() : nullptr);
		}
		if (control)
			control->setEnabled(item.Enabled);
		if (static_cast<int32_t>(i) == selectedSlot)
			element->setChildrenState(NameId("Focus"), nullptr);
		if (auto* checkBox = findPart<CheckBoxNode>(element.get(), "CheckBox"))
			checkBox->setChecked(item.Checked);
	}
	updateSlider();
}

// The slider counts lines, not items. For 20 items at 4 per line with 3 lines visible, the maximum
// is 5 and the page size 3, and top item 8 gives the value 2.
void ListNode::updateSlider()
{
	if (!Slider)
		return;
	const SListLayout layout = getLayout();
	// Also keeps the division by ItemsPerLine below from dividing by zero.
	if (layout.VisibleLines == 0 || layout.ItemsPerLine == 0 || layout.LinesNeeded == 0)
		return;
	Slider->setMinValue(0.f);
	Slider->setMaxValue(static_cast<float>(layout.LinesNeeded));
	Slider->setValue(static_cast<float>(TopItem / layout.ItemsPerLine));
	Slider->setPageSize(static_cast<float>(layout.VisibleLines));
}

// --- selection and scrolling

void ListNode::selectItem(int32_t index, bool scroll)
{
	CSmartPointer<BaseNode> self(this);
	const int32_t old = SelectedItem;
	// An index past the ends wraps in a circular list and stops at the end otherwise, so callers
	// may pass any value.
	SelectedItem = wrapIndex(index, getItemCount(), Circular);
	const auto elements = static_cast<int32_t>(getElementCount());
	const int32_t slot = itemToSlot(SelectedItem, TopItem, elements, getItemCount());
	// itemToSlot can return a distance beyond the last element or below 0, so both bounds are
	// checked.
	if (slot >= 0 && slot < elements) {
		// Focus moves to the element only if the list itself has it, so selecting from code does
		// not take focus from another control.
		if (isFocused()) {
			ControlNode* element = asControlNode(getElement(static_cast<uint32_t>(slot)));
			if (element && !element->isFocused())
				element->setFocused(true);
		}
	} else {
		// The selected item is out of view, and an element still holding the focus would point at
		// a different item.
		if (ControlNode* focused = getFocusedDescendant())
			focused->setFocused(false);
		// setTopItem calls back with scroll off, so this ends after one round and focuses the
		// element that now shows the item.
		if (scroll)
			setTopItem(SelectedItem);
	}
	// The nested call through setTopItem starts with the selection already changed, so one change
	// is announced once.
	if (SelectedItem != old && !QuietSelection)
		queueToParent<CEventListItemSelected>(this, SelectedItem);
}

void ListNode::setTopItem(int32_t index)
{
	CSmartPointer<BaseNode> self(this);
	TopItem = clampTopItem(index, getItemCount(), Circular, Columns, Rows, getLayout());
	if (static_cast<int32_t>(getElementCount()) >= getItemCount())
		TopItem = 0;
	updateElements();
	// Moves the focus along with the selection: to its slot in the new window, or off the elements
	// when it has scrolled out.
	selectItem(SelectedItem, false);
	updateSlider();
}

// Scrolls the selected item into view if needed, and focuses its element when the list has the
// focus.
void ListNode::focusDefaultObject() { selectItem(SelectedItem, true); }

// --- template

void ListNode::bindTemplateParts()
{
	// The order matters: slots are read from the template, clones are made from it, and only then
	// can they be filled.
	ElementTemplate = findPart(getTemplateRoot(), "Element");
	// The Element part serves only as the pattern for the clones, so it is not shown itself.
	if (ElementTemplate)
		ElementTemplate->setVisible(false);
	PrevButton = findPart<ControlNode>(getTemplateRoot(), "PrevButton");
	NextButton = findPart<ControlNode>(getTemplateRoot(), "NextButton");
	Slider = findPart<SliderNode>(getTemplateRoot(), "Slider");
	collectElementSlots();
	buildElements();
	updateElements();
}

void ListNode::onPropertiesLoaded()
{
	ControlNode::onPropertiesLoaded();
	// in the order of their rows, against the items as the file left them;
	// loading selects nothing that anybody is told about
	const bool quiet = QuietSelection;
	QuietSelection = true;
	if (LoadedSelectedItem)
		selectItem(*LoadedSelectedItem, true);
	// Comes after the selection, which may have scrolled the window, so that the saved top item
	// has the last word.
	if (LoadedTopItem)
		setTopItem(*LoadedTopItem);
	QuietSelection = quiet;
	// Cleared so that a later load without these rows does not apply the old values again.
	LoadedSelectedItem.reset();
	LoadedTopItem.reset();
}

void ListNode::onLoaded()
{
	ControlNode::onLoaded();
	ensureElementContainer();
}

// --- input

int32_t ListNode::slotOf(const BaseNode* node) const
{
	// Matches the element nodes themselves, not nodes inside them; a null node gives -1.
	for (uint32_t i = 0; node && i < getElementCount(); ++i) {
		if (getElement(i) == node)
			return static_cast<int32_t>(i);
	}
	return -1;
}

bool ListNode::onKeyDown(CEventSystemKeyDown* event)
{
	// The signed distance in items to the new selection; 0 means the key is no arrow that this
	// orientation uses.
	int32_t step = 0;
	const int key = event->getKeyCode();
	switch (Orientation) {
	case 0: step = key == VK_UP ? -1 : key == VK_DOWN ? 1 : 0; break;
	case 1: step = key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : 0; break;
	case 2:
		// Columns are filled first, so a step sideways passes a whole column of Rows items.
		step = key == VK_LEFT ? -Rows : key == VK_UP ? -1 : key == VK_RIGHT ? Rows : key == VK_DOWN ? 1 : 0;
		break;
	default:
		step = key == VK_LEFT ? -1 : key == VK_UP ? -Columns : key == VK_RIGHT ? 1 : key == VK_DOWN ? Columns : 0;
		break;
	}
	const int32_t target = wrapIndex(static_cast<int32_t>(std::clamp<int64_t>(int64_t(SelectedItem) + step, INT32_MIN, INT32_MAX)),
		getItemCount(), Circular);
	// At the end of a list that is not circular the target equals the selection, and the base
	// class gets the key instead.
	if (step == 0 || target == SelectedItem)
		return ControlNode::onKeyDown(event);
	selectItem(target, true);
	return true;
}

bool ListNode::sendDown(int mode, CEvent* event)
{
	if (ControlNode::sendDown(mode, event))
		return true;
	// A disabled list keeps input events from its buttons and slider, while other events still
	// reach them.
	if (!event || (!isEnabled() && event->isKindOf(CEventSystemInput::TypeId)))
		return false;
	CSmartPointer<BaseNode> self(this);
	// References are held because a handler may replace the template parts during the loop. Key
	// events leave out the slider, so arrow keys do not move it by this path.
	const CSmartPointer<BaseNode> parts[] = {CSmartPointer<BaseNode>(PrevButton.get()),
		CSmartPointer<BaseNode>(NextButton.get()),
		CSmartPointer<BaseNode>(event->isKindOf(CEventSystemKey::TypeId) ? nullptr : Slider.get())};
	for (const auto& part : parts) {
		if (part && (part->getCategoryMask() & event->getCategory()) && part->route(mode, event))
			return true;
	}
	return false;
}

// Consumes clicks on elements without selecting anything; the selection follows with the
// activation event. Clicks on the two buttons are left for others to handle.
bool ListNode::onElementClicked(CEventControlClicked* event)
{
	BaseNode* control = event->getControl();
	if (!control || control == PrevButton.get() || control == NextButton.get())
		return false;
	return slotOf(control) >= 0;
}

bool ListNode::onElementActivated(CEventControlActivated* event)
{
	CSmartPointer<BaseNode> self(this);
	BaseNode* control = event->getControl();
	// Kept for the comparison at the end, as each branch may change the selection on its own way.
	const int32_t before = SelectedItem;
	bool consumed = false;
	if (control && (control == PrevButton.get() || control == NextButton.get())) {
		// With rows of 4 and top 8, the previous button asks for 4 and the next one for 12.
		const int64_t wanted = int64_t(TopItem) + (control == PrevButton.get() ? -pageStep() : pageStep());
		const int32_t top = clampTopItem(static_cast<int32_t>(std::clamp<int64_t>(wanted, INT32_MIN, INT32_MAX)),
			getItemCount(), Circular, Columns, Rows, getLayout());
		setTopItem(top);
		if (SelectWhileListing)
			selectItem(top, false);
		consumed = true;
	} else if (const int32_t slot = slotOf(control); slot >= 0) {
		const int32_t item = itemShownAt(slot);
		if (item >= 0) {
			// Set directly rather than through selectItem, so a press queues the pressed event but
			// no selected event, and the window does not scroll.
			SelectedItem = item;
			queueToParent<CEventListItemPressed>(this, item);
		}
		consumed = true;
	} else if (auto* checkBox = nodeCast<CheckBoxNode>(control); checkBox && checkBox->getName() == NameId("CheckBox")) {
		// The box must be a direct child of its element for the slot to be found.
		const int32_t slot = slotOf(checkBox->getParent());
		if (slot >= 0) {
			// the box of a hidden element names no item
			const int32_t item = itemShownAt(slot);
			if (item >= 0) {
				const bool checked = checkBox->isChecked();
				// Stored in the item, because the element will show other items after scrolling
				// and updateElements sets the box from here.
				Items[item].Checked = checked;
				queueToParent<CEventListItemChecked>(this, item, checked);
			}
			consumed = true;
		}
	}
	// Queued once for whichever branch moved the selection. With SelectWhileListing it comes in
	// addition to the selected event from selectItem.
	if (SelectedItem != before)
		queueToParent<CEventValueChanged>(this);
	return consumed;
}

// Reports the item under the pointer to the parent; SelectedItem and TopItem stay as they are.
bool ListNode::onElementHovered(CEventControlHovered* event)
{
	const int32_t slot = slotOf(event->getSecond());
	if (slot < 0)
		return false;
	const int32_t n = getItemCount();
	if (n < 1)
		return true;
	const int32_t item = wrapIndex(static_cast<int32_t>(std::min<int64_t>(int64_t(TopItem) + slot, INT32_MAX)), n, Circular);
	if (item < n)
		queueToParent<CEventListItemHovered>(this, item);
	return true;
}

bool ListNode::onSliderChanged(CEventValueChanged* event)
{
	// Value changes from any other control are left unconsumed.
	if (!Slider || event->getControl() != Slider.get())
		return false;
	CSmartPointer<BaseNode> self(this);
	const SListLayout layout = getLayout();
	// the last page, not past it: dragging to the end of a circular list shows its end
	const float lastLine = static_cast<float>(std::max(0, layout.LinesNeeded - layout.VisibleLines));
	// With 5 lines needed and 3 visible the last line is 2. Holding that at 0 or more keeps the
	// clamp bounds in order when everything fits.
	const float line = std::clamp(Slider->getValue(), 0.f, lastLine);
	const int32_t top = static_cast<int32_t>(std::clamp<int64_t>(int64_t(line) * layout.ItemsPerLine, 0, INT32_MAX));
	setTopItem(top);
	if (SelectWhileListing)
		selectItem(top, false);
	return true;
}

// --- copy, save, load

void ListNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	ControlNode::copyFrom(source, owner);
	// The const_cast only serves nodeCast; the source is not changed. A source of another class
	// gets no further than the base class copy.
	const ListNode* other = nodeCast<ListNode>(const_cast<BaseNode*>(source));
	if (!other || other == this)
		return;
	// Assigned directly, so copying queues no events. The elements, grid size and template parts
	// are not copied; they come from this list's own template binding.
	SelectedItem = other->SelectedItem;
	TopItem = other->TopItem;
	Circular = other->Circular;
	Orientation = other->Orientation;
	SelectWhileListing = other->SelectWhileListing;
	// The copied items share their pictures and user objects with the source, each copy holding
	// its own references.
	Items = other->Items;
}

} // namespace korvix
