// AnyFilterSortDialogObserver: told by the channel list filter dialog before and after it gives
// the filtered view a new filter and rebuilds it, so that a list under the dialog follows.
#ifndef APP_ANYFILTERSORTDIALOGOBSERVER_H
#define APP_ANYFILTERSORTDIALOGOBSERVER_H

class AnyFilterSortDialogObserver {
public:
    virtual void filterViewWillChange() = 0;
    virtual void filterViewHasChanged() = 0;
    virtual ~AnyFilterSortDialogObserver() {}
};

#endif
