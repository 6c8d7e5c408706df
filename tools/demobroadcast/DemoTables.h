// The SI tables of one multiplex of the demo broadcast, as sections: PAT and PMTs, the NIT
// (network name; per multiplex its delivery descriptor with the true frequency, service list,
// channel numbers and HD simulcast numbers in the UK's private data specifier's scope), the SDT
// actual and other, EIT present/following and schedule, actual and other, the time offset
// descriptor of the TOT, and the related content table of a service that has one.
#ifndef TOOLS_DEMOBROADCAST_DEMOTABLES_H
#define TOOLS_DEMOBROADCAST_DEMOTABLES_H

#include "platform/broadcast/EitSectionWriter.h"
#include "platform/broadcast/TimeSections.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <vector>

namespace demobroadcast {

using sectionbuilder::Bytes;

struct MultiplexTables {
    Bytes pat;
    std::vector<std::pair<unsigned, Bytes>> pmts;  // (PID, section)
    std::vector<std::pair<unsigned, Bytes>> relatedContent;  // (PID, the RCT's one section)
    std::vector<Bytes> nit;
    std::vector<Bytes> sdtActual;
    std::vector<Bytes> sdtOther;
    std::vector<std::vector<Bytes>> presentFollowingActual;  // per service its two sections
    std::vector<std::vector<Bytes>> presentFollowingOther;
    std::vector<Bytes> scheduleActual;
    std::vector<Bytes> scheduleOther;
    Bytes timeOffsets;  // the TOT's descriptor loop
};

// The related content table of a service with trailers (table id 0x76, ETSI TS 102 323): one
// section of its links (Service::trailers), year offset 2026, no descriptors of its own.
Bytes relatedContentSection(const Service& service);

// The page of the demo subtitles (composition and ancillary).
const unsigned char kSubtitlePage = 1;

enum : unsigned { PAT_PID = 0x00, NIT_PID = 0x10, SDT_PID = 0x11, EIT_PID = 0x12, TIME_PID = 0x14 };

MultiplexTables tablesOf(const Plan& plan, const Multiplex& mux);

// The programmes of a service over the plan's days from its clock, in order; each event carries
// its short event, content and (in the UK's private data specifier's scope) content identifier
// descriptors. Under the search schedule's plan, the search schedule's events of the service.
std::vector<eitwriter::Event> scheduleOf(const Plan& plan, const Service& service);

// The content identifiers of a service's programme n (counted from 0), as broadcast: the
// programme CRID (with an instance metadata identifier after "#" for films) and the series
// CRID; empty for none. Relative CRIDs take the service's default authority; the comedy is
// named with an absolute CRID of another authority, and radio programmes have a series only.
struct EventCrids {
    std::string programme, series;
};
EventCrids cridsOf(const Service& service, unsigned n);
// The same under a plan: with short episodes (Plan::episodeSeconds), a television service's
// episodes (programmes 1, 3, ...) are "/quick<lcn>/<episode>" of the series "/quick<lcn>", and
// the programmes before, between and after them carry a programme CRID of their own only.
EventCrids cridsOf(const Plan& plan, const Service& service, unsigned n);

// The UK's local time offset at the plan's clock: GMT until the end of March 2027, then BST.
std::vector<sectionbuilder::LocalTimeOffset> ukTimeOffsets();

}  // namespace demobroadcast

#endif
