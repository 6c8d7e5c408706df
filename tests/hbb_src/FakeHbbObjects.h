// Doubles of the HbbTV adaptation layer's objects for the HBB_DVB function tests: a broadcast
// client that answers its failure value everywhere but for the channels it is given and records
// what it was asked, a DSM-CC engine over a file interface whose completions the test drives, a
// media player proxy that records its calls (from any thread) and keeps the status call-back of
// its last play for the test to report through; and for the video/broadcast tests the A/V output,
// a command thread whose commands run when the test drains it, and the set-up that installs a
// broadcast client and output as the HBB_DVB families'.
#ifndef TESTS_HBB_SRC_FAKEHBBOBJECTS_H
#define TESTS_HBB_SRC_FAKEHBBOBJECTS_H

#include "hbb_src/HbbDvbGlobals.h"
#include "hbb_src/HbbDvbInterfaces.h"
#include "utilities/AnyCommand.h"
#include "utilities/AnyCommandThread.h"
#include "slx/dsmcc/AnyStreamEventPublisher.h"
#include "slx/dsmcc/AnyStreamInterface.h"
#include "slx/dsmcc/DsmccCarouselSelectionOptions.h"

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace hbbfake {

class FakeBroadcastClient : public AnyHbbBroadcastClient {
public:
    struct Channel {
        int onid;
        int tsid;
        int sid;
    };
    // Keyed by channel id. An id missing here is invalid and has no information; index and triplet
    // look-ups answer -1 even for those present.
    std::map<int, Channel> channels;
    int current = -1;
    // The method and channel id of each selection, oldest first.
    std::vector<std::pair<int, int>> selections;
    int pauses = 0;

    int getChannelListSize() override { return int(channels.size()); }
    int getChannelIdByIndex(int) override { return -1; }
    int getChannelIdByTriplet(int, int, int) override { return -1; }
    // Writes only the three ids and leaves other fields of the caller's record alone. For an
    // unknown channel the record is not touched at all.
    bool getChannelInfoById(int channelId, HBB_DVB_Channel* channel) override {
        auto it = channels.find(channelId);
        if (it == channels.end()) return false;
        channel->originalNetworkId = it->second.onid;
        channel->transportStreamId = it->second.tsid;
        channel->serviceId = it->second.sid;
        return true;
    }
    int getCurrentChannel() override { return current; }
    bool isValidChannel(int channelId) override { return channels.count(channelId) > 0; }
    int createChannelByDescriptor(const unsigned char*, int) override { return -1; }
    int createIpChannel(const char*, int*) override { return 0; }
    int getSidById(int) override { return -1; }
    // Accepts any id, even one not in the map, and does not move current; a test that wants the
    // channel to change sets current itself.
    int selectChannel(HBB_DVB_ChannelChangeMethod method, int channelId) override {
        selections.emplace_back(method, channelId);
        return 1;
    }
    int selectIpChannel(HBB_DVB_ChannelChangeMethod, int) override { return 0; }
    int stopCurrentChannel() override { return 1; }
    int stopCurrentIpChannel() override { return 1; }
    // Here and in the other register calls the call-back is accepted but not kept, so it will not
    // be called, and the matching deregister answers false.
    bool registerChannelChange(HBB_ChannelChangeCallback, void*) override { return true; }
    bool deregisterChannelChange(HBB_ChannelChangeCallback, void*) override { return false; }
    bool registerTunerStatus(HBB_TunerStatusCallback, void*) override { return true; }
    bool deregisterTunerStatus(HBB_TunerStatusCallback, void*) override { return false; }
    int getNumProgrammes(int, int, int, int) override { return 0; }
    int getProgramIdByIndex(int) override { return -1; }
    bool getProgramInfo(int, HBB_DVB_Program*) override { return false; }
    bool registerProgrammeChange(HBB_ProgrammeChangeCallback, void*) override { return true; }
    bool deregisterProgrammeChange(HBB_ProgrammeChangeCallback, void*) override { return false; }
    const char* preferredAudioLanguage() override { return "eng"; }
    const char* preferredSubtitleLanguage() override { return "eng"; }
    const char* countryId() override { return "GBR"; }
    // Reports one component but does not fill its record, which holds whatever the caller left in
    // it.
    bool getComponents(HBB_ComponentType, HBB_AVComponentList* list) override {
        list->count = 1;
        return true;
    }
    bool selectComponent(const HBB_AVComponent&) override { return true; }
    bool unselectComponent(const HBB_AVComponent&) override { return true; }
    bool registerParentalBlock(HBB_ParentalBlockCallback, void*) override { return true; }
    bool deregisterParentalBlock(HBB_ParentalBlockCallback, void*) override { return false; }
    int getNumParentalRatingSchemes() override { return 1; }
    // One scheme is counted, yet its name is null, so code that walks the schemes by index meets a
    // missing name.
    const char* getParentalRatingSchemeNameByIndex(int) override { return nullptr; }
    bool getParentalRatingSchemeInfoByName(const char*, HBB_DVB_ParentalRatingScheme*) override { return false; }
    bool getParentalRatingSchemeThresholdByIndex(int, HBB_DVB_ParentalRating**) override { return false; }
    int getParentalRatingSchemeIndexByName(const char*) override { return -1; }
    bool isParentalRatingSchemeSupported(const char*) override { return false; }
    int getNumParentalRatings(int) override { return 0; }
    int getParentalRatingIdByIndex(int, int) override { return -1; }
    bool getParentalRatingInfo(int, HBB_DVB_ParentalRating*) override { return false; }
    bool recordNow(int, char*) override { return false; }
    bool stopRecording() override { return false; }
    int pause() override {
        ++pauses;
        return 1;
    }
    bool resume() override { return false; }
    bool setSpeed(int) override { return false; }
    bool seek(int, HBB_DVB_PlaybackPositionReference) override { return false; }
    bool stopTimeshift() override { return false; }
    int getPlaybackOffset() override { return 0; }
    // Fixed, and not tied to recordNow or stopRecording, which both answer false.
    HBB_DVB_PvrStatus getRecordingState() override { return HBB_DVB_PVR_RECORDING; }
    int getPlayPosition() override { return 0; }
    int getPlaySpeed() override { return 0; }
    bool registerRecordingEvent(HBB_RecordingEventCallback, void*) override { return true; }
    bool deregisterRecordingEvent(HBB_RecordingEventCallback, void*) override { return false; }
    bool registerPlaySpeedChanged(HBB_PlaySpeedCallback, void*) override { return true; }
    bool deregisterPlaySpeedChanged(HBB_PlaySpeedCallback, void*) override { return false; }
    bool registerPlayPositionChanged(HBB_PlayPositionCallback, void*) override { return true; }
    bool deregisterPlayPositionChanged(HBB_PlayPositionCallback, void*) override { return false; }
};

// A file request the test completes: ready with the bytes it was given, or failed.
class FakeFileRequest : public dsmcc::AnyFileRequest {
public:
    FakeFileRequest(dsmcc::AnyFileInterface& files, dsmcc::AnyFileClient& client, const std::string& path)
        : m_files(files), client(client), path(path.c_str()) {}
    dsmcc::AnyFileInterface& fileInterface() const override { return m_files; }
    const quolt::String& fullPath() const override { return path; }
    int status() const override { return m_status; }
    // The pointer leads into this request's own bytes, so it holds only until the request is
    // closed or the bytes change. Until the request is ready, both outputs stay untouched.
    bool contents(const unsigned char*& data, unsigned long& size) const override {
        if (m_status != kReady) return false;
        data = bytes.data();
        size = bytes.size();
        return true;
    }
    void complete(bool ready) {
        // The status is set before the client is told, so the client can already read the contents
        // from inside the call.
        m_status = ready ? kReady : kFailed;
        client.fileRequestCompleted(*this);
    }

    dsmcc::AnyFileInterface& m_files;
    dsmcc::AnyFileClient& client;
    quolt::String path;
    std::vector<unsigned char> bytes;
    int m_status = kPending;
};

class FakeFileInterface : public dsmcc::AnyFileInterface {
public:
    // Paths answered at once (cached), with their bytes; any other path waits for complete().
    std::map<std::string, std::vector<unsigned char>> cached;
    // Paths that open but stay pending, with the bytes they will have when completed. A path in
    // neither map is refused with a null request.
    std::map<std::string, std::vector<unsigned char>> later;
    std::vector<std::unique_ptr<FakeFileRequest>> open;
    // Every path asked for, the refused ones included, in order.
    std::vector<std::string> opened;
    unsigned closes = 0;
    std::mutex mutex;  // held while a request completes and while one closes

    dsmcc::AnyFileRequest* fileOpen(const quolt::String& path, dsmcc::AnyFileClient& client,
                                    const dsmcc::FileRequestParameters*) override {
        const std::string name(path.charArray());
        opened.push_back(name);
        if (!cached.count(name) && !later.count(name)) return nullptr;
        open.emplace_back(new FakeFileRequest(*this, client, name));
        // The request lives on the heap, so this pointer stays good when the list grows and moves
        // its owners.
        FakeFileRequest* request = open.back().get();
        if (cached.count(name)) {
            request->bytes = cached[name];
            std::lock_guard<std::mutex> lock(mutex);
            // The client hears of a cached file before fileOpen has returned, so it does not yet
            // hold the request from the return value and must use the one passed to it. The mutex
            // is held during the call and is not recursive, so the client must not close the
            // request from there.
            request->complete(true);
        } else {
            request->bytes = later[name];
        }
        return request;
    }
    bool fileClose(dsmcc::AnyFileRequest* request) override {
        // Waits for a completion that is under way, so once this returns the client hears no more
        // of that request.
        std::lock_guard<std::mutex> lock(mutex);
        for (auto it = open.begin(); it != open.end(); ++it) {
            if (it->get() == request) {
                // Erasing destroys the request, and its bytes with it. An unknown or already
                // closed pointer falls through to false and is not counted in closes.
                open.erase(it);
                ++closes;
                return true;
            }
        }
        return false;
    }
    // Completes the open request of a path (as the engine thread would); false when none is open.
    bool complete(const std::string& name, bool ready) {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& request : open) {
            // Takes the oldest pending request of the path. If one path was opened twice, the
            // first call finishes the earlier request and a second call the later one. A finished
            // request stays in the list until it is closed.
            if (std::string(request->path.charArray()) == name && request->status() == FakeFileRequest::kPending) {
                request->complete(ready);
                return true;
            }
        }
        return false;
    }
};

class FakeDsmccEngine : public AnyHbbDsmccEngine {
public:
    // What one mount asked for: the service and the three numbers read from the options, which
    // need not outlive the call.
    struct Mount {
        DIRU_DVBService service;
        int selection;
        int value;
        int client;
    };
    FakeFileInterface files;
    // Null until the test points it at a stream interface, which stays the test's own.
    dsmcc::AnyStreamInterface* streams = nullptr;
    std::vector<Mount> mounts;
    bool mountResult = true;

    dsmcc::AnyFileInterface* fileInterface() override { return &files; }
    dsmcc::AnyStreamInterface* streamInterface() override { return streams; }
    bool mountNewCarousel(const DIRU_DVBService& service, const DsmccCarouselSelectionOptions& options) override {
        // Noted before the result is given, so a mount that is made to fail is listed too.
        mounts.push_back({service, options.selection(), options.value(), options.client()});
        return mountResult;
    }
};

// Stream objects the test completes, and the stream-event publisher of their component.
class FakeStreamRequest : public dsmcc::AnyStreamRequest {
public:
    FakeStreamRequest(dsmcc::AnyStreamInterface& streams) : m_streams(streams) {}
    dsmcc::AnyStreamInterface& streamInterface() const override { return m_streams; }
    const quolt::String& fullPath() const override { return path; }
    int status() const override { return m_status; }
    bool dvbService(DIRU_DVBService&) const override { return false; }
    bool streamEvents(unsigned& tag, dsmcc::VectorOfStreamEvent& out) const override {
        // As with files, neither output is written unless the request has completed well.
        if (m_status != kReady) return false;
        tag = componentTag;
        out = events;
        return true;
    }
    dsmcc::AnyStreamInterface& m_streams;
    quolt::String path;
    int m_status = kPending;
    unsigned componentTag = 0;
    dsmcc::VectorOfStreamEvent events;
};

// As the stream event processor: it delivers under its mutex, which (de)registering takes too.
class FakePublisher : public dsmcc::AnyStreamEventPublisher {
public:
    // Room for one listener: a second registration replaces the first without a word.
    dsmcc::AnyStreamEventListener* listener = nullptr;
    bool registerListener(dsmcc::AnyStreamEventListener& l) override {
        std::lock_guard<std::mutex> lock(mutex);
        listener = &l;
        return true;
    }
    bool deregisterListener(dsmcc::AnyStreamEventListener& l) override {
        std::lock_guard<std::mutex> lock(mutex);
        // A listener that is not the registered one gets false, and the registered one stays.
        if (listener != &l) return false;
        listener = nullptr;
        return true;
    }
    // An event of the stream to the listener (any thread, as the carousel's).
    void deliver(unsigned eventId, unsigned version, const char* data, unsigned length) {
        std::lock_guard<std::mutex> lock(mutex);
        // The call is made with the mutex held, so when deregisterListener returns, no delivery to
        // that listener is still running. For the same reason a listener must not register or
        // deregister from inside notify, as the mutex cannot be taken twice.
        if (listener) listener->notify(eventId, version, data, length);
    }
    std::mutex mutex;
};

class FakeStreams : public dsmcc::AnyStreamInterface {
public:
    std::vector<std::unique_ptr<FakeStreamRequest>> open;
    // Runs in step with open: the client at index i belongs to the request at index i, so both
    // lists must grow and shrink together.
    std::vector<dsmcc::AnyStreamClient*> clients;
    FakePublisher publisher;
    std::vector<unsigned> publishersAsked;
    bool refuse = false;
    dsmcc::AnyStreamRequest* streamOpen(const quolt::String& path, dsmcc::AnyStreamClient& client,
                                        const dsmcc::StreamRequestParameters*) override {
        // A refused open leaves no entry in either list.
        if (refuse) return nullptr;
        open.emplace_back(new FakeStreamRequest(*this));
        open.back()->path = path;
        clients.push_back(&client);
        return open.back().get();
    }
    bool streamClose(dsmcc::AnyStreamRequest* request) override {
        for (auto it = open.begin(); it != open.end(); ++it) {
            if (it->get() == request) {
                // The index is worked out from the iterator, which erasing the request makes
                // invalid, so the client has to go first.
                clients.erase(clients.begin() + (it - open.begin()));
                open.erase(it);
                return true;
            }
        }
        return false;
    }
    dsmcc::AnyStreamEventPublisher* getEventPublisher(unsigned tag) override {
        // The tag is only noted; all tags share the one publisher, and the test checks here which
        // were asked for.
        publishersAsked.push_back(tag);
        return &publisher;
    }
    bool releaseEventPublisher(dsmcc::AnyStreamEventPublisher*) override { return true; }
    void complete(size_t i, bool ready) {
        // The index must be that of an open request. Closing one moves the later ones down: after
        // request 0 is closed, the former 1 is completed as 0.
        open[i]->m_status = ready ? FakeStreamRequest::kReady : FakeStreamRequest::kFailed;
        // No lock is held and neither list is used after the call, so the client may close its
        // request from inside it.
        clients[i]->streamRequestCompleted(*open[i]);
    }
};

// Commands kept until the test runs them.
class QueuedThread : public AnyCommandThread {
public:
    bool enqueueCommand(AnyCommand* command) override {
        // The queue takes ownership of the command, which is deleted unrun if the test never
        // drains it.
        queue.emplace_back(command);
        return true;
    }
    void drain() {
        while (!queue.empty()) {
            // The command leaves the queue before it runs, so it may enqueue others while
            // executing. Those go to the end and are run by this same loop; each command is
            // deleted after its execute.
            std::unique_ptr<AnyCommand> c(std::move(queue.front()));
            queue.pop_front();
            c->execute();
        }
    }
    std::deque<std::unique_ptr<AnyCommand>> queue;
};

// The video output: the window last set (720x576 at first) and the A/V resources held.
class FakeAvOutput : public AnyHbbAvOutputControl {
public:
    HBB_DisplayWindow window{0, 0, 720, 576};
    // Allocations less releases, so 0 means that everything taken was given back.
    int resources = 0;
    bool setVideoPosition(const HBB_DisplayWindow& w) override {
        window = w;
        return true;
    }
    HBB_DisplayWindow getVideoPosition() override { return window; }
    int getVideoAspectRatio() override { return 2; }
    int setVolumeLevel(int) override { return 1; }
    int getVolumeLevel() override { return 50; }
    int setVideoVisible(bool) override { return 1; }
    void allocateAvResources() override { ++resources; }
    void releaseAvResources() override { --resources; }
};

// The client as the channel, programme and recording families' and the output as the A/V
// control's (hbb::DeinitialiseAll undoes it); false at the first refusal.
inline bool installBroadcast(AnyHbbBroadcastClient& client, AnyHbbAvOutputControl& output) {
    // The chain stops at the first false, and the families installed before it stay so until
    // DeinitialiseAll is called.
    return hbb::InitialiseChannelSelection(&client) && hbb::InitialiseChannelInfo(&client) && hbb::InitialiseEitInfo(&client) &&
           hbb::InitialisePvr(&client) && hbb::InitialiseAVControl(&output);
}

class FakeMediaPlayerProxy : public AnyHbbMediaPlayerProxy {
public:
    // What the player answers (set before the calls).
    bool giveHandles = true;
    bool acceptSources = true;
    int playResult = 1;
    int speed = 1000;
    int position = 0;
    int duration = 0;
    int error = 1000;
    int audioComponents = 2;
    int videoComponents = 1;
    HBB_MediaFileDetails details{12000, 2};

    // What was asked, in order ("allocate", "deallocate", "play", "stop", "speed 0", ...).
    std::vector<std::string> calls() {
        // A copy is handed out under the lock, so the test can compare it while another thread
        // adds calls.
        std::lock_guard<std::mutex> lock(mutex);
        return m_calls;
    }
    size_t count(const std::string& call) {
        std::lock_guard<std::mutex> lock(mutex);
        size_t n = 0;
        // The whole text must match: with "speed 0" and "speed 1000" recorded, counting "speed 0"
        // gives 1 and counting "speed" gives 0.
        for (const std::string& c : m_calls) n += c == call ? 1 : 0;
        return n;
    }
    size_t handlesOut() {
        std::lock_guard<std::mutex> lock(mutex);
        // Handles allocated and not yet given back; 0 at the end of a test shows that none was
        // kept.
        return m_handles.size();
    }
    // Reports a status as the player would, through the call-back of the last play.
    void report(HBB_MediaPlayerStatus status) {
        HBB_MediaPlayerStatusCallback callback;
        void* userData;
        {
            // The call-back and its data are copied under the lock and used after it is released.
            // The receiver can then call the proxy, which takes the same mutex, without blocking
            // itself. Before a first play, or after a stop, there is no call-back and the report
            // goes nowhere.
            std::lock_guard<std::mutex> lock(mutex);
            callback = m_callback;
            userData = m_userData;
        }
        if (callback) callback(status, userData);
    }

    HBB_DVB_MPHandle* allocateResources(unsigned id) override {
        std::lock_guard<std::mutex> lock(mutex);
        // Noted before giveHandles is looked at, so a refused allocation counts as a call but adds
        // no handle.
        m_calls.push_back("allocate");
        if (!giveHandles) return nullptr;
        m_handles.emplace_back(new HBB_DVB_MPHandle);
        m_handles.back()->id = id;
        return m_handles.back().get();
    }
    void deallocateResources(HBB_DVB_MPHandle* handle) override {
        std::lock_guard<std::mutex> lock(mutex);
        // Noted even when the handle is unknown or null; only a handle found in the list is
        // destroyed.
        m_calls.push_back("deallocate");
        for (auto it = m_handles.begin(); it != m_handles.end(); ++it)
            if (it->get() == handle) {
                m_handles.erase(it);
                break;
            }
    }
    // The address is recorded whether or not it is accepted.
    bool setSource(const char* url) override { return note(std::string("source ") + url), acceptSources; }
    int play(HBB_DVB_MPHandle* handle, HBB_MediaPlayerStatusCallback callback, void* userData) override {
        std::lock_guard<std::mutex> lock(mutex);
        m_calls.push_back("play");
        // Kept even when the play is then refused, so report() would still reach the caller of a
        // failed play.
        m_callback = callback;
        m_userData = userData;
        // A null handle, or one already given back, answers 0 whatever playResult says.
        return known(handle) ? playResult : 0;
    }
    int stop(HBB_DVB_MPHandle*) override {
        std::lock_guard<std::mutex> lock(mutex);
        m_calls.push_back("stop");
        // Cuts off further reports until the next play sets a call-back again.
        m_callback = nullptr;
        return 1;
    }
    // Only records the seek; position stays what the test set.
    bool setPosition(HBB_DVB_MPHandle*, int positionMs) override { return note("seek " + std::to_string(positionMs)), true; }
    int getPosition(HBB_DVB_MPHandle*) override { return position; }
    int getDuration(HBB_DVB_MPHandle*) override { return duration; }
    bool setPlaybackSpeed(HBB_DVB_MPHandle*, int s) override {
        // note() takes the mutex itself, so it is called here without holding it.
        note("speed " + std::to_string(s));
        // Kept as the answer of getPlaybackSpeed, so a speed set by the object replaces the one
        // the test chose.
        speed = s;
        return true;
    }
    int getPlaybackSpeed(HBB_DVB_MPHandle*) override { return speed; }
    int getTotalPlaybackTime(HBB_DVB_MPHandle*) override { return 0; }
    bool getFileDetails(HBB_DVB_MPHandle*, const char*, HBB_MediaFileDetails* out) override {
        note("details");
        *out = details;
        return true;
    }
    int getError(HBB_DVB_MPHandle*) override { return error; }
    bool getComponents(HBB_DVB_MPHandle*, const char*, HBB_ComponentType type, HBB_AVComponentList* list) override {
        // Types other than audio and video have no components and get an empty list, but the call
        // still succeeds.
        list->count = type == HBB_COMPONENT_AUDIO ? audioComponents : type == HBB_COMPONENT_VIDEO ? videoComponents : 0;
        for (int i = 0; i < list->count; ++i) {
            // The caller's record may hold anything, so it is cleared before type and index are
            // set. With the default counts audio gets indexes 0 and 1, and video gets 0. The
            // counts a test sets must fit the list's array.
            std::memset(&list->components[i], 0, sizeof list->components[i]);
            list->components[i].type = type;
            list->components[i].index = i;
        }
        return true;
    }
    bool selectComponent(HBB_DVB_MPHandle*, const char*, const HBB_AVComponent& c) override {
        // Records type:index, so the second audio component, of type 1, is noted as "select 1:1".
        return note("select " + std::to_string(c.type) + ":" + std::to_string(c.index)), true;
    }
    bool unselectComponent(HBB_DVB_MPHandle*, const char*, const HBB_AVComponent& c) override {
        return note("unselect " + std::to_string(c.type) + ":" + std::to_string(c.index)), true;
    }

private:
    void note(const std::string& call) {
        // Methods that already hold the mutex add to m_calls directly, since calling this from
        // them would lock it twice.
        std::lock_guard<std::mutex> lock(mutex);
        m_calls.push_back(call);
    }
    // Takes no lock: the caller must hold the mutex, as play() does.
    bool known(HBB_DVB_MPHandle* handle) const {
        for (const auto& h : m_handles)
            if (h.get() == handle) return true;
        return false;
    }
    std::mutex mutex;
    std::vector<std::string> m_calls;
    std::vector<std::unique_ptr<HBB_DVB_MPHandle>> m_handles;
    HBB_MediaPlayerStatusCallback m_callback = nullptr;
    void* m_userData = nullptr;
};

// The stream components: the media player's from the proxy given, the broadcast's from the client.
class FakeStreamComponents : public AnyHbbStreamComponents {
public:
    // Either pointer may be null when a test has no use for that side. Neither is owned, so both
    // objects must outlive this one.
    FakeStreamComponents(AnyHbbMediaPlayerProxy* proxy, AnyHbbBroadcastClient* client) : m_proxy(proxy), m_client(client) {}
    AnyHbbMediaPlayerProxy* mediaPlayerProxy() override { return m_proxy; }
    AnyHbbBroadcastClient* broadcastClient() override { return m_client; }
    bool isURLPlayableWithIPTunerService(const char*) override { return false; }

private:
    AnyHbbMediaPlayerProxy* m_proxy;
    AnyHbbBroadcastClient* m_client;
};

}  // namespace hbbfake

#endif
