// One file played through the framework: the data path owns the file's source and the parser
// bound to it, and its thread reads packets, finds a decoder and renderer for each selected
// stream type (a decoder runner each) and feeds the runners, at most one packet per 100 ms pass.
#ifndef MEDIA_FRAMEWORK_DATAPATH_H
#define MEDIA_FRAMEWORK_DATAPATH_H

#include "media/framework/AnyDataPathObserver.h"
#include "media/framework/AnyDecoderRunner.h"
#include "media/framework/AnyParser.h"
#include "media/framework/AnyRawPacket.h"
#include "media/framework/DataPathParseParams.h"
#include "media/framework/TempAllocator.h"
#include "media/framework/TrickModeHelper.h"
#include "utilities/ZidadMutex.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"
#include "utilities/os/zidad_os.h"

#include <atomic>
#include <mutex>

namespace Media {

class AnySource;
class AnyClock;
class AnyRenderer;
class DecoderPool;
class RendererPool;
class ReferenceClockManager;

class DataPath : public ZidadThreadTarget, public AnyDecoderRunnerObserver {
public:
    enum { PASS_MS = 100, UNDERRUN_RETRY_MS = 250, DISCOVERY_PACKET_LIMIT = 200, QUEUE_SIZE = 20 };
    DataPath(AnySource* source, AnyParser* parser, DecoderPool* decoders, RendererPool* renderers, AnyDataPathObserver* observer,
             ReferenceClockManager* clock);
    ~DataPath() override;
    bool init();
    // Leaves the source and parser to the creator (a path that did not initialise).
    void forgetComponents() {
        m_source = nullptr;
        m_parser = nullptr;
    }
    bool play();
    bool awaitsPlay() const { return m_awaitsPlay; }
    bool sameFileSpec(const char* filespec);
    int singleStreamType();
    bool hasIndexForType(int type) { return m_params.hasIndexForType(type); }
    bool setIndexForType(int type, int index);
    bool setSpeed(int speed);
    bool setPosition(uint32_t ms);
    bool setTimeCorrectionForType(int type, int32_t ms);
    bool canSetSpeed(int speed);
    bool canSetPosition();
    ZAZ_MediaPlayerFileDetails* getFileDetails(bool flag);
    AnyClock* getPreferredClock();
    int state() const { return m_state; }
    // The length of a pass (100 ms); tests shorten it so that hundreds of packets pass quickly.
    static void setPassMs(unsigned ms);
    void notify(int streamType, RunnerEvent event) override;
    void threadMain() override;

private:
    DataPath(const DataPath&) = delete;
    DataPath& operator=(const DataPath&) = delete;
    enum ReadResult { READ_PACKET, READ_NONE, READ_WAIT };

    void changeStateUnlocked(int state);
    void idleStep(std::unique_lock<std::mutex>& hold);
    void discoveryStep();
    void parsingStep();
    void noMoreDataStep();
    void endOfDiscoveryData();
    void reevaluate();
    bool cachedEnough();
    ReadResult readPacket(AnyRawPacket*& packet);
    bool attach(AnyRawPacket* packet);
    bool setDecoderAndRenderer(AnyDecoder* decoder, AnyRenderer* renderer, int type, bool report);
    void removeTypeOnError(int type);
    void queueRawPacket(int type, AnyRawPacket* packet);
    void tellSelected(PlaybackEvent event);
    void unlockRunners();
    // The busy flag, every runner unlocked and the state lock, in this order.
    std::unique_lock<std::mutex> reconfigure();
    // The runner of the type, no longer the path's (null when it had none).
    AnyDecoderRunner* takeRunner(int type);
    void endReconfigure(std::unique_lock<std::mutex>& hold);
    void pauseRunners(bool paused);
    void flushRunners(bool videoToo);
    int runnerCount();
    void clear();

    std::atomic<bool> m_busy{false};
    AnySource* m_source;
    AnyParser* m_parser;
    AnyDecoderRunner* m_runner[STREAM_TYPE_COUNT] = {};
    AnyRenderer* m_renderer[STREAM_TYPE_COUNT] = {};
    DecoderPool* m_decoders;
    RendererPool* m_renderers;
    AnyDataPathObserver* m_observer;
    ZidadThread m_thread;
    ZIDAD_MessageQueue* m_queue = nullptr;
    std::mutex m_stateLock;
    // Guards the runner pointers against unlockRunners, the one reader without the state lock.
    std::mutex m_runnersLock;
    ZidadMutex m_rendererLock;
    DataPathParseParams m_params;
    TempAllocator m_packetMemory;
    TrickModeHelper m_trick;
    std::atomic<int> m_state{PATH_CREATED};
    bool m_initialised = false;
    std::atomic<bool> m_closing{false};
    bool m_underrunReported = false;
    bool m_enoughData = true;
    ReferenceClockManager* m_clock;
    int m_discoveryCount = 0;
    bool m_awaitsPlay = true;
    bool m_threadStarted = false;
};

}  // namespace Media

#endif
