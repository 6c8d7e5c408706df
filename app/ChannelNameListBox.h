// ChannelNameListBox: a list box over a service list view: one row per service of the view,
// "<channel number>. <name>"; an empty list that shows its message writes UI string 168 "No
// channels match filter". The filter dialog tells it about filter changes: before, nothing is
// done; after, the list starts again at its first item and is redrawn. The view is not owned.
// UI thread only.
#ifndef APP_CHANNELNAMELISTBOX_H
#define APP_CHANNELNAMELISTBOX_H

#include "app/AnyFilterSortDialogObserver.h"
#include "svg_widgets_src/SVGListBoxBase.h"
#include "utilities/UString.h"

class DemoServiceList;
class ServiceListView;

class ChannelNameListBox : public SVGListBoxBase, public AnyFilterSortDialogObserver {
public:
    enum : int { EMPTY_LIST_STRING = 168, ROW_ITEMS_LAYOUT = 39 };

    ChannelNameListBox(UIFramework& framework, SVGContext& context);
    ~ChannelNameListBox() override {}

    void setView(ServiceListView* view) { m_view = view; }
    ServiceListView* getServiceListView() const { return m_view; }
    void create(int id, const IVRARect& rect, UIWindow* parent) { SVGListBoxBase::create(id, rect, parent); }

    int totalNumberOfItems() const override;
    void drawRow(int item, SVGListBoxRow* row) override;
    void drawRowWithListEmptyMessage(SVGListBoxRow* row) override;
    SVGListBoxRow* makeRow(const IVRARect& rect) override;

    void filterViewWillChange() override {}
    void filterViewHasChanged() override;

    // The channel list's row layouts (123 to 126) and row-text layouts (127 to 130) of the four
    // widget states.
    void setChannelListRowLayouts();

    // The text of a view position's row.
    UString rowText(int item) const;

protected:
    // Gives a new row the list's row and row-text layouts of the four widget states and creates it
    // at rect with the list as parent.
    SVGListBoxRow* createRow(SVGListBoxRow* row, const IVRARect& rect);
    // The service-list index of a view position; -1 outside the view.
    int serviceAt(int item) const;
    // The control interface's answer whether the service is scrambled; false when the query fails.
    static bool encryptionMark(const DemoServiceList& list, int service);

private:
    ServiceListView* m_view = nullptr;
};

#endif
