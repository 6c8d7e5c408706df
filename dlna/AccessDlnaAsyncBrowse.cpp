#include "dlna/AccessDlnaAsyncBrowse.h"

#include "dlna/AccessDlnaMediaObject.h"
#include "dlna/AccessDlnaStack.h"
#include "dlna/DlnaProgressLock.h"
#include "platform/dlnakit/dlnakit.h"
#include "utilities/ZidadSemaphore.h"

#include <algorithm>
#include <cstdlib>

const char* const AccessDlnaAsyncBrowse::kSortCriteria = "+dc:title";

namespace {

void appendBatch(AccessDlnaStack& stack, const dlnaBrowseReport_* report, VectorOfIVRADlnaMediaObjectPtr& out) {
    for (int i = 0; i < report->count; ++i) out.push_back(IVRADlnaMediaObjectPtr(new AccessDlnaMediaObject(report->objects[i], stack)));
}

// How long a synchronous browse waits for the server: AccessDlnaStack::SYNC_BROWSE_MS, unless
// QUOLT_DLNA_BROWSE_WAIT_MS names another wait (1 to 600000 ms) for a PC run; the tests against
// real servers give a long one, so that a loaded machine's slow answer is not taken for none.
unsigned syncBrowseWaitMs() {
    const char* text = std::getenv("QUOLT_DLNA_BROWSE_WAIT_MS");
    if (text == nullptr || *text == '\0') return AccessDlnaStack::SYNC_BROWSE_MS;
    char* end = nullptr;
    unsigned long ms = std::strtoul(text, &end, 10);
    if (*end != '\0' || ms == 0 || ms > 600000) return AccessDlnaStack::SYNC_BROWSE_MS;
    return static_cast<unsigned>(ms);
}

int wanted(const dlnaBrowseReport_* report) { return std::min(report->total, static_cast<int32_t>(AccessDlnaAsyncBrowse::MAX_OBJECTS)); }

// The context of one synchronous browse, counted: the caller holds one share and the kit's chain
// of requests another, so a report that comes after the caller stopped waiting finds it alive
// and is dropped without touching the ended call.
struct SyncBrowse {
    AccessDlnaStack* stack;
    VectorOfIVRADlnaMediaObjectPtr results;
    bool error = false;
    bool abandoned = false;
    int shares = 2;
    ZidadSemaphore done;

    // Under the progress lock.
    void release() {
        if (--shares == 0) delete this;
    }
};

int syncCallback(void* browsed, int event, void* userData, dlnaBrowseReport_* report) {
    SyncBrowse* context = static_cast<SyncBrowse*>(userData);
    if (event == DLNA_BROWSE_RESULT && report != nullptr) {
        if (context->abandoned) {
            VectorOfIVRADlnaMediaObjectPtr dropped;
            appendBatch(*context->stack, report, dropped);
            context->release();
            return 0;
        }
        appendBatch(*context->stack, report, context->results);
        int n = static_cast<int>(context->results.size());
        if (n >= wanted(report)) {
            context->done.signal();
            context->release();
            return 0;
        }
        if (report->count > 0 && dlnaDmpObjectBrowse(browsed, &syncCallback, context, n, AccessDlnaAsyncBrowse::MAX_OBJECTS - n,
                                                     AccessDlnaAsyncBrowse::kSortCriteria, nullptr) == 0)
            return 0;
        context->error = true;
        context->done.signal();
        context->release();
    } else if (event == DLNA_BROWSE_FAILED) {
        context->error = true;
        context->done.signal();
        context->release();
    }
    return 0;
}

}  // namespace

bool accessDlnaSyncBrowse(void* handle, AccessDlnaStack& stack, VectorOfIVRADlnaMediaObjectPtr& out) {
    out.clear();
    SyncBrowse* context = new SyncBrowse;
    context->stack = &stack;
    if (!context->done.initialise(0)) {
        delete context;
        return false;
    }
    {
        DlnaProgressLock lock(stack.getProgress());
        if (dlnaDmpObjectBrowse(handle, &syncCallback, context, 0, AccessDlnaAsyncBrowse::MAX_OBJECTS, AccessDlnaAsyncBrowse::kSortCriteria,
                                nullptr) != 0) {
            delete context;
            return false;
        }
    }
    bool answered = context->done.waitTimeout(syncBrowseWaitMs());
    DlnaProgressLock lock(stack.getProgress());
    bool ok = false;
    if (answered) {
        out.swap(context->results);
        ok = !context->error;
    } else {
        context->abandoned = true;
    }
    context->release();
    return ok;
}

AccessDlnaAsyncBrowse::AccessDlnaAsyncBrowse(void* handle, AccessDlnaStack& stack)
    : m_handle(handle), m_stack(stack), m_error(false), m_running(true), m_cancelled(false) {}

bool AccessDlnaAsyncBrowse::create(void* handle, AccessDlnaStack& stack, IVRADlnaAsyncBrowsePtr& out) {
    AccessDlnaAsyncBrowse* browse = new AccessDlnaAsyncBrowse(handle, stack);
    out = IVRADlnaAsyncBrowsePtr(browse);
    if (browse->initialise(out)) return true;
    out.reset();
    return false;
}

bool AccessDlnaAsyncBrowse::initialise(IVRADlnaAsyncBrowsePtr& self) {
    DlnaProgressLock lock(m_stack.getProgress());
    m_self = self;
    if (dlnaDmpObjectBrowse(m_handle, &AccessDlnaAsyncBrowse::callback, this, 0, MAX_OBJECTS, kSortCriteria, nullptr) == 0) return true;
    m_self.reset();
    m_running = false;
    return false;
}

int AccessDlnaAsyncBrowse::callback(void* browsed, int event, void* userData, dlnaBrowseReport_* report) {
    AccessDlnaAsyncBrowse* browse = static_cast<AccessDlnaAsyncBrowse*>(userData);
    if (event == DLNA_BROWSE_RESULT && report != nullptr) {
        if (!browse->m_cancelled) {
            appendBatch(browse->m_stack, report, browse->m_results);
            int n = static_cast<int>(browse->m_results.size());
            if (n < wanted(report)) {
                if (report->count > 0 &&
                    dlnaDmpObjectBrowse(browsed, &AccessDlnaAsyncBrowse::callback, browse, n, MAX_OBJECTS - n, kSortCriteria, nullptr) == 0)
                    return 0;
                browse->m_error = true;
            }
            browse->m_stack.getDlnaPublisherInternal().dlnaBrowseComplete(browse->m_self);
        } else {
            VectorOfIVRADlnaMediaObjectPtr dropped;
            appendBatch(browse->m_stack, report, dropped);
        }
    } else if (event == DLNA_BROWSE_FAILED) {
        if (!browse->m_cancelled) {
            browse->m_error = true;
            browse->m_stack.getDlnaPublisherInternal().dlnaBrowseComplete(browse->m_self);
        }
    } else {
        return 0;
    }
    browse->m_running = false;
    // The browse may be deleted here, with its last reference.
    IVRADlnaAsyncBrowsePtr self;
    self.swap(browse->m_self);
    return 0;
}

void AccessDlnaAsyncBrowse::takeResults(VectorOfIVRADlnaMediaObjectPtr& out) {
    DlnaProgressLock lock(m_stack.getProgress());
    out.swap(m_results);
    m_results.clear();
}

bool AccessDlnaAsyncBrowse::cancel() {
    DlnaProgressLock lock(m_stack.getProgress());
    if (!m_running || m_cancelled) return false;
    m_cancelled = true;
    return true;
}

bool AccessDlnaAsyncBrowse::isError() {
    DlnaProgressLock lock(m_stack.getProgress());
    return m_error;
}
