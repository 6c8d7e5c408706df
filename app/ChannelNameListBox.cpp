/*
 * Turns positions in a service list view into row texts and service indexes. Every access goes
 * through the view set by setView(); without one the list has no items, texts are empty and
 * indexes are -1. Derived boxes build on this by calling createRow() with their own row type and
 * serviceAt() to look up further state for a position.
 */
#include "app/ChannelNameListBox.h"

#include "app/servicelistviews/DemoServiceList.h"
#include "app/servicelistviews/ServiceListView.h"
#include "ivra/IVRAControlInterface.h"
#include "svg_widgets_src/SVGBasicListBox.h"
#include "svg_widgets_src/SVGBasicListBoxRow.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"

#include <string>

ChannelNameListBox::ChannelNameListBox(UIFramework& framework, SVGContext& context) : SVGListBoxBase(framework, context, false) {
    setRowItemsSVGName(ROW_ITEMS_LAYOUT);
}

int ChannelNameListBox::totalNumberOfItems() const { return m_view != nullptr ? m_view->size() : 0; }

// Joins the service's number and name: number 101 and name "News" give "101. News". A position
// outside the view gives an empty text.
UString ChannelNameListBox::rowText(int item) const {
    if (m_view == nullptr || item < 0 || item >= m_view->size()) return UString("");
    std::string text = std::to_string(m_view->serviceRsn(item)) + ". " + m_view->serviceName(item).charArray();
    return UString(text.c_str());
}

void ChannelNameListBox::drawRow(int item, SVGListBoxRow* row) {
    // The cast requires rows derived from SVGBasicListBoxRow, so a derived makeRow() must keep to
    // that.
    if (row != nullptr) static_cast<SVGBasicListBoxRow*>(row)->setText(rowText(item));
}

void ChannelNameListBox::drawRowWithListEmptyMessage(SVGListBoxRow* row) {
    if (row == nullptr) return;
    UString text;
    UIResourceManager* resources = m_framework.resourceManager();
    // Without a resource manager the text stays empty, and the row is still written so that older
    // text goes away.
    if (resources != nullptr) resources->lookupString(EMPTY_LIST_STRING, text);
    static_cast<SVGBasicListBoxRow*>(row)->setText(text);
}

SVGListBoxRow* ChannelNameListBox::makeRow(const IVRARect& rect) { return SVGBasicListBox::makeTextRow(*this, m_framework, m_context, rect); }

void ChannelNameListBox::filterViewHasChanged() {
    setFirstVisibleItem(0);
    // Before creation only the scroll position is reset; redrawing and selecting are left out.
    if (isCreated()) {
        update();
        setSelectedItem(0);
    }
}

SVGListBoxRow* ChannelNameListBox::createRow(SVGListBoxRow* row, const IVRARect& rect) { return SVGBasicListBox::adoptRow(*this, row, rect); }

// A filtered view can hold fewer services than the full list, so a view position must be
// translated before it is used with the service list.
int ChannelNameListBox::serviceAt(int item) const {
    if (m_view == nullptr || item < 0 || item >= m_view->size()) return -1;
    return m_view->getUIServiceListIndex(item);
}

bool ChannelNameListBox::encryptionMark(const DemoServiceList& list, int service) {
    IVRAControlInterface* api = list.controlInterface();
    const int handle = list.handle(service);
    bool scrambled = false;
    // The conditions run left to right, so the query is made only with an interface and a handle
    // other than -1; a failed query counts as not scrambled.
    if (api == nullptr || handle == -1 || !api->queryServiceEncryption(handle, scrambled)) return false;
    return scrambled;
}

void ChannelNameListBox::setChannelListRowLayouts() {
    // Layout order per state: focused active, unfocused active, focused inactive, unfocused inactive.
    static const WIDGET_STATE kStates[4] = {ACTIVE_FOCUSED, ACTIVE_UNFOCUSED, INACTIVE_FOCUSED, INACTIVE_UNFOCUSED};
    // The layouts follow the order of kStates: INACTIVE_FOCUSED, at index 2, gets row layout 125
    // and text layout 129.
    for (int i = 0; i < 4; ++i) {
        setRowSVGName(kStates[i], 123 + i);
        setRowTextSVGName(kStates[i], 127 + i);
    }
}
