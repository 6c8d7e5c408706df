// The control task's media operations: the image and media player interfaces it hands out one at
// a time, the media file reader's queries, MPEG audio files through the audio interface's clip
// player, still pictures (I-frames) through the video client, and the recording components.
//
// The image interface and its image client, the media player interface, the media file reader and
// the booking components belong to subsystems this build does not contain: the requests answer
// null, the forwards false or nothing, and no object stands in for them.
#include "ivra/IVRAControlTask.h"

#include "porting/system/zaz_hardware_state.h"
#include "slx/av/AnyMp2AudioPlayer.h"
#include "slx/av/AnySolvaneClient.h"
#include "slx/av/AudioIF.h"

// ---- Image interface ----

// No image client exists to decode onto the still-picture plane.
AnyImageInterface* IVRAControlTask::requestImageInterface(bool) { return nullptr; }

// None was handed out, so there is none to release.
bool IVRAControlTask::releaseImageInterface(AnyImageInterface*) { return false; }

// Without the image client's plane the ratio is that of square pixels.
bool IVRAControlTask::calculateImagePlanePixelAspectRatio(Ratio& ratio) {
    ratio = Ratio(1, 1);
    return true;
}

int IVRAControlTask::getImageWidth() { return ZAZ_ImageGetWidth(nullptr); }

int IVRAControlTask::getImageHeight() { return ZAZ_ImageGetHeight(nullptr); }

// ---- Media player interface ----

AnyMediaPlayerInterface* IVRAControlTask::requestMediaPlayerInterface() { return nullptr; }

void IVRAControlTask::releaseMediaPlayerInterface(AnyMediaPlayerInterface*) {}

bool IVRAControlTask::stopMediaPlayer() { return false; }

bool IVRAControlTask::disableInteractiveMediaOSDPlanes() { return false; }

// ---- Media file queries (the media file reader's) ----

void IVRAControlTask::setFileTypeHelper(FileTypeHelper*) {}

bool IVRAControlTask::startMediaFileQuery(UString, const char*, bool, MediaFileType, AnyImageInterface*, int, AnyMediaPlayerInterface*) {
    return false;
}

bool IVRAControlTask::stopMediaFileQuery(bool) { return false; }

void IVRAControlTask::setMaxFileCount(int) {}

void IVRAControlTask::setFileInformCount(int) {}

unsigned char* IVRAControlTask::getMediaFileBuffer(int& length) {
    length = 0;
    return nullptr;
}

void IVRAControlTask::fileReadFromBufferCompleted() {}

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
