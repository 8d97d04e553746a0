#pragma once

#include "engine/nodes/ListItem.h"
#include "engine/nodes/ListLayout.h"
#include "engine/scene/ControlNode.h"

#include <optional>
#include <vector>

namespace korvix {

class SliderNode;

// The scrolling list and grid control. Its template's "Element" child is the
// model of one visible row or cell: the list clones it as many times as fit
// its Bounds and fills the clones from its items, starting at TopItem. The
// template's "PrevButton" and "NextButton" page the list and its "Slider"
// scrolls it. The selection follows the arrow keys, clicks and SelectedItem.
// The list tells its parent what happens through the events 60 to 64.
//
// The setters of items do not refresh the elements: call updateElements.
class ListNode : public ControlNode
{
	KORVIX_NODE_TYPE(ListNode, ENT_LIST_NODE, ControlNode)
	KORVIX_DECLARE_EVENT_MAP()
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	// Elements made at most; a larger grid is cut to it (logged).
	static constexpr int32_t MaxElements = 1024;

	explicit ListNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);
	~ListNode() override;

	// --- items; indices out of range are ignored (getters: false, null)
	int32_t getItemCount() const { return static_cast<int32_t>(Items.size()); }
	// Adds default items or drops items from the end; then the window and the
	// selection are brought within the new count.
	void setItemCount(int32_t count);
	// Texts and pictures up to k are added empty when missing.
	void setItemText(int32_t item, int32_t k, const std::wstring& text);
	void setItemImage(int32_t item, int32_t k, AtlasTexture* image);
	void setItemValue(int32_t item, NameId templateName);
	void setItemEnabled(int32_t item, bool enabled);
	bool isItemEnabled(int32_t item) const;
	void setItemObject(int32_t item, irr::IReferenceCounted* object);
	irr::IReferenceCounted* getItemObject(int32_t item) const;
	// Null out of range.
	const ListItem* getItem(int32_t item) const;
	// The first text of every item.
	std::vector<std::wstring> getStrings() const;
	// One item per string, the string as its first text.
	void setStrings(const std::vector<std::wstring>& strings);

	// --- selection and scrolling
	void selectItem(int32_t index, bool scroll = true);
	int32_t getSelectedItem() const { return SelectedItem; }
	void setTopItem(int32_t index);
	int32_t getTopItem() const { return TopItem; }
	void setCircular(bool circular) { Circular = circular; }
	bool isCircular() const { return Circular; }
	// Values other than 0 to 3 become 0; the elements are made again.
	void setOrientation(int32_t orientation);
	int32_t getOrientation() const { return Orientation; }
	void setSelectWhileListing(bool select) { SelectWhileListing = select; }
	bool isSelectWhileListing() const { return SelectWhileListing; }

	// --- elements
	uint32_t getElementCount() const;
	// Lent; null out of range.
	BaseNode* getElement(uint32_t slot) const;
	// The zero vector out of range.
	irr::core::vector3df getElementPosition(int32_t slot) const;
	int32_t getColumns() const { return Columns; }
	int32_t getRows() const { return Rows; }
	BaseNode* getElementTemplate() const { return ElementTemplate.get(); }
	ControlNode* getPrevButton() const { return PrevButton.get(); }
	ControlNode* getNextButton() const { return NextButton.get(); }
	SliderNode* getSlider() const { return Slider.get(); }
	SListLayout getLayout() const;
	// Shows the items from TopItem in the elements.
	void updateElements();
	void updateSlider();

	// --- ControlNode
	void bindTemplateParts() override;
	void focusDefaultObject() override;
	void copyFrom(const BaseNode* source, INodeOwner* owner) override;
	void onLoaded() override;
	void onPropertiesLoaded() override;
	bool onKeyDown(CEventSystemKeyDown* event) override;
	// The control's children (the elements among them), then the page
	// buttons, then (not for keys) the slider.
	bool sendDown(int mode, CEvent* event) override;

	// --- handlers of the event map
	virtual bool onElementClicked(CEventControlClicked* event);
	virtual bool onElementActivated(CEventControlActivated* event);
	virtual bool onElementHovered(CEventControlHovered* event);
	virtual bool onSliderChanged(CEventValueChanged* event);

private:
	void updateGrid();
	void collectElementSlots();
	void buildElements();
	// The element container is a child of the list; a load empties the
	// children, so it joins again when needed.
	BaseNode* ensureElementContainer();
	// The slot of the element (or of the node inside one); -1 for none.
	int32_t slotOf(const BaseNode* node) const;
	// The item the slot shows now; -1 when the slot is hidden.
	int32_t itemShownAt(int32_t slot) const;
	int32_t pageStep() const;

	std::vector<ListItem> Items;
	int32_t Orientation = 0;
	bool Circular = true;
	int32_t SelectedItem = 0;
	int32_t TopItem = 0;
	// read from a file, applied once its strings are in
	std::optional<int32_t> LoadedSelectedItem;
	std::optional<int32_t> LoadedTopItem;
	// set while loading: a selection made then sends no event
	bool QuietSelection = false;
	bool SelectWhileListing = false;
	CSmartPointer<BaseNode> ElementContainer;
	int32_t Columns = 1;
	int32_t Rows = 1;
	CSmartPointer<BaseNode> ElementTemplate;
	std::vector<uint32_t> ImageSlots;
	std::vector<uint32_t> TextSlots;
	CSmartPointer<ControlNode> PrevButton;
	CSmartPointer<ControlNode> NextButton;
	CSmartPointer<SliderNode> Slider;
};

// The node as a list when it is one, else null (null in, null out).
inline ListNode* asListNode(BaseNode* node) { return nodeCast<ListNode>(node); }

} // namespace korvix
