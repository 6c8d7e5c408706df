// ServiceComponent: one component of a service (a video, audio, subtitle or teletext stream) as
// every caller of service selection names it and as the service runner reports what it chose.
// A plain value record. The empty component (default) is programme 0, type 0, coding 0, tag 511,
// PID 8192, stream type 0, an empty language code and every flag false.
#ifndef SLX_SERVICECOMPONENT_H
#define SLX_SERVICECOMPONENT_H

#include "slx/core/LanguageCode.h"
#include "utilities/TypedArray.h"

class ServiceComponent {
public:
    enum Type { NO_TYPE = 0, AUDIO = 1, VIDEO = 2, SUBTITLE = 3, TELETEXT = 4, OTHER = 5 };
    enum : unsigned {
        UNTAGGED = 511,
        NOT_WANTED = 256,  // a tag asking for no component of the type: never matches
        NO_PID = 8192
    };
    enum : unsigned { CODING_NONE = 0, CODING_MPEG = 1, CODING_H264 = 2 };

    ServiceComponent();
    ServiceComponent(unsigned programNumber, Type type, unsigned componentTag, unsigned pid, unsigned streamType,
                     const LanguageCode& language);

    // Everything but the coding.
    bool operator==(const ServiceComponent& other) const;
    bool operator!=(const ServiceComponent& other) const { return !(*this == other); }

    // The programme (service id); 0 in a request stands for the programme of the PMT it meets.
    unsigned programNumber;
    Type type;
    // Video coding: 1 MPEG-1/2, 2 H.264, 0 otherwise.
    unsigned coding;
    unsigned componentTag;
    unsigned pid;
    LanguageCode language;
    // Chosen by the owning interface's own preferences rather than asked for.
    bool autoSelected;
    bool ac3;
    bool aac;
    bool heAac;
    bool eac3;
    // ISO/IEC 13818-1 stream type from the PMT; 0 when not set.
    unsigned streamType;
};

QUOLT_DECLARE_ARRAY(ArrayOfServiceComponent, ServiceComponent);

#endif
