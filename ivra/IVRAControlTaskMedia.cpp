// The control task's media operations: the image and media player interfaces it hands out one at
// a time, the media file reader's queries, MPEG audio files through the audio interface's clip
// player, still pictures (I-frames) through the video client, and the recording components.
//
// The image interfaces, the media file reader, the media player interface and the media data
// source and sink come from the media object factory that the program registered before
// start-up; without it the requests answer null and the forwards false or nothing.
#include "ivra/IVRAControlTask.h"

#include "ivra/AnyImageClient.h"
#include "ivra/AnyImageInterface.h"
#include "ivra/AnyMediaDataSink.h"
#include "ivra/AnyMediaDataSource.h"
#include "ivra/AnyMediaFileReader.h"
#include "ivra/AnyMediaPlayerInterface.h"
#include "ivra/AnyResourceManagerInterface.h"
#include "ivra/AnyUIAppClient.h"
#include "ivra/MediaPlayerEndOfStreamMessage.h"
#include "ivra/MediaPlayerStopPoster.h"
#include "ivra/AnyMediaObjectFactory.h"
#include "ivra/Startup.h"
#include "porting/system/zaz_hardware_state.h"
#include "slx/av/AnyMp2AudioPlayer.h"
#include "slx/av/AnySolvaneClient.h"
#include "slx/av/AudioIF.h"
#include "slx/servicelist/AnySetTop.h"

#include <new>

// ---- Image interface ----

// Frame buffers are wanted unless the flag says the interface works without them (hardware).
AnyImageInterface* IVRAControlTask::requestImageInterface(bool withoutFrameBuffers) {
    AnyImageClient* client = m_collaborators.imageClient;
    AnyMediaObjectFactory* media = solvaneMediaObjectFactory();
    if (client == nullptr || media == nullptr) return nullptr;
    if (!withoutFrameBuffers && client->colourModel() != zaze::ColourModel::ARGB8888) return nullptr;
    Ratio aspect;
    if (!calculateImagePlanePixelAspectRatio(aspect)) return nullptr;
    if (!withoutFrameBuffers) {
        unsigned size = unsigned(client->screenWidth()) * unsigned(client->screenHeight()) * 4;
        if (size == 0) return nullptr;
        if (m_imageBufferSize != size) {
            for (uint32_t*& buffer : m_imageBuffers) {
                delete[] buffer;
                buffer = nullptr;
            }
            m_imageBufferSize = size;
        }
        for (uint32_t*& buffer : m_imageBuffers) {
            if (buffer == nullptr) buffer = new (std::nothrow) uint32_t[size / 4];
            if (buffer == nullptr) return nullptr;
        }
    }
    uint32_t* const none[4] = {nullptr, nullptr, nullptr, nullptr};
    AnyImageInterface* image = media->createImageInterface(*client, withoutFrameBuffers ? none : m_imageBuffers, m_imageBufferSize, aspect,
                                                           withoutFrameBuffers, getDlnaInterface());
    if (image == nullptr) return nullptr;
    if (!image->initialise()) {
        delete image;
        return nullptr;
    }
    image->attach(*this);
    return image;
}

// The buffers stay for the next interface: they are the image plane's size and freed with the task.
bool IVRAControlTask::releaseImageInterface(AnyImageInterface* image) {
    if (image == nullptr) return false;
    delete image;
    return true;
}

// The image plane's pixels are square.
bool IVRAControlTask::calculateImagePlanePixelAspectRatio(Ratio& ratio) {
    ratio = Ratio(1, 1);
    return true;
}

int IVRAControlTask::getImageWidth() { return ZAZ_ImageGetWidth(nullptr); }

int IVRAControlTask::getImageHeight() { return ZAZ_ImageGetHeight(nullptr); }

// ---- Media player interface ----

// One interface at a time: none while one is handed out. It plays on the UI application
// client's resources, and becomes the consumer of the data pushed into the media data sink.
AnyMediaPlayerInterface* IVRAControlTask::requestMediaPlayerInterface() {
    AnyMediaObjectFactory* media = solvaneMediaObjectFactory();
    AnyResourceManagerInterface* resources = dynamic_cast<AnyResourceManagerInterface*>(m_collaborators.uiAppClient);
    AnySolvaneClient* video = videoClient();
    AnyMediaPlayerInterface* player = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_mediaPlayerMutex);
        if (m_mediaPlayer != nullptr || media == nullptr || resources == nullptr || video == nullptr || m_mediaDataSource == nullptr ||
            m_mediaDataSink == nullptr)
            return nullptr;
        MediaPlayerStopPoster* poster = new (std::nothrow) MediaPlayerStopPoster(*this, m_mediaPlayerHandOut + 1);
        if (poster == nullptr) return nullptr;
        player = media->createMediaPlayerInterface(*video, audioFor(DECODER_SET_MAIN), *resources, m_mediaPlayerPublisher, *m_mediaDataSource,
                                                   m_setTop.tsFilePlayer(), getDlnaInterface(), poster);
        if (player == nullptr || !player->initialise()) {
            delete player;
            delete poster;
            return nullptr;
        }
        ++m_mediaPlayerHandOut;
        m_mediaPlayer = player;
        m_mediaPlayerPoster = poster;
        AnyMediaDataConsumer* consumer = media->consumerOf(*player);
        if (consumer != nullptr) m_mediaDataSink->registerDataConsumer(consumer);
    }
    setTunerIdleProcessingEnabled(false);
    return player;
}

void IVRAControlTask::releaseMediaPlayerInterface(AnyMediaPlayerInterface* player) {
    AnyMediaObjectFactory* media = solvaneMediaObjectFactory();
    {
        std::lock_guard<std::mutex> hold(m_mediaPlayerMutex);
        if (player == nullptr || player != m_mediaPlayer) return;
        AnyMediaDataConsumer* consumer = media != nullptr ? media->consumerOf(*player) : nullptr;
        if (consumer != nullptr && m_mediaDataSink != nullptr) m_mediaDataSink->unregisterDataConsumer(consumer);
        m_mediaPlayer = nullptr;
        delete player;
        delete m_mediaPlayerPoster;
        m_mediaPlayerPoster = nullptr;
    }
    setTunerIdleProcessingEnabled(true);
}

bool IVRAControlTask::stopMediaPlayer() {
    std::lock_guard<std::mutex> hold(m_mediaPlayerMutex);
    return m_mediaPlayer != nullptr && m_mediaPlayer.load()->stop();
}

bool IVRAControlTask::disableInteractiveMediaOSDPlanes() {
    std::lock_guard<std::mutex> hold(m_mediaPlayerMutex);
    if (m_mediaPlayer == nullptr) return false;
    m_mediaPlayer.load()->disableInteractiveOSDPlanes();
    return true;
}

// Noted here under the task mutex; stopPendingMediaPlayer stops the player after the dispatch.
void IVRAControlTask::handleMediaPlayerEndOfStreamMessageLocked(AnyMessage& message) {
    const MediaPlayerEndOfStreamMessage& end = static_cast<const MediaPlayerEndOfStreamMessage&>(message);
    if (end.player() != nullptr) m_mediaPlayerStopPending = end.handOut();
}

void IVRAControlTask::stopPendingMediaPlayer() {
    unsigned handOut = m_mediaPlayerStopPending.exchange(0);
    if (handOut == 0) return;
    std::lock_guard<std::mutex> hold(m_mediaPlayerMutex);
    // Only the interface that asked, while it is still handed out.
    if (m_mediaPlayer != nullptr && handOut == m_mediaPlayerHandOut) m_mediaPlayer.load()->stop();
}

AnyMediaDataSource* IVRAControlTask::getMediaDataSource() { return m_mediaDataSource; }

AnyMediaDataSink* IVRAControlTask::getMediaDataSink() { return m_mediaDataSink; }

// ---- Media file queries (forwarded to the media file reader) ----

void IVRAControlTask::setFileTypeHelper(CoreFileTypeHelper* helper) {
    if (m_mediaFileReader != nullptr) m_mediaFileReader->setFileTypeHelper(helper);
}

bool IVRAControlTask::startMediaFileQuery(UString path, const char* osPath, bool recursive, MediaFileType type, AnyImageInterface* image,
                                          int characterTable, AnyMediaPlayerInterface* player) {
    return m_mediaFileReader != nullptr && m_mediaFileReader->startQuery(path, osPath, recursive, type, image, characterTable, player);
}

bool IVRAControlTask::stopMediaFileQuery(bool acknowledge) { return m_mediaFileReader != nullptr && m_mediaFileReader->stopQuery(acknowledge); }

void IVRAControlTask::setMaxFileCount(int count) {
    if (m_mediaFileReader != nullptr) m_mediaFileReader->setMaxFileCount(count);
}

void IVRAControlTask::setFileInformCount(int count) {
    if (m_mediaFileReader != nullptr) m_mediaFileReader->setFileInformCount(count);
}

CoreDirectoryListEntry* IVRAControlTask::getMediaFileBuffer(int& length) {
    length = 0;
    return m_mediaFileReader != nullptr ? m_mediaFileReader->getBuffer(length) : nullptr;
}

void IVRAControlTask::fileReadFromBufferCompleted() {
    if (m_mediaFileReader != nullptr) m_mediaFileReader->fileReadFromBufferCompleted();
}

// ---- MPEG audio files ----

bool IVRAControlTask::audioFileLoad(const unsigned char* data, long length) {
    return m_collaborators.audio != nullptr && m_collaborators.audio->getMp2AudioPlayer().audioFileLoad(data, length);
}

bool IVRAControlTask::audioFilePlay(int count) {
    return m_collaborators.audio != nullptr && m_collaborators.audio->getMp2AudioPlayer().audioFilePlay(count);
}

bool IVRAControlTask::audioFileStop(bool playbackEnded) {
    return m_collaborators.audio != nullptr && m_collaborators.audio->getMp2AudioPlayer().audioFileStop(playbackEnded);
}

// ---- Recording components ----

// The factory's location provider and booking system come with recording management.
bool IVRAControlTask::createFreeviewPlaybackComponents(FreeviewPlaybackFactory&) { return false; }

// ---- I-frames ----

bool IVRAControlTask::displayIFrame(const unsigned char* data, long length) {
    AnySolvaneClient* video = videoClient();
    if (video == nullptr || data == nullptr || length <= 0) return false;
    if (!video->loadIframe(DECODER_SET_MAIN, data, static_cast<unsigned>(length), 2)) return false;
    return video->showIframe(DECODER_SET_MAIN);
}

bool IVRAControlTask::hideIFrame() {
    AnySolvaneClient* video = videoClient();
    return video != nullptr && video->hideIframe(DECODER_SET_MAIN);
}
