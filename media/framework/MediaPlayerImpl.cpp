#include "media/framework/MediaPlayerImpl.h"

#include "media/framework/ActiveFileCachedSource.h"
#include "media/framework/AnyParser.h"
#include "media/framework/AnySource.h"
#include "media/framework/MediaFileDetailsStruct.h"
#include "media/framework/MediaPlayerMessages.h"
#include "utilities/QuoltTracer.h"

#include <cstring>

namespace Media {
namespace {
QuoltTracer s_tracer("MediaPlayerImpl", false);
enum { MESSAGE_OBJECT = 0, MESSAGE_END = 1 };
}  // namespace

MediaPlayerImpl::MediaPlayerImpl() : m_lock(new ZidadMutex()) {}

MediaPlayerImpl::~MediaPlayerImpl() {
    if (m_initialised) {
        // The paths close while the thread still takes their last events, which find no call-back.
        {
            ZidadMutexLock hold(*m_lock);
            m_events = nullptr;
            m_user = nullptr;
            m_playing = false;
            m_manager.closeAll();
        }
        ZIDAD_Message end = {{MESSAGE_END, 0, 0}};
        ZIDAD_MessageSend(m_queue, &end, -1);
        m_thread.waitForExit();
        ZIDAD_Message left;
        while (ZIDAD_MessageGet(m_queue, &left, 0) != 0) {
            if (left.word[0] == MESSAGE_OBJECT) delete reinterpret_cast<AnyMediaPlayerMessage*>(left.word[1]);
        }
        ZIDAD_MessageQueueDestroy(m_queue);
    }
    delete m_lock;
    // The pools delete their prototypes, renderers included, after the data paths have gone.
}

bool MediaPlayerImpl::initialise() {
    if (m_initialised) return true;
    if (!m_startLock.initialise()) return false;
    ZidadMutexLock hold(m_startLock);
    if (m_initialised) return true;
    if (!m_lock->initialise()) return false;
    m_queue = ZIDAD_MessageQueueCreate(QUEUE_SIZE);
    if (m_queue == nullptr) return false;
    if (!m_thread.initialise(this, STACK_SIZE, PRIORITY, "MediaPlayerImpl") || !m_manager.init()) {
        ZIDAD_Message end = {{MESSAGE_END, 0, 0}};
        ZIDAD_MessageSend(m_queue, &end, -1);
        m_thread.waitForExit();
        ZIDAD_MessageQueueDestroy(m_queue);
        m_queue = nullptr;
        return false;
    }
    m_initialised = true;
    return true;
}

bool MediaPlayerImpl::registerSource(AnySource* source) { return !m_initialised && m_sources.add(source); }
bool MediaPlayerImpl::registerParser(AnyParser* parser) { return !m_initialised && m_parsers.add(parser); }
bool MediaPlayerImpl::registerDecoder(AnyDecoder* decoder) { return !m_initialised && m_decoders.add(decoder); }
bool MediaPlayerImpl::registerRenderer(AnyRenderer* renderer) { return !m_initialised && m_renderers.add(renderer); }

AnyParser* MediaPlayerImpl::findParserFor(AnySource* source) {
    AnyParser* embedded = source->embeddedParser();
    if (embedded != nullptr) return embedded;
    uint8_t header[PARSER_HEADER_SIZE];
    std::memset(header, 0, sizeof header);
    uint32_t got = source->read(header, sizeof header);
    uint32_t high = 0;
    uint32_t low = 0;
    uint64_t size = source->size(high, low) ? joinWords(high, low) : 0;
    if (got < sizeof header && !(size >= 1 && size < PARSER_HEADER_SIZE && got == size) && source->getSourceType() != 1) return nullptr;
    if (!source->seek(0, 0, AnySource::FROM_START)) return nullptr;
    return m_parsers.findParser(source->mimeType(), header, source);
}

bool MediaPlayerImpl::selectStream(const char* filespec, int streamType, int index) {
    if (!m_initialised) return false;
    ZidadMutexLock hold(*m_lock);
    if (streamType < 0 || streamType >= STREAM_TYPE_COUNT || index < -1 || filespec == nullptr) return false;
    if (index == -1) {
        m_manager.removeType(streamType);
        return true;
    }
    int answer = m_manager.setIndexForType(filespec, streamType, index);
    if (answer == DataPathManager::INDEX_FAILED) return false;
    if (answer == DataPathManager::INDEX_SET) return true;
    AnySource* source = m_sources.findSource(filespec, true);
    if (source == nullptr) return false;
    if (source->isStreamed() && source->getSourceType() != 1) {
        ActiveFileCachedSource* cached = new ActiveFileCachedSource(source);
        if (cached->open()) {
            source = cached;
        } else {
            cached->forgetWrapped();
            delete cached;
        }
    }
    AnyParser* parser = findParserFor(source);
    if (parser == nullptr) {
        delete source;
        return false;
    }
    if (!m_manager.createDataPath(source, parser, &m_decoders, &m_renderers, this)) {
        if (!parser->isEmbeddedParser()) delete parser;
        delete source;
        return false;
    }
    if (m_manager.setIndexForType(filespec, streamType, index) != DataPathManager::INDEX_SET) {
        m_manager.removeType(streamType);
        m_manager.closeUnusedDataPaths();
        return false;
    }
    if (m_playing && !m_stopRequested) m_manager.playChanged();
    return true;
}

bool MediaPlayerImpl::play(ZAZ_MediaPlayerEventCallback events, ZAZ_MediaPlayerSubtitleCallback subtitles, void* user) {
    if (!m_initialised) return false;
    ZidadMutexLock hold(*m_lock);
    // A playback stopped whose paths have not all told of their end yet is over all the same: its
    // end is reported now, and the events of its closed paths that come later find a new playback
    // that they do not concern.
    if (m_playing && m_stopRequested) finishStoppedPlayback();
    if (m_playing || !m_manager.play()) return false;
    m_events = events;
    m_user = user;
    m_subtitles.setCallback(subtitles, user);
    m_playing = true;
    m_speed = 1000;
    return true;
}

bool MediaPlayerImpl::stop() {
    if (!m_initialised) return false;
    ZidadMutexLock hold(*m_lock);
    if (m_playing) {
        // The paths' threads have ended when they are closed: what they posted is queued already.
        m_manager.closeAll();
        m_stopRequested = true;
        ++m_generation;
    }
    return true;
}

void MediaPlayerImpl::finishStoppedPlayback() {
    report(ZAZ_MP_EVENT_STOPPED, STREAM_NONE);
    resetPlayback();
}

bool MediaPlayerImpl::setSpeedLocked(int speed) {
    if (speed == m_speed) return true;
    if (!m_manager.setSpeed(speed)) return false;
    m_speed = speed;
    return true;
}

bool MediaPlayerImpl::setSpeed(int speed) {
    if (!m_initialised) return false;
    ZidadMutexLock hold(*m_lock);
    return setSpeedLocked(speed);
}

int MediaPlayerImpl::getSpeed() {
    ZidadMutexLock hold(*m_lock);
    return m_speed;
}

bool MediaPlayerImpl::setPosition(uint32_t seconds) {
    if (!m_initialised) return false;
    ZidadMutexLock hold(*m_lock);
    return m_manager.setPosition(seconds);
}

uint32_t MediaPlayerImpl::getPosition() {
    if (!m_initialised) return 0;
    ZidadMutexLock hold(*m_lock);
    return m_playing ? m_manager.getPosition() : 0;
}

bool MediaPlayerImpl::setTimeCorrection(int streamType, int32_t ms) { return m_manager.setTimeCorrectionForType(streamType, ms); }

ZAZ_MediaPlayerFileDetails* MediaPlayerImpl::getFileDetails(const char* filespec, bool flag) {
    if (!m_initialised || filespec == nullptr) return nullptr;
    ZidadMutexLock hold(*m_lock);
    ZAZ_MediaPlayerFileDetails* details = nullptr;
    if (m_manager.getFileDetails(filespec, flag, details) != 2) return details;
    AnySource* source = m_sources.findSource(filespec, false);
    if (source == nullptr) return nullptr;
    AnyParser* parser = findParserFor(source);
    if (parser != nullptr) {
        details = parser->getFileDetails(flag);
        if (!parser->isEmbeddedParser()) delete parser;
    }
    delete source;
    return details;
}

void MediaPlayerImpl::releaseFileDetails(ZAZ_MediaPlayerFileDetails* details) { releaseFileDetailsStruct(details); }

bool MediaPlayerImpl::sendMessage(AnyMediaPlayerMessage* message) {
    if (message == nullptr) return false;
    message->generation = m_generation.load();
    ZIDAD_Message record = {{MESSAGE_OBJECT, reinterpret_cast<uintptr_t>(message), 0}};
    if (m_queue == nullptr || ZIDAD_MessageSend(m_queue, &record, -1) == 0) {
        delete message;
        return false;
    }
    return true;
}

void MediaPlayerImpl::notifyPlaybackEvent(int streamType, PlaybackEvent event) { sendMessage(new PlaybackEventMessage(streamType, event)); }

void MediaPlayerImpl::notifyStreamUpdate(int streamType, DiscoveryEvent event) { sendMessage(new StreamUpdateMessage(streamType, event)); }

void MediaPlayerImpl::threadMain() {
    for (;;) {
        ZIDAD_Message message;
        if (ZIDAD_MessageGet(m_queue, &message, -1) == 0 || message.word[0] == MESSAGE_END) return;
        if (message.word[0] != MESSAGE_OBJECT) continue;
        AnyMediaPlayerMessage* object = reinterpret_cast<AnyMediaPlayerMessage*>(message.word[1]);
        ZidadMutexLock hold(*m_lock);
        if (object->generation != m_generation.load()) {
            // From the paths of a stopped playback: only its end is told, once.
            bool stopped = object->type() == AnyMediaPlayerMessage::PLAYBACK_EVENT &&
                           static_cast<PlaybackEventMessage*>(object)->event == PLAYBACK_STOPPED;
            if (stopped && m_playing && m_stopRequested) finishStoppedPlayback();
        } else if (object->type() == AnyMediaPlayerMessage::PLAYBACK_EVENT) {
            PlaybackEventMessage* playback = static_cast<PlaybackEventMessage*>(object);
            handlePlaybackEvent(playback->streamType, playback->event);
        } else if (object->type() == AnyMediaPlayerMessage::STREAM_UPDATE) {
            StreamUpdateMessage* update = static_cast<StreamUpdateMessage*>(object);
            handleStreamUpdate(update->streamType, update->event);
        }
        delete object;
    }
}

void MediaPlayerImpl::report(ZAZ_MediaPlayerPlaybackEvent event, int streamType) {
    if (m_events != nullptr) m_events(event, static_cast<ZAZ_MediaPlayerStreamType>(streamType), m_user, m_user);
}

void MediaPlayerImpl::resetPlayback() {
    m_stopRequested = false;
    m_speed = 0;
    m_events = nullptr;
    m_user = nullptr;
    m_playing = false;
}

void MediaPlayerImpl::handlePlaybackEvent(int streamType, PlaybackEvent event) {
    switch (event) {
    case PLAYBACK_STARTED: report(ZAZ_MP_EVENT_STARTED, streamType); break;
    case PLAYBACK_STOPPED:
        if (m_playing && m_manager.isEmpty()) finishStoppedPlayback();
        break;
    case PLAYBACK_ERROR:
        if (!m_playing) break;
        m_manager.removeType(streamType);
        if (m_manager.isEmpty()) {
            report(ZAZ_MP_EVENT_START_FAILED, STREAM_NONE);
            resetPlayback();
        } else {
            report(ZAZ_MP_EVENT_START_FAILED, streamType);
        }
        break;
    case PLAYBACK_FINISHED:
        if (!m_playing) break;
        m_manager.setFinished(streamType);
        if (streamType == STREAM_VIDEO || m_manager.isAllFinished()) {
            int speed = m_speed;
            setSpeedLocked(0);
            report(speed < 0 ? ZAZ_MP_EVENT_BEGINNING : ZAZ_MP_EVENT_END, STREAM_NONE);
        }
        break;
    case PLAYBACK_UNDERRUN:
        if (m_playing) setSpeedLocked(0);
        break;
    case PLAYBACK_ENOUGH_DATA:
        if (m_playing) setSpeedLocked(1000);
        break;
    }
}

void MediaPlayerImpl::handleStreamUpdate(int streamType, DiscoveryEvent event) {
    if (!m_playing) return;
    if (event == DISCOVERY_REMOVED) m_manager.removeType(streamType);
    if (streamType != STREAM_NONE) m_manager.updateReferenceClock();
}

}  // namespace Media
