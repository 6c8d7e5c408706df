// DavedDsmccHandler: the carousel files the HbbTV add-on asks for at "dvb:" addresses, behind the
// add-on's hooks (DavedAddOnHooks.h). Each open file is a request in a table of slots (16 at
// first, one more whenever none is free; a slot keeps its index while its request lives), keyed
// by the add-on's own handle for the file.
//
// Threads: the hooks run on the browser command thread; the data arrive on the DSM-CC engine's
// thread (or inside the open, for a cached file). The handler's mutex guards the table and every
// request's flags and data; it is never held while the DSM-CC layer is called, since the engine
// calls back with its own mutex held. Closing a request whose data have not arrived cancels it:
// the DSM-CC file is closed (after which the engine delivers nothing more), the slot is freed and
// the add-on hears nothing of it again.
#ifndef DAVED_DAVEDDSMCCHANDLER_H
#define DAVED_DAVEDDSMCCHANDLER_H

#include "hbb_src/HbbDvbTypes.h"

#include <mutex>
#include <vector>

class DvbUrl;

// Event 5 of fileStatusChangedEvent: the data of a file the add-on waits for have arrived; data
// is the add-on's handle for the file.
class AnyDavedDSMCCFileStatusListener {
public:
    virtual bool fileStatusChangedEvent(int event, void* data) = 0;
    virtual ~AnyDavedDSMCCFileStatusListener() {}
};

class DavedDsmccHandler {
public:
    enum Availability { kAvailable = 0, kError = 1, kNotYetArrived = 2 };
    enum { kFileArrivedEvent = 5, kInitialSlots = 16 };

    DavedDsmccHandler() {}
    ~DavedDsmccHandler();

    // Reserves the slots; false when they cannot be made.
    bool initialise();
    // Stores the listener the first time; later calls give false.
    bool registerDSMCCFileStatusListener(AnyDavedDSMCCFileStatusListener* listener);

    // Opens the carousel file of an address without its "dvb://" (mounting its carousel on the
    // current service); false for a bad address, another service's address, a refused mount or
    // file.
    bool open(const char* path, void* handle);
    Availability isFileAvailable(void* handle);
    // 0 with a malloc()ed copy of the bytes not read before (the caller frees it) and their
    // number, 0 with length 0 once all were read; 1 with length 0 when there is nothing to give.
    int read(void* handle, void** data, int* length);
    void close(void* handle);
    // The index of the last slot holding the add-on's handle, or -1.
    int findRequest(void* handle);
    unsigned openRequests();

private:
    struct Request {
        DavedDsmccHandler* handler = nullptr;
        HBB_DVB_DsmccFileHandle* fileHandle = nullptr;
        bool arrived = false;
        const unsigned char* data = nullptr;
        unsigned length = 0;
        unsigned readOffset = 0;
        void* addOnHandle = nullptr;
        bool tellOnArrival = false;
        bool closed = false;
    };

    static void dsmccFileAvailableCallback(void* userData, HBB_DVB_DsmccFileHandle* fileHandle,
                                           const unsigned char* data, unsigned length);
    void fileAvailable(Request& request, HBB_DVB_DsmccFileHandle* fileHandle, const unsigned char* data,
                       unsigned length);
    // The carousel of the parsed address (address: its text, for the trace).
    bool selectCarousel(const DvbUrl& url, const char* address);
    int findRequestLocked(void* handle) const;

    DavedDsmccHandler(const DavedDsmccHandler&) = delete;
    DavedDsmccHandler& operator=(const DavedDsmccHandler&) = delete;

    std::mutex m_mutex;
    std::vector<Request*> m_slots;
    AnyDavedDSMCCFileStatusListener* m_listener = nullptr;
};

// Makes the handler the one the hooks use (null: none); true.
bool InitialiseDavedDsmccHandler(DavedDsmccHandler* handler);

#endif
