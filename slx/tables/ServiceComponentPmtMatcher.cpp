#include "slx/tables/ServiceComponentPmtMatcher.h"

#include "slx/core/MPEG.h"
#include "slx/tables/PMT.h"
#include "slx/tables/ServiceComponentPmtParser.h"

namespace {

// Parses the first stream the predicate picks into working; false when none does.
template <typename Pick>
bool parseFirst(const PMT& pmt, Pick pick, ServiceComponent::Type kind, ServiceComponent& working) {
    for (PMTSubtableConstIterator it = pmt.begin(); it != pmt.end(); ++it) {
        if (!pick(it)) continue;
        ServiceComponentPmtParser::parse(it, kind, working);
        return true;
    }
    return false;
}

}  // namespace

bool ServiceComponentPmtMatcher::matchComponent(const PMT& pmt, const ServiceComponent& request, ServiceComponent& out) const {
    ServiceComponent working = request;
    working.type = ServiceComponent::NO_TYPE;
    working.componentTag = ServiceComponent::UNTAGGED;
    working.pid = ServiceComponent::NO_PID;
    working.streamType = 0;

    bool tagged = request.componentTag != ServiceComponent::UNTAGGED && request.componentTag != ServiceComponent::NOT_WANTED;
    bool byPid = request.componentTag != ServiceComponent::NOT_WANTED && MPEG::isValidPid(request.pid);
    if (!tagged && !byPid) return false;

    bool found = false;
    if (tagged) {
        parseFirst(pmt, [&request](const PMTSubtableConstIterator& s) { return s.componentTag() == request.componentTag; },
                   request.type, working);
        found = working.pid != ServiceComponent::NO_PID || working.streamType != 0;
    }
    if (!found && byPid) {
        parseFirst(pmt, [&request](const PMTSubtableConstIterator& s) { return s.pid() == request.pid; }, request.type, working);
    }
    if (working.type == ServiceComponent::NO_TYPE) {
        if (request.type == ServiceComponent::NO_TYPE) return false;
        working.type = request.type;
        working.coding = request.coding;
    }
    if (working.pid == ServiceComponent::NO_PID || working.streamType == 0) return false;
    out = working;
    return true;
}
