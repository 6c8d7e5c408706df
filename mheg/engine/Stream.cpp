#include "mheg/engine/Stream.h"

#include "ivra/diru/DiruServiceIndex.h"
#include "ivra/diru/DiruVideo.h"
#include "mheg/engine/AnyMHEGProfile.h"
#include "mheg/engine/Application.h"
#include "mheg/engine/Audio.h"
#include "mheg/engine/Group.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MediaPlayerCallback.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegGenericValues.h"
#include "mheg/engine/MhegHostEntryPoints.h"
#include "mheg/engine/MhegMessageTypes.h"
#include "mheg/engine/Variables.h"
#include "mheg/engine/Video.h"
#include "mheg/host/AnyMhegFilesystemProvider.h"
#include "mheg/host/AnyMhegStreamPlayer.h"
#include "mheg/host/HybridMhegFilesystem.h"
#include "mheg/host/MhegFilesystemOwner.h"
#include "mheg/host/MhegIcAccessRules.h"
#include "slx/dsmcc/DsmccInterface.h"
#include "slx/dsmcc/StreamInterface.h"
#include "utilities/QuoltTracer.h"

#include <cstring>

static QuoltTracer s_tracer("mheg_stream", false);

namespace {

const DIRU_DVBService kNoService{-1, -1, -1, -1};

AnyMHEGProfile* profile() { return MHEGProfileManager::getProfile(); }

bool streamEventsPermitted() {
    AnyMHEGProfile* current = profile();
    return current != nullptr && current->streamEventsPermitted();
}

dsmcc::AnyStreamInterface* dsmccStreams() {
    DsmccInterface* dsmcc = getDsmccInterface();
    return dsmcc != nullptr ? dsmcc->streamInterface() : nullptr;
}

int hookOf(const StreamClass& definition) {
    if (definition.m & StreamClass::m_content_hook) return int(definition.content_hook);
    Application* application = Application::CurrentApplication();
    return application != nullptr ? application->streamContentHook() : 10;
}

Stream* streamOf(Root* object) { return object != nullptr && object->GetType() == Root::kStream ? static_cast<Stream*>(object) : nullptr; }

const char* text(const unsigned char* data) { return data != nullptr ? reinterpret_cast<const char*>(data) : ""; }

}  // namespace

Stream* Stream::retrieve(unsigned engineRef) { return streamOf(Group::retrieveAnyObject(engineRef)); }

// ---- creation ----

Stream* Stream::create(int, StreamClass* definition, Group* group) {
    if (definition == nullptr || group == nullptr || !group->validateNewIngredient(&definition->object_identifier)) return nullptr;
    if ((definition->m & StreamClass::m_multiplex) && definition->multiplex.n == 0) return nullptr;
    const int hook = hookOf(*definition);
    const bool streamStorage = definition->storage == 2;
    AnyMHEGProfile* current = profile();
    bool accepted = false;
    switch (hook) {
        case 10: accepted = streamStorage; break;
        case 11: accepted = !streamStorage && current != nullptr && current->audioClipsPermitted(); break;
        case 15:
            accepted = current != nullptr && (current->isPlayVideoFromNVMSupported() || current->isICStreamingExtensionSupported());
            break;
        default: break;
    }
    if (!accepted) {
        trace_output(&s_tracer, 2, 1, 0,
                     trace_string("stream with content hook %d and %s storage not made\n", hook, streamStorage ? "stream" : "memory"));
        return nullptr;
    }
    Stream* stream = numbered(new (mheg_alloc) Stream(group), &definition->object_identifier);
    if (stream != nullptr && !stream->initialise(*definition, hook)) {
        stream->RemoveFromRegistry();
        delete stream;
        return nullptr;
    }
    return stream;
}

bool Stream::initialise(const StreamClass& d, int hook) {
    if (!m_dispatcher.initialise()) return false;
    setAttributes(d.initially_active != 0, d.shared != 0, hook, (d.m & StreamClass::m_original_content) ? &d.original_content : nullptr);
    m_storage = d.storage == 2 ? 1 : 0;
    m_looping = int(d.looping);
    m_service = kNoService;
    setDefinition(&d);
    if (d.m & StreamClass::m_multiplex) CreateComponents(d.multiplex);
    return true;
}

void Stream::CreateComponents(const StreamClass_multiplex& multiplex) {
    Group* group = getGroup();
    m_components.assign(multiplex.n, nullptr);
    for (ASN1UINT i = 0; i < multiplex.n; ++i) {
        const StreamComponent& entry = multiplex.elem[i];
        if (entry.t == StreamComponent::T_audio && entry.u.audio != nullptr) {
            if (group->validateNewIngredient(&entry.u.audio->object_identifier)) m_components[i] = Audio::create(95, entry.u.audio, this);
        } else if (entry.t == StreamComponent::T_video && entry.u.video != nullptr) {
            if (group->validateNewIngredient(&entry.u.video->object_identifier)) m_components[i] = Video::create(96, entry.u.video, this);
        }
    }
}

Stream::~Stream() {
    mheg::stream_player_owner.removeUser(*this);
    closeRequest();
    activateStreamEvent(false);
    Audio::removeSampleCallback(this);
    if (mheg::stream_queue.contains(*this)) mheg::stream_queue.remove(*this);
    for (size_t i = m_components.size(); i-- > 0;) {
        if (m_components[i] != nullptr) m_components[i]->destroy();
    }
    m_components.clear();
}

bool Stream::destroy() {
    // A player still working for the stream is told to stop; its stopped report finds no stream.
    if (m_player != nullptr) {
        if (isEngineRunning()) m_player->stop(m_handle);
        else m_player->reset(m_handle);
        dropPlayer();
    }
    return Presentable::destroy();
}

// ---- content ----

void Stream::resetAttributes() {
    m_triggers.deactivate();
    m_triggers.clearAllTriggers();
    m_speed = 1;
}

FileReference Stream::resolveContent(bool wantIc) const {
    FileReference reference = mheg::filename_resolver.resolve(text(getData()));
    AnyMhegFilesystemProvider* provider = mheg::filesystem_owner.getProvider();
    HybridMhegFilesystem* hybrid = provider != nullptr ? dynamic_cast<HybridMhegFilesystem*>(provider->getHybridFilesystem()) : nullptr;
    if (hybrid == nullptr || !reference.isValid()) return reference;
    HybridMappingTable table = hybrid->map();
    const HybridMappingTableEntry* entry = table.mapping(reference);
    if (entry == nullptr) return reference;
    for (unsigned i = 0; i < entry->targets(); ++i) {
        FileReference mapped;
        if (!entry->map(reference, mapped, i)) continue;
        const std::string& source = mapped.source();
        if (wantIc ? (source == "http:" || source == "https:") : source == "DSM:") return mapped;
    }
    return reference;
}

void Stream::ProcessDataUpdate(PrepareReason reason, bool present) { processUpdate(reason, present, false); }

void Stream::processDataServiceUpdate() { processUpdate(reasonUnspecified, true, true); }

void Stream::processUpdate(PrepareReason reason, bool present, bool dataService) {
    bool changed = false;
    if (isIcStream()) {
        FileReference reference = resolveContent(true);
        if (reference != m_icReference || reason == reasonSetData) {
            changed = reference != m_icReference;
            // The counter positions belong to the content they were set for: those set before the
            // stream had any (before its first preparation) are kept for its first start.
            const bool hadContent = m_icReference.isValid() || reason == reasonSetData;
            m_icReference = reference;
            stopStream();
            if (hadContent) {
                m_counterPosition = 0;
                m_counterEndPosition = -1;
                m_counterMaxPosition = -1;
            }
            m_contentAvailableSignalled = false;
        }
        const bool allowed = mheg::ic_access_rules != nullptr && reference.isValid() && mheg::ic_access_rules->allowURL(reference.charArray());
        m_serviceMode = allowed ? ParticularService : Refused;
        if (!allowed) {
            trace_output(&s_tracer, 3, 1, 0, trace_string("stream %d: %s refused: engine event 204\n", objectNumber(), reference.charArray()));
            sendEngineEventToAsyncQueue(204);
        }
        if (present && isRunning() && !changed) present = reason == reasonSetData;
    } else if (Storage()) {
        m_serviceMode = MhegServiceInformation::mapURLToService(text(getData()), m_service);
        if (m_serviceMode == NotAService && streamEventsPermitted()) {
            m_dataServiceUpdate = dataService;
            m_dispatcher.removeAllEventFilters();
            activateStreamEvent(false);
            m_eventTag = 0;
            FileReference reference = resolveContent(false);
            const std::string& name = reference.asString();
            if (name.compare(0, 6, "DSM://") == 0) {
                closeRequest();
                if (dsmcc::AnyStreamInterface* streams = dsmccStreams()) {
                    dsmcc::StreamRequestParameters parameters;
                    parameters.cacheMode = mheg::dsmccCacheMode(contentCachePriority());
                    parameters.cachePriority = mheg::dsmccCachePriority(contentCachePriority());
                    m_request = streams->streamOpen(quolt::String(name.substr(5).c_str()), *this, &parameters);
                    m_requestInterface = m_request != nullptr ? streams : nullptr;
                }
            }
        }
    }
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("stream %d: content \"%s\" (%s), service mode %d\n", objectNumber(), isIcStream() ? m_icReference.charArray() : text(getData()),
                              toString(reason), m_serviceMode));
    if (m_serviceMode != Refused && !isIcStream() && !dataService) Ingredient::ProcessDataUpdate(reason, present);
    if (!present) {
        if (isRunning() || reason != reasonPreload) return;
    } else if (isRunning()) {
        if (m_serviceMode != Refused) {
            this->present(dataService);
        } else {
            hide(false);
            if (isIcStream()) stopStream();
        }
        return;
    }
    if (isIcStream() && m_serviceMode != Refused) startStreamPlayer(Secondary);
}

bool Stream::retrieveContentData() {
    if (!isIcStream()) return Ingredient::retrieveContentData();
    fileRequest().close();
    return true;
}

bool Stream::SetData(NewContent* content) {
    if (!isAvailable()) return false;
    // A referenced clip arrives later (its file request is open): that is no failure.
    const bool accepted = Ingredient::SetData(content) && (getData() != nullptr || fileRequest().isOpen());
    if (!accepted && isMemoryStream()) hide(false);
    return accepted;
}

// ---- the DSM-CC stream object ----

void Stream::closeRequest() {
    if (m_request != nullptr && m_requestInterface != nullptr) m_requestInterface->streamClose(m_request);
    m_request = nullptr;
    m_requestInterface = nullptr;
}

void Stream::streamRequestCompleted(const dsmcc::AnyStreamRequest& request) { MHEG_PostStreamAvailability(engineRef(), request); }

void Stream::DsmccStreamObjectAvailable(const dsmcc::AnyStreamRequest* request) {
    if (!streamEventsPermitted() || request == nullptr || request != m_request || request->status() != dsmcc::AnyStreamRequest::kReady) return;
    DIRU_DVBService service = kNoService;
    if (request->dvbService(service) && service.serviceId != -1) {
        m_service = service;
    } else {
        int index = -1;
        if (!(MhegServiceInformation::getDefaultServiceIndex(index) && DIRU_SIGetDVBService(index, &m_service))) m_service = kNoService;
    }
    if (isAvailable() && isRunning()) present(true);
    unsigned tag = 0;
    dsmcc::VectorOfStreamEvent events;
    if (request->streamEvents(tag, events)) {
        m_eventTag = tag;
        m_dispatcher.addEventFilters(events);
    }
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("stream %d: stream object ready, service %d, %u events on tag %u\n", objectNumber(), m_service.serviceId,
                              unsigned(events.size()), m_eventTag));
    closeRequest();
    activateStreamEvent(isRunning());
    m_dataServiceUpdate = false;
}

void Stream::DsmccStreamObjectUnavailable(const dsmcc::AnyStreamRequest* request) {
    if (!streamEventsPermitted() || request == nullptr || request != m_request || request->status() == dsmcc::AnyStreamRequest::kReady) return;
    closeRequest();
    m_service = kNoService;
    if (isAvailable() && isRunning()) hide(false);
    trace_output(&s_tracer, 3, 1, 0, trace_string("stream %d: stream object unavailable: engine event 3\n", objectNumber()));
    sendToEngineEventQueue(engineRef(), MHEG_EVENT_ENGINE_EVENT, 3);
}

void Stream::activateStreamEvent(bool on) {
    if (!streamEventsPermitted()) return;
    dsmcc::AnyStreamInterface* streams = dsmccStreams();
    if (m_publisher != nullptr) {
        m_dispatcher.setPublisher(nullptr, !m_dataServiceUpdate);
        if (streams != nullptr) streams->releaseEventPublisher(m_publisher);
        m_publisher = nullptr;
    }
    if (!on || m_eventTag == 0 || streams == nullptr) return;
    m_publisher = streams->getEventPublisher(m_eventTag);
    if (m_publisher != nullptr) m_dispatcher.setPublisher(m_publisher, !m_dataServiceUpdate);
}

dsmcc::AnyStreamEventSubscription* Stream::subscribe(dsmcc::AnyStreamEventSubscriber& link, const char* name) {
    return name != nullptr ? m_dispatcher.subscribe(name, link, false) : m_dispatcher.subscribeNosy(link, false);
}

void Stream::unsubscribe(dsmcc::AnyStreamEventSubscription* subscription) { m_dispatcher.unsubscribe(subscription); }

// ---- lifecycle ----

bool Stream::prepare(PrepareReason reason) {
    if (isAvailable()) return false;
    resetAttributes();
    prepareAvailable();
    prepareContent(reason);
    for (Presentable* component : m_components) {
        if (component != nullptr && component->initiallyActive()) component->activate(false);
    }
    return true;
}

bool Stream::activate(bool flag) {
    if (!Root::activate(flag)) return false;
    if (getData() != nullptr) {
        if (m_serviceMode != Refused) present(false);
        else hide(false);
    }
    activateStreamEvent(true);
    setRunning(true);
    issueSyncEvent(MHEG_EVENT_IS_RUNNING, nullptr);
    return true;
}

bool Stream::deactivate() {
    if (!isRunning()) return false;
    activateStreamEvent(false);
    Group* group = getGroup();
    if (group == nullptr || !group->isClosingDown()) hide(false);
    if (isIcStream()) {
        stopStream();
        m_contentAvailableSignalled = false;
    }
    return Root::deactivate();
}

bool Stream::Stop() {
    if (!isRunning()) return false;
    return deactivate();
}

void Stream::presentComponents(bool again) {
    for (Presentable* component : m_components) {
        if (component != nullptr) component->present(again);
    }
}

void Stream::present(bool again) {
    if (isIcStream()) {
        if (isEngineRunning()) startStreamPlayer(Primary);
        updateEvents();
        return;
    }
    if (Storage() && m_serviceMode != CurrentService && m_service.serviceId != -1) MhegServiceInformation::setCurrentDVBService(m_service);
    presentComponents(again);
    if (!m_playing) {
        m_playing = true;
        m_pendingPlaying = true;
    }
    updateEvents();
}

void Stream::hide(bool ended) {
    for (Presentable* component : m_components) {
        if (component != nullptr) component->hide(ended);
    }
    if (!isIcStream() && m_playing && !m_skipHide) {
        m_pendingStopped = true;
        m_playing = false;
    }
    m_skipHide = false;
    updateEvents();
}

void Stream::doUnload() {
    if (streamEventsPermitted()) {
        closeRequest();
        activateStreamEvent(false);
    }
    if (isMemoryStream() && getData() != nullptr && isEngineRunning()) DIRU_AudioMute(0);
    if (isIcStream()) stopStream();
    Ingredient::doUnload();
}

bool Stream::IsEventValid(EventType_Root event) const {
    switch (int(event)) {
        case MHEG_EVENT_STREAM_EVENT: return streamEventsPermitted();
        case MHEG_EVENT_STREAM_PLAYING:
        case MHEG_EVENT_STREAM_STOPPED:
        case MHEG_EVENT_COUNTER_TRIGGER: return true;
        default: return Root::IsEventValid(event);
    }
}

void Stream::updateEvents() {
    if (m_pendingPlaying) {
        m_pendingPlaying = false;
        sendDataToEngineEventQueue(engineRef(), MHEG_EVENT_STREAM_PLAYING, nullptr);
    }
    if (m_pendingStopped) {
        m_pendingStopped = false;
        sendDataToEngineEventQueue(engineRef(), MHEG_EVENT_STREAM_STOPPED, nullptr);
    }
}

// ---- actions ----

bool Stream::SetCounterTrigg(SetCounterTrigger* action) {
    if (!isIcStream() || action == nullptr) return false;
    int id = 0;
    if (!cvtInteger(callingGroup(), id, action->trigger_identifier)) return false;
    if (!(action->m & SetCounterTrigger::m_new_counter_value)) return m_triggers.clearTrigger(id);
    int position = 0;
    if (!cvtInteger(callingGroup(), position, action->new_counter_value)) return false;
    return m_triggers.setTrigger(id, position);
}

bool Stream::SetCounterPosition(GenericInteger position) {
    if (!isIcStream() || !cvtInteger(callingGroup(), m_counterPosition, position)) return false;
    if (m_player != nullptr) return m_player->setPosition(m_counterPosition, m_handle);
    // Before its content is known there is nothing to start: the position waits for the start.
    if (!m_icReference.isValid()) return true;
    startStreamPlayer(isRunning() ? Primary : Secondary);
    return true;
}

bool Stream::SetCounterEndPosition(GenericInteger position) {
    if (!isIcStream() || !cvtInteger(callingGroup(), m_counterEndPosition, position)) return false;
    if (m_player == nullptr) return false;
    m_player->setEndPosition(m_counterEndPosition, m_handle);
    return true;
}

bool Stream::getCounterPosition(ObjectReference result) {
    if (!isIcStream()) return false;
    Root* variable = callingGroup() != nullptr ? callingGroup()->findObject(&result) : nullptr;
    if (variable == nullptr || variable->GetType() != kIntegerVariable) return false;
    if (m_playerState == Playing && m_player != nullptr) {
        int position = 0;
        if (m_player->getPosition(position, m_handle)) m_counterPosition = position;
    }
    return Visible::writeIntegerResult(callingGroup(), &result, m_counterPosition);
}

bool Stream::getCounterMaxPosition(ObjectReference result) {
    if (!isIcStream()) return false;
    return Visible::writeIntegerResult(callingGroup(), &result, m_counterMaxPosition);
}

bool Stream::SetSpeed(Rational speed) {
    int numerator = 0;
    if (!cvtInteger(callingGroup(), numerator, speed.numerator)) return false;
    if (numerator == m_speed) return true;
    m_speed = numerator;
    const bool pause = m_speed <= 0;
    if (isIcStream()) {
        if (m_playerState == Playing && m_player != nullptr) m_player->pause(pause, m_handle);
    } else {
        for (Presentable* component : m_components) {
            if (component != nullptr) component->pause(pause);
        }
    }
    return true;
}

// ---- counter triggers on the player ----

bool Stream::setTrigger(int32_t id, int32_t position) {
    return m_playerState == Playing && m_player != nullptr && m_player->setTrigger(id, position, m_handle);
}

bool Stream::clearTrigger(int32_t id) { return m_playerState == Playing && m_player != nullptr && m_player->clearTrigger(id, m_handle); }

bool Stream::clearAllTriggers() { return m_playerState == Playing && m_player != nullptr && m_player->clearAllTriggers(m_handle); }

// ---- the interaction-channel player ----

int Stream::loopCount() const {
    if (m_loopsRemaining != 0) return m_loopsRemaining < 0 ? 0 : m_loopsRemaining;
    return m_looping;
}

int Stream::bufferStatus() const { return m_player != nullptr ? m_player->getBufferStatus(m_handle) : 0; }

bool Stream::selectAudioStream(int tag) { return m_playerState == Playing && m_player != nullptr && m_player->selectAudioStream(tag, m_handle); }

bool Stream::selectVideoStream(int tag) { return m_playerState == Playing && m_player != nullptr && m_player->selectVideoStream(tag, m_handle); }

void Stream::startStreamPlayer(ContentPriority priority) {
    if (priority == Primary) {
        Stream* primary = streamOf(mheg::stream_queue.primary());
        if (primary != nullptr && primary != this) primary->stopStream();
        mheg::stream_queue.setPrimary(*this);
    } else {
        mheg::stream_queue.addSecondary(*this);
    }
    startNextStream();
}

void Stream::startNextStream() {
    if (Stream* primary = streamOf(mheg::stream_queue.primary())) {
        if (primary->m_playerState == ContentAvailable) primary->startStreamPlaying();
        else if (primary->m_playerState == Idle) primary->startStreamBuffering(true);
    }
    startStreamBufferingNext();
}

void Stream::startStreamBufferingNext() {
    if (Stream* next = streamOf(mheg::stream_queue.nextToBuffer())) next->startStreamBuffering(false);
}

void Stream::startStreamBuffering(bool play) {
    if (!isEngineRunning() || m_playerState != Idle) return;
    AnyMhegStreamPlayerProvider* provider = mheg::stream_player_owner.getProvider();
    AnyMhegStreamPlayer* player = provider != nullptr ? provider->getStreamPlayer(m_icReference.charArray()) : nullptr;
    if (player == nullptr) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("stream %d: no player for %s\n", objectNumber(), m_icReference.charArray()));
        return;
    }
    MediaPlayerCallback* callback = new (mheg_alloc) MediaPlayerCallback(engineRef());
    if (callback == nullptr) return;
    const int loops = loopCount();
    m_loopsRemaining = loops == 0 ? -1 : loops;
    MhegStreamPlaybackParameters parameters(m_icReference, m_counterPosition, m_counterEndPosition, loops);
    int handle = 0;
    if (player->start(parameters, play, *callback, handle)) {
        takePlayer(player, handle);
        m_playerState = Buffering;
        callback->setHandle(handle);
        trace_output(&s_tracer, 3, 1, 0,
                     trace_string("stream %d: buffering %s from %d to %d, %d loops (handle %d)\n", objectNumber(), m_icReference.charArray(),
                                  m_counterPosition, m_counterEndPosition, loops, handle));
        return;
    }
    delete callback;
    if (Stream* buffering = streamOf(mheg::stream_queue.buffering())) {
        if (buffering->m_player != nullptr) buffering->m_player->stop(buffering->m_handle);
    }
}

void Stream::takePlayer(AnyMhegStreamPlayer* player, int handle) {
    m_player = player;
    m_handle = handle;
    mheg::stream_player_owner.addUser(*this);
}

void Stream::dropPlayer() {
    m_triggers.deactivate();
    m_player = nullptr;
    mheg::stream_player_owner.removeUser(*this);
}

void Stream::streamPlayerProviderGone() {
    if (m_player == nullptr) return;
    trace_output(&s_tracer, 3, 1, 0, trace_string("stream %d: player provider gone (handle %d)\n", objectNumber(), m_handle));
    m_player->reset(m_handle);
    if (mheg::stream_queue.contains(*this)) mheg::stream_queue.remove(*this);
    m_playerState = Idle;
    dropPlayer();
    // Reports of the old player still on their way name no handle of the stream now.
    m_handle = 0;
    if (m_playing) {
        m_playing = false;
        m_pendingStopped = true;
    }
    updateEvents();
}

void Stream::startStreamPlaying() {
    if (!isEngineRunning() || m_playerState != ContentAvailable || m_player == nullptr) return;
    if (!m_player->prepareToPlay(m_handle)) return;
    m_playerState = Starting;
    mheg::stream_queue.setPrimary(*this);
}

void Stream::streamError() {
    sendEngineEventToAsyncQueue(204);
    mheg::stream_queue.remove(*this);
}

void Stream::handleStreamStatusCallback(MediaPlayerCallback* callback, int status) {
    trace_output(&s_tracer, 3, 1, 0, trace_string("stream %d: player status %d in state %d\n", objectNumber(), status, m_playerState));
    // A report of an earlier start (its handle is not the stream's now: the stream was stopped
    // or its player went since) says nothing about the player the stream has now. Only its
    // stopped report counts, as the moment to start the next stream.
    if (callback != nullptr && callback->handle() != m_handle) {
        if (status == AnyMhegStreamPlayerClient::Stopped) startNextStream();
        updateEvents();
        return;
    }
    switch (status) {
        case AnyMhegStreamPlayerClient::ContentAvailable: {
            int maximum = -1;
            if (m_player == nullptr || !m_player->getMaxPosition(maximum, m_handle)) maximum = -1;
            m_counterMaxPosition = maximum;
            if (m_playerState == Buffering) {
                m_playerState = ContentAvailable;
                if (isRunning()) startStreamPlaying();
                if (!m_contentAvailableSignalled) {
                    m_contentAvailableSignalled = true;
                    contentAvailable();
                }
            }
            break;
        }
        case AnyMhegStreamPlayerClient::Started:
            if (!isEngineRunning() || m_player == nullptr || m_playerState != Starting) break;
            m_playing = true;
            m_playerState = Playing;
            presentComponents(false);
            m_triggers.activate(this);
            m_player->setEndPosition(m_counterEndPosition, m_handle);
            m_player->pause(m_speed <= 0, m_handle);
            m_player->play(m_handle);
            m_pendingPlaying = true;
            break;
        case AnyMhegStreamPlayerClient::Stopped:
            m_playerState = Idle;
            dropPlayer();
            if (m_playing) {
                m_playing = false;
                m_pendingStopped = true;
            }
            startNextStream();
            break;
        case AnyMhegStreamPlayerClient::EndOfStream:
            if (m_loopsRemaining > 0) --m_loopsRemaining;
            if (m_loopsRemaining == 0) {
                hide(true);
                stopStream();
            }
            break;
        case AnyMhegStreamPlayerClient::BufferingComplete: startStreamBufferingNext(); break;
        case AnyMhegStreamPlayerClient::ChannelUnavailable:
        case AnyMhegStreamPlayerClient::FetchFailed:
        case 7:
        case AnyMhegStreamPlayerClient::Error:
        case 9:
            if (status == AnyMhegStreamPlayerClient::ChannelUnavailable) sendEngineEventToAsyncQueue(201);
            else if (status == AnyMhegStreamPlayerClient::FetchFailed) sendEngineEventToAsyncQueue(202);
            else if (status != AnyMhegStreamPlayerClient::Error) sendEngineEventToAsyncQueue(203);
            streamError();
            break;
        case AnyMhegStreamPlayerClient::HostEvent10:
        case AnyMhegStreamPlayerClient::HostEvent11:
            if (m_playing) sendEngineEventToAsyncQueue(status == AnyMhegStreamPlayerClient::HostEvent10 ? 205 : 208);
            break;
        case AnyMhegStreamPlayerClient::KeyError:
            // The stream is stopped as a Stop would (its position kept, its stopped report awaited):
            // a later Stop or Run then sees a stopping stream, not one still playing.
            sendEngineEventToAsyncQueue(210);
            stopStream();
            break;
        default: break;
    }
    updateEvents();
}

void Stream::stopStream() {
    trace_output(&s_tracer, 4, 1, 0, trace_string("stream %d: stop in state %d%s\n", objectNumber(), m_playerState, m_player != nullptr ? "" : ", no player"));
    mheg::stream_queue.remove(*this);
    if (!isEngineRunning()) {
        if (m_player != nullptr) m_player->reset(m_handle);
        m_playerState = Idle;
        dropPlayer();
        m_playing = false;
        return;
    }
    if (m_player == nullptr) return;
    if (m_playerState == Playing) {
        int position = 0;
        if (m_player->getPosition(position, m_handle)) m_counterPosition = position;
    }
    if (m_playerState != Idle && m_playerState != Stopping) m_player->stop(m_handle);
    m_playerState = Stopping;
}

// ---- engine-wide ----

void Stream::resetCurrentService() {
    Audio::current_cpt_tag = -1;
    Video::current_cpt_tag = -1;
    MhegServiceInformation::setCurrentServiceToDefaultService();
}

bool Stream::s_presentationChanged = true;

void Stream::restoreDefault() {
    if (!isEngineRunning() || !s_presentationChanged) return;
    s_presentationChanged = false;
    resetCurrentService();
    DIRU_DVBService service = MhegServiceInformation::getCurrentDVBService();
    Audio::restoreDefault(service);
    Video::restoreDefault(service);
}
