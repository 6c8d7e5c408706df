// The engine's subtitle listener: hands each due text, with its display time, to the porting
// layer's subtitle call-back.
#ifndef MEDIA_FRAMEWORK_SUBTITLELISTENER_H
#define MEDIA_FRAMEWORK_SUBTITLELISTENER_H

#include "media/framework/AnySubtitleListener.h"
#include "porting/media/zaz_media_player.h"

#include <mutex>

namespace Media {

class SubtitleListener : public AnySubtitleListener {
public:
    void setCallback(ZAZ_MediaPlayerSubtitleCallback callback, void* user) {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_callback = callback;
        m_user = user;
    }
    void subtitleEvent(int subtitleType, const uint8_t* data, uint32_t length, uint32_t durationMs) override;

private:
    std::mutex m_mutex;
    ZAZ_MediaPlayerSubtitleCallback m_callback = nullptr;
    void* m_user = nullptr;
};

}  // namespace Media

#endif
