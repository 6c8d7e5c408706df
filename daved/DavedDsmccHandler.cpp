/*
 * Serves files from a DSM-CC carousel to a caller that knows each file only by its own opaque
 * handle. An open parses the address, selects or mounts the carousel and starts the file; the data
 * come later, or during the open itself, through a static callback that finds its way back by the
 * request pointer. The caller then polls for availability, reads the bytes once and closes. The
 * mutex covers the slot table and the request flags, and calls that open or close a carousel file
 * are made outside it.
 */
#include "daved/DavedDsmccHandler.h"

#include "daved/DavedAddOnHooks.h"

#include "hbb/dvburl/DvbUrl.h"
#include "hbb_src/HbbDvb.h"
#include "utilities/QuoltTracer.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

QuoltTracer s_tracer("daved/dsmcchelper", false);

enum { kMountDefault = 0, kMountByCarouselId = 1, kMountByComponentTag = 2 };

}  // namespace

// The handler is uninstalled first so that the hooks no longer reach it. The table is then emptied
// and its requests marked closed under the mutex, so a delivery that was waiting for the lock
// finds its request closed and leaves. Files are closed and requests deleted only after the lock
// is released.
DavedDsmccHandler::~DavedDsmccHandler() {
    if (installedDavedDsmccHandler() == this) InitialiseDavedDsmccHandler(nullptr);
    std::vector<Request*> slots;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        slots.swap(m_slots);
        for (Request* request : slots) {
            if (request) request->closed = true;
        }
    }
    for (Request* request : slots) {
        if (request == nullptr) continue;
        HBB_DVB_DsmccFileClose(request->fileHandle);
        delete request;
    }
}

bool DavedDsmccHandler::initialise() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only capacity is reserved: the table stays empty until open() appends to it, so the first 16
    // requests need no reallocation.
    try {
        m_slots.reserve(kInitialSlots);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool DavedDsmccHandler::registerDSMCCFileStatusListener(AnyDavedDSMCCFileStatusListener* listener) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_listener != nullptr || listener == nullptr) return false;
    m_listener = listener;
    return true;
}

// The carousel an address names, on the current service: the one in use when the address gives
// no service (and no textual one); otherwise mounted by carousel id, component tag or the
// default. An address of another service is refused: the carousel mounted would be the current
// service's, and its file would not be the one asked for.
bool DavedDsmccHandler::selectCarousel(const DvbUrl& url, const char* address) {
    if (url.serviceId() == -1) return url.textualServiceIdentifier().isEmpty();
    HBB_DVB_Channel current;
    std::memset(&current, 0, sizeof current);
    if (!HBB_DVB_GetChannelInfoByID(HBB_DVB_GetCurrentChannel(), &current)) return false;
    // A transport stream of -1 means the address does not name one, so only service and original
    // network must match; a given one must match too.
    if (url.serviceId() != current.serviceId || url.originalNetworkId() != current.originalNetworkId ||
        (url.transportStreamId() != -1 && url.transportStreamId() != current.transportStreamId)) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("%s names another service than the current one\n", address));
        return false;
    }
    int mode = kMountDefault;
    int value = -1;
    // A carousel id takes precedence over any component: id 7 gives mode 1 with value 7, and the
    // components are not looked at.
    if (url.carouselId() != -1) {
        mode = kMountByCarouselId;
        value = url.carouselId();
    } else {
        for (unsigned i = 0; i < url.numComponents(); ++i) {
            const DvbUrlServiceComponent component = url.component(i);
            const bool bareTag = component.type() == DvbUrlServiceComponent::kTagOnly &&
                                 component.id() == DvbUrlServiceComponent::kComponentTag;
            // Components of other kinds are passed over. The first data component or bare tag
            // decides, since the break after the switch ends the loop. A bare tag 20 gives mode 2
            // with value 20; a default component, or none that fits, leaves mode 0 with value -1.
            if (component.type() != DvbUrlServiceComponent::kData && !bareTag) continue;
            switch (component.id()) {
                // The current carousel is already in use, so nothing is mounted.
                case DvbUrlServiceComponent::kCurrent: return true;
                case DvbUrlServiceComponent::kComponentTag:
                    mode = kMountByComponentTag;
                    value = component.componentTag();
                    break;
                case DvbUrlServiceComponent::kDefault: break;
                default: return false;
            }
            break;
        }
    }
    const bool mounted = HBB_DVB_DsmccMountCarousel(current.originalNetworkId, current.transportStreamId,
                                                    current.serviceId, mode, value) == 1;
    trace_output(&s_tracer, mounted ? 4 : 2, 1, 0,
                 trace_string("carousel of %s (mode %d, %d): %s\n", address, mode, value, mounted ? "mounted" : "refused"));
    return mounted;
}

bool DavedDsmccHandler::open(const char* path, void* handle) {
    if (path == nullptr) return false;
    const std::string address = std::string("dvb://") + path;
    DvbUrl url;
    if (!DvbUrlParser().parse(url, address.c_str())) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("not a dvb: address: %s\n", address.c_str()));
        return false;
    }
    if (!selectCarousel(url, address.c_str())) return false;
    Request* request = new (std::nothrow) Request;
    if (request == nullptr) return false;
    // Both fields must be set before the file is opened, because the callback may run inside that
    // call and uses them.
    request->handler = this;
    request->addOnHandle = handle;
    // Not under the mutex: a cached file arrives inside the open.
    HBB_DVB_DsmccFileHandle* file =
        HBB_DVB_DsmccFileOpen(url.dvbAbsPath().charArray(), &DavedDsmccHandler::dsmccFileAvailableCallback, request);
    if (file == nullptr) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("%s: the carousel refuses the file\n", address.c_str()));
        delete request;
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The file handle is stored before the request enters the table, so every request found in
        // a slot has one to close.
        request->fileHandle = file;
        for (Request*& slot : m_slots) {
            if (slot == nullptr) {
                slot = request;
                return true;
            }
        }
        try {
            m_slots.push_back(request);
            return true;
        } catch (const std::bad_alloc&) {
            // The request never reached the table, but the engine may still deliver to it. The
            // flag makes such a delivery a no-op until the file is closed and the request can be
            // deleted.
            request->closed = true;
        }
    }
    HBB_DVB_DsmccFileClose(file);
    delete request;
    return false;
}

void DavedDsmccHandler::dsmccFileAvailableCallback(void* userData, HBB_DVB_DsmccFileHandle* fileHandle,
                                                   const unsigned char* data, unsigned length) {
    Request* request = static_cast<Request*>(userData);
    if (request != nullptr && request->handler != nullptr) request->handler->fileAvailable(*request, fileHandle, data, length);
}

void DavedDsmccHandler::fileAvailable(Request& request, HBB_DVB_DsmccFileHandle* fileHandle, const unsigned char* data,
                                      unsigned length) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Before the open has returned the request does not know its file handle yet.
    if (request.closed || (request.fileHandle != nullptr && request.fileHandle != fileHandle)) return;
    trace_output(&s_tracer, data ? 4 : 2, 1, 0,
                 trace_string("file %p: %s (%u bytes)\n", request.addOnHandle, data ? "arrived" : "failed", length));
    // Only the pointer is kept, not the bytes, so they must stay readable until the file is
    // closed. A failed file also counts as arrived, with null data and length 0, which ends the
    // caller's waiting.
    request.data = data;
    request.length = data != nullptr ? length : 0;
    request.readOffset = 0;
    request.arrived = true;
    // The listener hears of a file only if isFileAvailable() was asked too early, and once for
    // that. It is called with the mutex held, which is not recursive, so it must not call back
    // into this handler.
    if (request.tellOnArrival && m_listener != nullptr) {
        request.tellOnArrival = false;
        // Only queues the news for the command thread.
        m_listener->fileStatusChangedEvent(kFileArrivedEvent, request.addOnHandle);
    }
}

int DavedDsmccHandler::findRequestLocked(void* handle) const {
    // Searches from the end, so with one handle in slots 2 and 5 the answer is 5. The test comes
    // before the decrement, which keeps the unsigned index from wrapping on an empty table.
    for (size_t i = m_slots.size(); i-- > 0;) {
        if (m_slots[i] != nullptr && m_slots[i]->addOnHandle == handle) return int(i);
    }
    return -1;
}

int DavedDsmccHandler::findRequest(void* handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return findRequestLocked(handle);
}

unsigned DavedDsmccHandler::openRequests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    unsigned n = 0;
    // Freed slots stay in the table as null, so its size would count too many: three opens and one
    // close give 2.
    for (Request* request : m_slots) n += request != nullptr;
    return n;
}

DavedDsmccHandler::Availability DavedDsmccHandler::isFileAvailable(void* handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const int index = findRequestLocked(handle);
    if (index < 0) return kError;
    Request& request = *m_slots[size_t(index)];
    if (!request.arrived) {
        // Set under the same lock as the test of arrived, so data that come just after this answer
        // still cause an event.
        request.tellOnArrival = true;
        return kNotYetArrived;
    }
    // A file the carousel could not give arrived without data.
    return request.data != nullptr ? kAvailable : kError;
}

int DavedDsmccHandler::read(void* handle, void** data, int* length) {
    if (data == nullptr || length == nullptr) return 1;
    *length = 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    const int index = findRequestLocked(handle);
    if (index < 0) return 1;
    Request& request = *m_slots[size_t(index)];
    if (!request.arrived || request.data == nullptr) return 1;
    // All that is left goes out in one piece: a file of 100 bytes gives 100 on the first call and
    // 0 on the next. An empty file takes the zero branch at once, so malloc() is never asked for 0
    // bytes.
    const unsigned left = request.length - request.readOffset;
    if (left == 0) {
        *data = nullptr;
        return 0;
    }
    void* copy = std::malloc(left);
    // The offset has not moved yet, so a later call can try again for the same bytes.
    if (copy == nullptr) return 1;
    std::memcpy(copy, request.data + request.readOffset, left);
    request.readOffset = request.length;
    *data = copy;
    *length = int(left);
    return 0;
}

void DavedDsmccHandler::close(void* handle) {
    Request* request = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const int index = findRequestLocked(handle);
        if (index < 0) return;
        request = m_slots[size_t(index)];
        // The slot is emptied, not erased, so other requests keep their index and the next open
        // can reuse it. A handle that is no longer in the table makes close() return without
        // effect.
        m_slots[size_t(index)] = nullptr;
        request->closed = true;
    }
    // Once closed the engine delivers nothing more for the file (it waits for a delivery under
    // way), so the request can go.
    HBB_DVB_DsmccFileClose(request->fileHandle);
    delete request;
}
