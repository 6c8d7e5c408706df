// The media player's parameters as the control API's callers give them: integers (buffering,
// start position, network time-out), texts (user agent, extra request header lines, DLNA protocol
// information) and flags, each with its porting-layer parameter type.
#ifndef MEDIA_MEDIAPLAYERPARAM_H
#define MEDIA_MEDIAPLAYERPARAM_H

#include "porting/media/zaz_media_player.h"

class MediaPlayerParam {
public:
    explicit MediaPlayerParam(MediaPlayerParamType type) : m_type(type) {}
    virtual MediaPlayerParamType getType() const { return m_type; }
    virtual ~MediaPlayerParam() {}
    // What ZAZ_SetMediaPlayerParam takes as the value.
    virtual const void* valuePointer() const = 0;

private:
    MediaPlayerParamType m_type;
};

class MediaPlayerIntParam : public MediaPlayerParam {
public:
    // Kept for types 3, 4 and 5; any other type keeps 0.
    MediaPlayerIntParam(MediaPlayerParamType type, int value);
    int getValue() const { return m_value; }
    const void* valuePointer() const override { return &m_value; }

private:
    int m_value;
};

class MediaPlayerCharParam : public MediaPlayerParam {
public:
    // A copy of the text for types 0, 1 and 6 with a text; otherwise " ".
    MediaPlayerCharParam(MediaPlayerParamType type, const char* value);
    ~MediaPlayerCharParam() override;
    const char* getValue() const { return m_value; }
    const void* valuePointer() const override { return m_value; }

private:
    MediaPlayerCharParam(const MediaPlayerCharParam&) = delete;
    MediaPlayerCharParam& operator=(const MediaPlayerCharParam&) = delete;
    char* m_value;
};

class MediaPlayerBoolParam : public MediaPlayerParam {
public:
    MediaPlayerBoolParam(MediaPlayerParamType type, bool value) : MediaPlayerParam(type), m_value(value) {}
    bool getValue() const { return m_value; }
    const void* valuePointer() const override { return &m_value; }

private:
    bool m_value;
};

#endif
