// DvrRecordingInfo: everything the recordings index keeps about one recording: when it was
// requested (local time, also the source of its unique name), the programme's start and
// duration, the names of service, event and provider, the description (UTF-8, NUL-terminated,
// cut to their limits), the service handle, the recorded streams (at most 8), the content kind
// and the event's guidance.
#ifndef DVR_DVRRECORDINGINFO_H
#define DVR_DVRRECORDINGINFO_H

#include "dvr/DvrStream.h"
#include "slx/tables/Guidance.h"
#include "utilities/DateTime.h"

class DvrRecordingInfo {
public:
    enum : unsigned {
        SERVICE_NAME_MAX = 96,
        EVENT_NAME_MAX = 192,
        DESCRIPTION_MAX = 768,
        PROVIDER_NAME_MAX = 96,
        MAX_STREAMS = 8
    };
    enum : int { CONTENT_NONE = 0, CONTENT_VIDEO = 1, CONTENT_AUDIO_ONLY = 2 };

    DvrRecordingInfo();
    explicit DvrRecordingInfo(unsigned creationSeconds);
    DvrRecordingInfo(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute, unsigned second);

    // The defaults of every field but the streams.
    void clear();
    bool hasVideoPid() const;

    // Copies text cut at its limit, at a character boundary, NUL-terminated.
    static void copyText(char* field, unsigned limit, const char* text);
    void setServiceName(const char* text) { copyText(serviceName, SERVICE_NAME_MAX, text); }
    void setEventName(const char* text) { copyText(eventName, EVENT_NAME_MAX, text); }
    void setDescription(const char* text) { copyText(description, DESCRIPTION_MAX, text); }
    void setProviderName(const char* text) { copyText(providerName, PROVIDER_NAME_MAX, text); }
    // Content kind of the first streamCount streams: 1 with video, 2 with audio only, else 0.
    int computeContentKind() const;

    bool isTimeshift;
    int serviceHandle;
    DateTime creationTime;
    int startMjd;
    int startSeconds;
    int durationSeconds;
    char serviceName[SERVICE_NAME_MAX + 1];
    char eventName[EVENT_NAME_MAX + 1];
    char description[DESCRIPTION_MAX + 1];
    char providerName[PROVIDER_NAME_MAX + 1];
    int streamCount;
    DvrStream streams[MAX_STREAMS];
    int contentKind;
    Guidance guidance;
};

#endif
