// See DavedVozedVideoBroadcastBackend.h.
#include "daved/DavedVozedVideoBroadcastBackend.h"

#include "daved/DavedVozedObjectFactory.h"
#include "hbb_src/HbbDvb.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Connects a page's video/broadcast object to one VideoBroadcastObject, and holds the component
// helper that the media back end uses as well. Commands go straight to the object, and its
// generate calls come back as events or listener calls. m_window remembers the page's window in
// 720x576 units; full screen, hiding and channel changes can move the picture away from it, and
// several methods put it back. Channels cross the engine's interface as an id stored in a void
// pointer, while the object works with ccid strings. initBackend must have made the object before
// channel, window or component calls can succeed.
QuoltTracer s_tracer("vozed_vb_backend", false);
QuoltTracer s_componentTracer("vozed_component_helper", false);

int truncated(double value) {
    // NaN is the one value that is not equal to itself. It has to be caught here because the limit
    // tests below are false for it.
    if (!(value == value)) return 0;
    // Page numbers arrive as doubles, and casting one outside int's range is undefined. 1e12 gives
    // the largest int, while 3.9 gives 3 and -3.9 gives -3.
    if (value >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(value);
}

bool sameWindow(const HBB_DisplayWindow& a, const HBB_DisplayWindow& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

// Components.

DavedVozedAVComponent::DavedVozedAVComponent(int kind, const char* encoding, bool encrypted, double aspectRatio,
                                             const char* language, bool audioDescription, int audioChannels,
                                             bool hearingImpaired, bool active, HBB_AVComponent* record)
    : AVComponent(kind, encoding, encrypted, aspectRatio, language, audioDescription, audioChannels, hearingImpaired, active),
      m_record(record) {}

// The component owns its record. Placeholders have a null one, which delete accepts.
DavedVozedAVComponent::~DavedVozedAVComponent() { delete m_record; }

DavedVozedAVComponentHelper::~DavedVozedAVComponentHelper() {
    // Marked unused rather than deleted, because the list given to the caller points to these same
    // components.
    for (DavedVozedAVComponent* c : m_components) c->markAsUnused();
}

const char* DavedVozedAVComponentHelper::encodingOf(int kind) {
    // The name depends on the kind alone; nothing is read from the stream.
    return kind == HBB_COMPONENT_AUDIO ? "MPEG1_L3" : kind == HBB_COMPONENT_VIDEO ? "MPEG2_SD_25" : "UNKOWN";
}

std::string DavedVozedAVComponentHelper::languageOf(const HBB_AVComponent& record) {
    if (record.type == HBB_COMPONENT_VIDEO) return std::string();
    // strnlen stops at the size of the field, so a code that fills it without a terminating zero
    // is still read correctly.
    std::string language(record.language, strnlen(record.language, sizeof record.language));
    // ISO 639-2 has two codes for some languages. German and French are changed from the
    // bibliographic to the terminological form; other codes pass unchanged.
    if (language == "ger") return "deu";
    if (language == "fre") return "fra";
    return language;
}

int DavedVozedAVComponentHelper::getComponents(VozedBackend::AVComponent*** list) {
    if (!m_object || !list) return 0;
    int counts[3] = {0, 0, 0};
    int total = 0;
    for (int kind = 0; kind < 3; ++kind) {
        // A negative count is taken as 0, so it cannot reduce the total or the size of the array.
        counts[kind] = std::max(0, m_object->getNumComponents(kind));
        total += counts[kind];
    }
    // No components, or more than the limit, answers 0 and leaves the caller's list untouched.
    if (total == 0 || total > MAX_COMPONENTS) return 0;
    VozedBackend::AVComponent** out =
        static_cast<VozedBackend::AVComponent**>(std::calloc(size_t(total) + 1, sizeof(VozedBackend::AVComponent*)));
    if (!out) return 0;
    int n = 0;
    for (int kind = 0; kind < 3; ++kind) {
        for (int i = 0; i < counts[kind]; ++i) {
            std::string id;
            DavedVozedAVComponent* c = nullptr;
            if (m_object->getComponentIDByIndex(kind, i, id)) {
                HBB_AVComponent* record = new HBB_AVComponent;
                // One record that cannot be read fails the whole call: the components made so far
                // are released and the array is freed, so the caller gets no partial list.
                if (!m_object->getComponentInfoByID(id, *record)) {
                    delete record;
                    for (int j = 0; j < n; ++j) out[j]->libraryRelease();
                    std::free(out);
                    return 0;
                }
                // The record passes to the component here, which deletes it later. Ratio code 1
                // gives 1.33 and any other code 1.78.
                c = new DavedVozedAVComponent(kind, encodingOf(kind), record->encrypted == 1, record->aspectRatio == 1 ? 1.33 : 1.78,
                                              languageOf(*record).c_str(), record->audioDescription != 0, record->audioChannels,
                                              record->hearingImpaired != 0, record->active != 0, record);
            } else {
                // A component without an ID still takes its place in the list. Its null record
                // makes selectComponent and unselectComponent refuse it.
                c = new DavedVozedAVComponent(kind, "UNKOWN", false, 16.0 / 9.0, "und", false, 2, false, false, nullptr);
            }
            c->preventDestruction();
            m_components.push_back(c);
            out[n++] = c;
        }
    }
    *list = out;
    return 1;
}

int DavedVozedAVComponentHelper::selectComponent(VozedBackend::AVComponent* component) {
    DavedVozedAVComponent* c = static_cast<DavedVozedAVComponent*>(component);
    // The pointer is looked up among this helper's components before record() is called on it, so
    // one from an earlier list is refused without being touched.
    if (!m_object || !c || std::find(m_components.begin(), m_components.end(), c) == m_components.end() || !c->record()) return 0;
    return m_object->selectComponentByData(c->record()) ? 1 : 0;
}

int DavedVozedAVComponentHelper::unselectComponent(VozedBackend::AVComponent* component) {
    DavedVozedAVComponent* c = static_cast<DavedVozedAVComponent*>(component);
    if (!m_object || !c || std::find(m_components.begin(), m_components.end(), c) == m_components.end() || !c->record()) return 0;
    return m_object->unselectComponentByData(c->record()) ? 1 : 0;
}

// The back end.

DavedVozedVideoBroadcastBackend::DavedVozedVideoBroadcastBackend(VozedClient* client) : m_client(client) {}

DavedVozedVideoBroadcastBackend::~DavedVozedVideoBroadcastBackend() {
    // The helper points to m_object, so it goes first.
    delete m_helper;
    // The listeners go with the back end (their subscriptions with the object).
    for (Listener* l : m_listeners) delete l;
    m_listeners.clear();
    DavedVozedObjectFactory* factory = davedVozedObjectFactoryInstance();
    if (m_object) {
        if (factory)
            factory->discardOipfVideoBroadcastObject(m_object);
        else
            delete m_object;
    }
}

bool DavedVozedVideoBroadcastBackend::send(VozedEvent* event) {
    if (!m_client) {
        delete event;
        return false;
    }
    // True means that the client answered 1. Most generate methods pass this result back to the
    // object.
    return m_client->event(event) == 1;
}

int DavedVozedVideoBroadcastBackend::initBackend(const char* text) {
    DavedVozedObjectFactory* factory = davedVozedObjectFactoryInstance();
    if (!factory || m_object) return 0;
    if (!factory->createOipfVideoBroadcastObject(&m_object, this)) {
        m_object = nullptr;
        return 0;
    }
    m_text = text ? text : "";
    return 1;
}

// Frees nothing; the object and the listeners stay until the destructor.
int DavedVozedVideoBroadcastBackend::release() { return 1; }

int DavedVozedVideoBroadcastBackend::setVideoWindow(int x, int y, int width, int height) {
    if (!m_object) return 0;
    // Multiplied in 64 bits, since an int would overflow in x * 720 from about 2.98 million on. A
    // page x of 320 becomes 180 and a y of 180 becomes 144.
    const HBB_DisplayWindow window{int(int64_t(x) * 720 / 1280), int(int64_t(y) * 576 / 720),
                                   int(int64_t(width) * 720 / 1280), int(int64_t(height) * 576 / 720)};
    if (sameWindow(m_object->getVideoOutputWindow(), window)) {
        // Stored even though nothing moves, because m_window is what later calls restore. After a
        // refusal it keeps the last window that was accepted.
        m_window = window;
        return 1;
    }
    if (!m_object->setVideoOutputWindow(&window)) return 0;
    m_window = window;
    return 1;
}

int DavedVozedVideoBroadcastBackend::setFullScreen(bool on) {
    if (!m_object) return 0;
    m_fullScreen = on;
    m_object->setFullScreen(on);
    // Leaving full screen puts the picture back into the page's window, unless the object is
    // hidden; then setVisibility does it when it is shown again.
    if (!on && !m_hidden) m_object->setVideoOutputWindow(&m_window);
    return 1;
}

int DavedVozedVideoBroadcastBackend::setVisibility(bool visible) {
    if (!m_object) return 1;
    if (!visible) {
        m_hidden = true;
        // Hiding gives the picture the whole screen instead of the page's window. m_fullScreen is
        // not changed, as the page did not ask for full screen.
        m_object->setFullScreen(true);
    } else if (m_hidden) {
        m_hidden = false;
        m_object->setVideoOutputWindow(&m_window);
    }
    return 1;
}

int DavedVozedVideoBroadcastBackend::setVolume(double volume) {
    return m_object ? (m_object->setVolume(truncated(volume)) ? 1 : 0) : 0;
}

int DavedVozedVideoBroadcastBackend::nextChannel() {
    return m_object ? (m_object->selectChannel(HBB_DVB_NEXT_CHANNEL, std::string()) ? 1 : 0) : 0;
}

int DavedVozedVideoBroadcastBackend::previousChannel() {
    return m_object ? (m_object->selectChannel(HBB_DVB_PREVIOUS_CHANNEL, std::string()) ? 1 : 0) : 1;
}

int DavedVozedVideoBroadcastBackend::setChannel(void* channel, bool, const char*) {
    if (!m_object) return 0;
    HBB_DVB_Channel record = {};
    // The pointer is not an address but the channel id that getCurrentChannel or a
    // createChannelObject call put there.
    if (!HBB_DVB_GetChannelInfoByID(int(intptr_t(channel)), &record)) return 0;
    // Ends the text within the field before it is turned into a string.
    record.ccid[sizeof record.ccid - 1] = '\0';
    return m_object->selectChannel(HBB_DVB_CHANNEL_BY_ID, record.ccid) ? 1 : 0;
}

int DavedVozedVideoBroadcastBackend::bindToCurrentChannel() {
    if (!m_object) return 0;
    bool windowRestored = true;
    // The window is put back before the channel is selected again. A failure is remembered rather
    // than returned at once, so the channel is still bound and the answer is 0 at the end.
    if (!m_fullScreen && !m_hidden && !sameWindow(m_object->getVideoOutputWindow(), m_window))
        windowRestored = m_object->setVideoOutputWindow(&m_window);
    std::string ccid;
    if (!m_object->getCurrentChannel(ccid)) return 0;
    return m_object->selectChannel(HBB_DVB_RESELECT_THROUGH_UI, ccid) && windowRestored ? 1 : 0;
}

int DavedVozedVideoBroadcastBackend::stop() { return m_object ? (m_object->stop() ? 1 : 0) : 0; }

int DavedVozedVideoBroadcastBackend::getComponents(AVComponent*** list) {
    delete m_helper;
    m_helper = new DavedVozedAVComponentHelper(m_object);
    return m_helper->getComponents(list);
}

int DavedVozedVideoBroadcastBackend::selectComponent(AVComponent* component) {
    return m_helper ? m_helper->selectComponent(component) : 0;
}

int DavedVozedVideoBroadcastBackend::unselectComponent(AVComponent* component) {
    return m_helper ? m_helper->unselectComponent(component) : 0;
}

int DavedVozedVideoBroadcastBackend::getPlayState(int* state) {
    if (!state) return 0;
    *state = 0;
    if (!m_object) return 0;
    const int s = m_object->playState();
    *state = s >= 0 && s <= 3 ? s : 0;
    return 1;
}

int DavedVozedVideoBroadcastBackend::getCurrentChannel(void** channel) {
    if (!m_object || !channel) return 0;
    std::string ccid;
    int id = -1;
    // Fails without writing to the caller's pointer if there is no current channel or its ccid
    // holds no id.
    if (!m_object->getCurrentChannel(ccid) || !VideoBroadcastObject::extractChannelIdFromCcid(ccid, id)) return 0;
    *channel = reinterpret_cast<void*>(intptr_t(id));
    return 1;
}

int DavedVozedVideoBroadcastBackend::getPlaybackOffset(double* offset) {
    // The methods from here to getRecordingState write a fixed value and answer 2 without asking
    // the object.
    if (offset) *offset = 0;
    return 2;
}

int DavedVozedVideoBroadcastBackend::getMaxOffset(double* offset) {
    if (offset) *offset = 0;
    return 2;
}

int DavedVozedVideoBroadcastBackend::getPosition(double* position) {
    if (position) *position = 0;
    return 2;
}

int DavedVozedVideoBroadcastBackend::getPlaybackSpeed(double* speed) {
    if (speed) *speed = 1;
    return 2;
}

int DavedVozedVideoBroadcastBackend::getRecordingState(int* state) {
    if (state) *state = 6;
    return 2;
}

int DavedVozedVideoBroadcastBackend::recordNow(double, char** id) {
    if (!id) return 0;
    *id = strdup("TEST-IDENTIFIER");
    return *id ? 2 : 0;
}

int DavedVozedVideoBroadcastBackend::getProgrammes(int* count, void*** programmes) {
    // Answers 4 on failure and 0 on success, unlike the 1 for success used by most methods here.
    if (!m_object || !count || !programmes) return 4;
    const int n = m_object->numPrograms();
    if (n < 0) return 4;
    *count = 0;
    *programmes = nullptr;
    // No programmes is a success with count 0 and a null array.
    if (n == 0) return 0;
    void** array = static_cast<void**>(std::calloc(size_t(n), sizeof(void*)));
    if (!array) return 4;
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        HBB_DVB_Program* record = static_cast<HBB_DVB_Program*>(std::calloc(1, sizeof(HBB_DVB_Program)));
        std::string id;
        // The tests run in this order because the record must exist before it is filled, and the
        // id is needed to ask for it.
        if (record && m_object->getProgramIDByIndex(i, id) && m_object->getProgramInfoByID(id, *record)) {
            record->name[sizeof record->name - 1] = '\0';
            record->description[sizeof record->description - 1] = '\0';
            // Records that could be read are packed without gaps: with 5 programmes and the third
            // failing, slots 0 to 3 are filled and the count is 4.
            array[kept++] = record;
        } else {
            std::free(record);
        }
    }
    *count = kept;
    *programmes = array;
    return 0;
}

int DavedVozedVideoBroadcastBackend::createChannelObject3(double, const unsigned char* descriptor, int, double serviceId,
                                                          void** channel) {
    if (!m_object || !channel) return 4;
    std::string ccid;
    int id = -1;
    // The service id is clamped to int, and the ccid that comes back must yield a channel id
    // before the pointer is written.
    if (!m_object->createChannelByDescriptor(descriptor, truncated(serviceId), ccid) ||
        !VideoBroadcastObject::extractChannelIdFromCcid(ccid, id))
        return 4;
    *channel = reinterpret_cast<void*>(intptr_t(id));
    return 0;
}

int DavedVozedVideoBroadcastBackend::createChannelObject6(double idType, int, double onid, int, double tsid, int, double sid, int,
                                                          double, const char*, void** channel) {
    if (!m_object || !channel) return 4;
    std::string ccid;
    // Answers 1 when the object cannot make the channel, and 4 when an argument is missing or the
    // ccid yields no id.
    if (!m_object->createChannel(truncated(idType), truncated(onid), truncated(tsid), truncated(sid), ccid)) return 1;
    int id = -1;
    if (!VideoBroadcastObject::extractChannelIdFromCcid(ccid, id)) return 4;
    *channel = reinterpret_cast<void*>(intptr_t(id));
    return 0;
}

int DavedVozedVideoBroadcastBackend::addStreamEventListener(const char* target, const char* name, int listenerId,
                                                            StreamEventListener function, void* userData) {
    // Allocated singly because its address is the token the object is given and hands back in
    // generateStreamEvent; it must not move while subscribed.
    Listener* l = new Listener{listenerId, function, target ? target : "", name ? name : "", userData};
    if (m_object && m_object->addStreamEventListener(l->target, l->name, l)) {
        m_listeners.push_back(l);
        return 1;
    }
    delete l;
    return 0;
}

int DavedVozedVideoBroadcastBackend::removeStreamEventListener(const char* target, const char* name, int listenerId) {
    // The id alone chooses the listener. The target and name used to unsubscribe are those stored
    // when it was added, not the arguments.
    auto it = std::find_if(m_listeners.begin(), m_listeners.end(), [listenerId](const Listener* l) { return l->id == listenerId; });
    if (it == m_listeners.end() || !m_object) return 0;
    Listener* l = *it;
    (void)target;
    (void)name;
    // If the object refuses, the listener stays listed and allocated, since the object may still
    // report to it.
    if (!m_object->removeStreamEventListener(l->target, l->name, l)) return 0;
    m_listeners.erase(it);
    delete l;
    return 1;
}

int DavedVozedVideoBroadcastBackend::removeAllStreamEventListeners() {
    bool all = true;
    std::vector<Listener*> kept;
    for (Listener* l : m_listeners) {
        // Those that cannot be unsubscribed are kept and make the answer 0; without an object that
        // is all of them. An empty list answers 1.
        if (m_object && m_object->removeStreamEventListener(l->target, l->name, l)) {
            delete l;
        } else {
            kept.push_back(l);
            all = false;
        }
    }
    m_listeners.swap(kept);
    return all ? 1 : 0;
}

int DavedVozedVideoBroadcastBackend::hasStreamEventListener(int listenerId) {
    auto it = std::find_if(m_listeners.begin(), m_listeners.end(), [listenerId](const Listener* l) { return l->id == listenerId; });
    if (it == m_listeners.end() || !m_object) return 0;
    // Being listed is not enough: the object is asked too, with the stored target and name.
    return m_object->hasStreamEventListener((*it)->target, (*it)->name, *it) ? 1 : 0;
}

// Events.

bool DavedVozedVideoBroadcastBackend::generateChannelChangeError(const std::string& ccid, HBB_DVB_ChannelChangeStatus status) {
    int id = -1;
    // A lost lock names no channel: the page hears of the channel that was presented.
    if (!VideoBroadcastObject::extractChannelIdFromCcid(ccid, id)) id = HBB_DVB_GetCurrentChannel();
    // If there is no current channel either, the id is -1 and no event is sent, yet the report
    // still counts as handled.
    if (id != -1) send(new ChannelChangeErrorEvent(id, status));
    return true;
}

bool DavedVozedVideoBroadcastBackend::generateChannelChangeSucceeded(const std::string& ccid) {
    int id = -1;
    if (VideoBroadcastObject::extractChannelIdFromCcid(ccid, id)) send(new ChannelChangeSucceededEvent(id));
    return true;
}

bool DavedVozedVideoBroadcastBackend::generatePlayStateChanged(int state) {
    if (state < 0 || state > 3) return false;
    // A selection through the UI (binding to the current channel among them) puts the picture
    // back on the whole screen as a viewer's change does: once presenting, it goes back into the
    // page's window.
    if (state == VideoBroadcastObject::PRESENTING && m_object && !m_hidden && !m_fullScreen &&
        !sameWindow(m_object->getVideoOutputWindow(), m_window))
        m_object->setVideoOutputWindow(&m_window);
    // Returned here because send answers false without a client, and the state change is to count
    // as handled.
    if (!m_client) return true;
    return send(new BroadcastPlaystateChangeEvent(state, 999));
}

bool DavedVozedVideoBroadcastBackend::generateProgrammesChanged() { return send(new VozedEvent(VozedEvent::PROGRAMMES_CHANGED)); }

bool DavedVozedVideoBroadcastBackend::generatePlaySpeedChangedEvent(int speed) { return send(new PlaySpeedChangedEvent(speed)); }

bool DavedVozedVideoBroadcastBackend::generatePlayPositionChangedEvent(int position) {
    return send(new PlayPositionChangedEvent(position));
}

bool DavedVozedVideoBroadcastBackend::generateFullScreenChanged() { return m_client != nullptr; }

bool DavedVozedVideoBroadcastBackend::generateStreamEvent(void* listener, const std::string&, const std::string& name,
                                                          const std::string& data, const std::string& text,
                                                          StreamEventStatus status) {
    // The pointer is searched for in the list before it is used, so a report for a listener
    // already removed is dropped with false.
    auto it = std::find(m_listeners.begin(), m_listeners.end(), static_cast<Listener*>(listener));
    if (it == m_listeners.end() || !(*it)->function) return false;
    (*it)->function(name.c_str(), data.c_str(), text.c_str(), status == STREAM_EVENT_EVENT ? "trigger" : "error",
                    (*it)->userData, (*it)->id);
    return true;
}
