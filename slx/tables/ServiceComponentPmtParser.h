// ServiceComponentPmtParser: classifies one elementary stream of a PMT as a service component.
// Video by stream type (1, 2 MPEG; 27 H.264), audio by stream type (3, 4) or by its AC-3,
// enhanced AC-3 or AAC descriptor, subtitles by a subtitling descriptor, and a teletext stream as
// subtitles or teletext by the kind of pages it lists and the kind the caller looks for.
#ifndef SLX_SERVICECOMPONENTPMTPARSER_H
#define SLX_SERVICECOMPONENTPMTPARSER_H

#include "slx/tables/ServiceComponent.h"

class PMTSubtableConstIterator;

class ServiceComponentPmtParser {
public:
    // Fills type, coding, stream type, codec flags, tag and PID of out from the stream; kind is
    // the type looked for (NO_TYPE for any). Language and the other fields are left as they were.
    static void parse(const PMTSubtableConstIterator& stream, ServiceComponent::Type kind, ServiceComponent& out);
};

#endif
