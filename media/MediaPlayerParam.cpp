#include "media/MediaPlayerParam.h"

#include "utilities/QuoltTracer.h"

#include <cstring>

namespace {
QuoltTracer s_tracer("slx/mediaplayerparams", false);
}

MediaPlayerIntParam::MediaPlayerIntParam(MediaPlayerParamType type, int value)
    : MediaPlayerParam(type),
      m_value(type == ZAZ_MP_PARAM_BUFFERING || type == ZAZ_MP_PARAM_START_POSITION || type == ZAZ_MP_PARAM_NETWORK_TIMEOUT ? value : 0) {}

MediaPlayerCharParam::MediaPlayerCharParam(MediaPlayerParamType type, const char* value) : MediaPlayerParam(type) {
    bool text = type == ZAZ_MP_PARAM_USER_AGENT || type == ZAZ_MP_PARAM_EXTRA_HEADERS || type == ZAZ_MP_PARAM_DLNA_PROTOCOL;
    const char* kept = text && value != nullptr ? value : " ";
    size_t length = std::strlen(kept);
    m_value = new char[length + 1];
    std::memcpy(m_value, kept, length + 1);
}

MediaPlayerCharParam::~MediaPlayerCharParam() { delete[] m_value; }
