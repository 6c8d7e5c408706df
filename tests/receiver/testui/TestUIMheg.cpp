#include "tests/receiver/testui/TestUIMheg.h"

#include "ivra/IVRAControlTask.h"
#include "ivra/StandardSettop.h"
#include "ivra/Startup.h"
#include "ivra/diru/DiruOsd.h"
#include "ivra/diru/DiruVideo.h"
#include "ivra/diru/MHEGClient.h"
#include "porting/system/zaz_settings.h"
#include "slx/core/TransportStreamAddress.h"
#include "slx/selection/AnyMhegEngineEntryPoints.h"
#include "slx/selection/ServiceSupervisor.h"
#include "slx/servicelist/ServiceList.h"
#include "utilities/BasicArrays.h"
#include "utilities/os/zidad_debug.h"

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

class WritingEngine : public NotRunningMhegEngine {
public:
    void mhegSuspend() override { ZIDAD_DebugPrintf("test ui: mheg engine suspend\n"); }
    void mhegResume() override { ZIDAD_DebugPrintf("test ui: mheg engine resume\n"); }
    bool mhegSendKeypress(DIRU_KeypressId key) override {
        ZIDAD_DebugPrintf("test ui: mheg engine key %d\n", key);
        return false;
    }
};

MHEGClient* mhegClient() {
    StandardSettop* setTop = solvaneGetGlobalSetTop();
    return setTop != nullptr ? dynamic_cast<MHEGClient*>(setTop->mhegClient()) : nullptr;
}

// The presented service's handle on the main supervisor, or -1.
int presentedService() {
    StandardSettop* setTop = solvaneGetGlobalSetTop();
    IVRAControlTask* task = setTop != nullptr ? setTop->uiControlTask() : nullptr;
    ServiceSupervisor* supervisor = task != nullptr ? dynamic_cast<ServiceSupervisor*>(task->mainServiceSupervisor()) : nullptr;
    return supervisor != nullptr ? supervisor->getCurrentService() : -1;
}

// The DVB identity of the presented service, or of the first service of another multiplex.
bool serviceFor(bool other, DIRU_DVBService& service) {
    StandardSettop* setTop = solvaneGetGlobalSetTop();
    ServiceList* list = setTop != nullptr ? setTop->serviceList() : nullptr;
    int presented = presentedService();
    TransportStreamAddress here;
    if (list == nullptr || presented == -1 || !list->lookup(presented, here)) return false;
    if (!other) return list->lookupServiceInformation(presented, service);
    DIRU_DVBService any{-1, -1, -1, -1};
    ArrayOfInt handles;
    if (!list->lookup(any, handles, false)) return false;
    for (unsigned i = 0; i < handles.size(); ++i) {
        TransportStreamAddress there;
        if (list->lookup(handles[i], there) && !(there == here)) return list->lookupServiceInformation(handles[i], service);
    }
    return false;
}

void fillBlock(void* buffer, int pitch, uint32_t colour) {
    for (int y = 100; y < 150; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(buffer) + size_t(y) * size_t(pitch));
        for (int x = 200; x < 300; ++x) row[x] = colour;
    }
}

bool drawBlock(uint32_t colour) {
    void* buffer = nullptr;
    int pitch = 0;
    if (DIRU_OsdLock(buffer, pitch) <= 0) return false;
    fillBlock(buffer, pitch, colour);
    DIRU_OsdUnlock(200, 100, 300, 150);
    return true;
}

// The engine's thread of "mheg_osd_hold": it locks the plane, draws the block and keeps the lock
// until "mheg_osd_release".
class HoldingEngine {
public:
    ~HoldingEngine() { release(); }

    // True once the thread holds the lock with the block drawn; false when the lock answered 0.
    bool hold() {
        if (m_thread.joinable()) return false;
        m_state = WAITING;
        m_thread = std::thread([this] { run(); });
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_state != WAITING; });
        if (m_state == HOLDING) return true;
        lock.unlock();
        m_thread.join();
        return false;
    }

    // True when the thread held the lock; it has unlocked when this returns.
    bool release() {
        if (!m_thread.joinable()) return false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_state = RELEASED;
        }
        m_changed.notify_all();
        m_thread.join();
        return true;
    }

private:
    enum State { WAITING, HOLDING, REFUSED, RELEASED };

    void run() {
        void* buffer = nullptr;
        int pitch = 0;
        bool locked = DIRU_OsdLock(buffer, pitch) > 0;
        if (locked) fillBlock(buffer, pitch, 0xFF00FF00);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_state = locked ? HOLDING : REFUSED;
        m_changed.notify_all();
        if (!locked) return;
        ZIDAD_DebugPrintf("test ui: mheg osd held\n");
        m_changed.wait(lock, [this] { return m_state == RELEASED; });
        lock.unlock();
        DIRU_OsdUnlock(200, 100, 300, 150);
        ZIDAD_DebugPrintf("test ui: mheg osd unlocked\n");
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state = WAITING;
    std::thread m_thread;
};

}  // namespace

bool runTestUIMhegCommand(const std::string& what, bool& known) {
    known = true;
    MHEGClient* client = mhegClient();
    if (what == "mheg_request") {
        if (client == nullptr) return false;
        client->requestResources();
        return true;
    }
    if (what == "mheg_state") {
        if (client == nullptr) return false;
        ZIDAD_DebugPrintf("test ui: mheg devices %s, key client %s\n", client->holdsDevices() ? "held" : "free",
                          client->isKeyClient() ? "yes" : "no");
        return true;
    }
    if (what == "mheg_engine") {
        static WritingEngine engine;
        setMhegEngineEntryPoints(&engine);
        return true;
    }
    if (what == "mheg_osd") return drawBlock(0xFF00FF00);
    if (what == "mheg_osd_clear") return drawBlock(0x00000000);
    static HoldingEngine holding;
    if (what == "mheg_osd_hold") return holding.hold();
    if (what == "mheg_osd_release") return holding.release();
    if (what == "mheg_video" || what == "mheg_video_other") {
        DIRU_DVBService service;
        if (!serviceFor(what == "mheg_video_other", service)) return false;
        return DIRU_VideoStart(&service, -1) == 1;
    }
    if (what.compare(0, 12, "mheg_iframe ") == 0) {
        const unsigned char* frame = nullptr;
        uint32_t size = 0;
        int type = 0;
        if (!ZAZ_GetDataServiceSplashIframe(&frame, &size, &type)) return false;
        int asType = std::atoi(what.c_str() + 12);
        return DIRU_IFrameLoad(frame, size, asType) == 1 && DIRU_IFrameShow() == 1;
    }
    known = false;
    return false;
}
