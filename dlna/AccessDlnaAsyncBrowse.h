// AccessDlnaAsyncBrowse: a browse of a device's root or a folder that the kit answers in batches
// on the event thread; its end is published (dlnaBrowseComplete). It holds itself alive while
// the kit may still answer. accessDlnaSyncBrowse: the same browse, waited for (not on the event
// thread), for at most AccessDlnaStack::SYNC_BROWSE_MS (QUOLT_DLNA_BROWSE_WAIT_MS names another
// wait on a PC).
#ifndef DLNA_ACCESSDLNAASYNCBROWSE_H
#define DLNA_ACCESSDLNAASYNCBROWSE_H

#include "ivra/publishers/IVRADlnaAsyncBrowsePtr.h"

class AccessDlnaStack;

class AccessDlnaAsyncBrowse : public IVRADlnaAsyncBrowse {
public:
    // At most this many objects per browse, sorted by title.
    enum { MAX_OBJECTS = 1000 };
    static const char* const kSortCriteria;

    static bool create(void* handle, AccessDlnaStack& stack, IVRADlnaAsyncBrowsePtr& out);

    void takeResults(VectorOfIVRADlnaMediaObjectPtr& out) override;
    bool cancel() override;
    bool isError() override;

private:
    AccessDlnaAsyncBrowse(void* handle, AccessDlnaStack& stack);
    bool initialise(IVRADlnaAsyncBrowsePtr& self);
    static int callback(void* browsed, int event, void* userData, struct dlnaBrowseReport_* report);

    void* m_handle;
    AccessDlnaStack& m_stack;
    VectorOfIVRADlnaMediaObjectPtr m_results;
    bool m_error;
    bool m_running;
    bool m_cancelled;
    IVRADlnaAsyncBrowsePtr m_self;
};

bool accessDlnaSyncBrowse(void* handle, AccessDlnaStack& stack, VectorOfIVRADlnaMediaObjectPtr& out);

#endif
