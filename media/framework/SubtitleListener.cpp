#include "media/framework/SubtitleListener.h"

#include <string>

namespace Media {

void SubtitleListener::subtitleEvent(int subtitleType, const uint8_t* data, uint32_t length, uint32_t durationMs) {
    if (subtitleType != SUBTITLE_TEXT || data == nullptr) return;
    // Queued texts carry no terminating zero: the call-back gets a terminated copy.
    std::string text(reinterpret_cast<const char*>(data), length);
    std::lock_guard<std::mutex> hold(m_mutex);
    if (m_callback != nullptr) m_callback(text.c_str(), durationMs, m_user);
}

}  // namespace Media
