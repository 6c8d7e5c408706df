/*
 * Keeps the items in a vector and lets SVGListBoxBase do the list handling: each change alters the
 * vector first and then tells the base which index was affected. The base asks back through
 * totalNumberOfItems, makeRow and drawRow. Ids are found by a linear search, while rows and the
 * spare values go by index, which shifts when an earlier item is removed.
 */
#include "svg_widgets_src/SVGBasicListBox.h"

#include "svg_widgets_src/SVGBasicListBoxRow.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"

SVGBasicListBox::SVGBasicListBox(UIFramework& framework, SVGContext& context, bool hasTitle) : SVGListBoxBase(framework, context, hasTitle) {
    setRowItemsSVGName(39);
}

void SVGBasicListBox::destroy() {
    SVGListBoxBase::destroy();
    removeAllItems();
}

void SVGBasicListBox::drawRow(int item, SVGListBoxRow* row) {
    if (row == nullptr || item < 0 || item >= int(m_items.size())) return;
    // The cast is unchecked: a subclass whose makeRow returns another kind of row must override
    // drawRow as well.
    static_cast<SVGBasicListBoxRow*>(row)->setText(m_items[size_t(item)].text);
}

SVGListBoxRow* SVGBasicListBox::makeRow(const IVRARect& rect) { return makeTextRow(*this, m_framework, m_context, rect); }

SVGListBoxRow* SVGBasicListBox::makeTextRow(SVGListBoxBase& list, UIFramework& framework, SVGContext& context, const IVRARect& rect) {
    SVGBasicListBoxRow* row = new SVGBasicListBoxRow(framework, context);
    // Set before adoptRow, because that call creates the row and the layout names should be in
    // place by then.
    row->setItemsSvgName(list.getRowItemsSVGName());
    return adoptRow(list, row, rect);
}

SVGListBoxRow* SVGBasicListBox::adoptRow(SVGListBoxBase& list, SVGListBoxRow* row, const IVRARect& rect) {
    // Runs through the widget states by value, 0 to 3, copying both layout names of each from the
    // list.
    for (int s = 0; s < 4; ++s) {
        WIDGET_STATE state = WIDGET_STATE(s);
        row->setSVGName(state, list.getRowSVGName(state));
        row->setTextSVGName(state, list.getRowTextSVGName(state));
    }
    row->create(rect, &list);
    return row;
}

SVGListBoxRow* SVGBasicListBox::makeTitleRow(const IVRARect& rect) {
    SVGBasicListBoxRow* row = new SVGBasicListBoxRow(m_framework, m_context);
    row->setTaggedTitle(true);
    row->setItemsSvgName(getRowItemsSVGName());
    static const WIDGET_STATE kStates[4] = {ACTIVE_FOCUSED, ACTIVE_UNFOCUSED, INACTIVE_FOCUSED, INACTIVE_UNFOCUSED};
    // The title takes its own row layouts here but no row-text layouts, unlike the rows that go
    // through adoptRow.
    for (WIDGET_STATE s : kStates) row->setSVGName(s, getTitleRowSVGName(s));
    row->create(rect, this);
    row->setText(m_title);
    return row;
}

int SVGBasicListBox::indexOf(int id) const {
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].id == id) return int(i);
    }
    return -1;
}

UString SVGBasicListBox::lookup(int stringId) const {
    UString text;
    UIResourceManager* resources = m_framework.resourceManager();
    // Without a resource manager the text stays empty, and appendItem by string id still adds an
    // item with that empty text.
    if (resources != nullptr) resources->lookupString(stringId, text);
    return text;
}

bool SVGBasicListBox::appendItem(int id, const UString& text) {
    if (indexOf(id) >= 0) return false;
    m_items.push_back(BasicListBoxItem{id, text, -1, -1});
    // The index is that of the item just added: with three items already held, the new one is
    // reported as 3.
    itemInserted(int(m_items.size()) - 1);
    return true;
}

bool SVGBasicListBox::appendItem(int id, int stringId) { return appendItem(id, lookup(stringId)); }

void SVGBasicListBox::appendItems(const std::vector<UString>& texts) {
    // Nothing is reported to the base here, so a list already created ignores the call.
    if (isCreated()) return;
    int base = int(m_items.size());
    // With two items held, three texts get the ids 2, 3 and 4. These can repeat an id given
    // earlier through appendItem.
    for (size_t i = 0; i < texts.size(); ++i) m_items.push_back(BasicListBoxItem{base + int(i), texts[i], -1, -1});
}

bool SVGBasicListBox::updateItem(int id, const UString& text) {
    int index = indexOf(id);
    if (index < 0) return false;
    m_items[size_t(index)].text = text;
    return true;
}

bool SVGBasicListBox::removeItemByIndex(int index) {
    if (index < 0 || index >= int(m_items.size())) return false;
    m_items.erase(m_items.begin() + index);
    // Reported after the erase, so totalNumberOfItems already gives the smaller count when the
    // base asks.
    itemRemoved(index);
    return true;
}

bool SVGBasicListBox::removeItem(int id) {
    int index = indexOf(id);
    return index >= 0 && removeItemByIndex(index);
}

void SVGBasicListBox::removeAllItems() {
    m_items.clear();
    allItemsRemoved();
}

// A selected index outside the items gives -1, so an item whose own id is -1 could not be told
// apart from it.
int SVGBasicListBox::getSelectedItemId() const { return getItemId(getSelectedItem()); }

int SVGBasicListBox::getItemId(int index) const { return index < 0 || index >= int(m_items.size()) ? -1 : m_items[size_t(index)].id; }

int SVGBasicListBox::getItemValue1(int index) const { return index < 0 || index >= int(m_items.size()) ? -1 : m_items[size_t(index)].value1; }

int SVGBasicListBox::getItemValue2(int index) const { return index < 0 || index >= int(m_items.size()) ? -1 : m_items[size_t(index)].value2; }

void SVGBasicListBox::setItemValue1(int index, int value) {
    if (index >= 0 && index < int(m_items.size())) m_items[size_t(index)].value1 = value;
}

void SVGBasicListBox::setItemValue2(int index, int value) {
    if (index >= 0 && index < int(m_items.size())) m_items[size_t(index)].value2 = value;
}

UString SVGBasicListBox::getItemById(int id) const {
    int index = indexOf(id);
    return index < 0 ? UString() : m_items[size_t(index)].text;
}

void SVGBasicListBox::setTitle(int stringId) { m_title = lookup(stringId); }
