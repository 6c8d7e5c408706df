// ChannelNameAndLockListBox: the channel list editor's list box: rows of number and name with
// lock, recording, tag and encryption marks. A filter change removes every tag of the owner's tag
// set and returns the list to its first item. UI thread only.
#ifndef APP_CHANNELNAMEANDLOCKLISTBOX_H
#define APP_CHANNELNAMEANDLOCKLISTBOX_H

#include "app/ChannelNameListBox.h"

class AnyTunerManager;
class DemoApp;
class DemoServiceList;
class TaggedServiceSelection;

class ChannelNameAndLockListBox : public ChannelNameListBox {
public:
    ChannelNameAndLockListBox(UIFramework& framework, SVGContext& context, DemoApp& app, TaggedServiceSelection& tags);
    // The same over a service list and a tuner manager of the owner's choice (null: no service is
    // being recorded).
    ChannelNameAndLockListBox(UIFramework& framework, SVGContext& context, DemoServiceList& list, AnyTunerManager* tuners,
                              TaggedServiceSelection& tags);
    ~ChannelNameAndLockListBox() override;

    bool displayMessageIfListEmpty() const override { return true; }
    void drawRowWithListEmptyMessage(SVGListBoxRow* row) override;
    void drawRow(int item, SVGListBoxRow* row) override;
    SVGListBoxRow* makeRow(const IVRARect& rect) override;
    void filterViewHasChanged() override;

private:
    DemoApp* m_app;
    DemoServiceList* m_list;
    AnyTunerManager* m_tuners;
    TaggedServiceSelection* m_tags;
};

#endif
