// ChannelNameAndFavsListBox: the favourite list editor's list box: rows of number and name with
// one mark per favourite list (1 or 5), tag and encryption marks. A filter change removes every
// tag of the owner's tag set and returns the list to its first item. UI thread only.
#ifndef APP_CHANNELNAMEANDFAVSLISTBOX_H
#define APP_CHANNELNAMEANDFAVSLISTBOX_H

#include "app/ChannelNameListBox.h"

class DemoServiceList;
class TaggedServiceSelection;

class ChannelNameAndFavsListBox : public ChannelNameListBox {
public:
    ChannelNameAndFavsListBox(UIFramework& framework, SVGContext& context, DemoServiceList& list, TaggedServiceSelection& tags,
                              int favouriteLists);
    ~ChannelNameAndFavsListBox() override;

    bool displayMessageIfListEmpty() const override { return true; }
    void drawRowWithListEmptyMessage(SVGListBoxRow* row) override;
    void drawRow(int item, SVGListBoxRow* row) override;
    SVGListBoxRow* makeRow(const IVRARect& rect) override;
    void filterViewHasChanged() override;

    int favouriteLists() const { return m_favouriteLists; }

private:
    DemoServiceList* m_list;
    TaggedServiceSelection* m_tags;
    int m_favouriteLists;
};

#endif
