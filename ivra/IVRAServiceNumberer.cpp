/*
 * Numbers services in three passes that hand over to one another through the numbers stored in the
 * list; the object itself keeps no state between them. numberByLcn settles each service still at
 * NOT_NUMBERED, apart from reserved ones, on its channel number or NUMBER_LATER.
 * updateServicesForHD then moves services onto HD numbers, and numberIntoRange fills a range with
 * those at NUMBER_LATER, so it has to come last.
 */
#include "ivra/IVRAServiceNumberer.h"

#include "ivra/AnyServiceFilter.h"
#include "ivra/AnyServiceNumberingControl.h"
#include "porting/media/zaz_video.h"
#include "slx/servicelist/AnyServiceComparer.h"
#include "slx/servicelist/AnyServiceList.h"

#include <algorithm>
#include <new>
#include <memory>
#include <vector>

namespace {

const ServiceType kServiceTypeReserved = static_cast<ServiceType>(255);
const ZAZ_VideoStreamType kH264 = 3;

// Orders stored list positions by a service comparer.
class NumbererComparer {
public:
    explicit NumbererComparer(const AnyServiceComparer& comparer) : m_comparer(comparer) {}
    bool operator()(int a, int b) const { return m_comparer.less(a, b); }

private:
    const AnyServiceComparer& m_comparer;
};

bool within(int value, int first, int last) { return value >= first && value <= last; }

}  // namespace

// The control API gives 0 for a service without a logical channel number.
bool IVRAServiceNumberer::lcnOf(int handle, int& lcn) const {
    return m_control.queryServiceLogicalChannelNumber(handle, lcn) && lcn > 0;
}

int IVRAServiceNumberer::countryOf(int position) const {
    int onid = 0;
    CountryCode country = 0;
    // A negative id is stopped before the cast, which would turn -1 into a huge unsigned value.
    // Two services of unknown country both get 0 and so count as compatriots in takesNumberFrom.
    if (!m_control.queryServiceOriginalNetworkId(m_list.handle(position), onid) || onid < 0 ||
        !CountryIF::getCountryUsingOriginalNetworkId(static_cast<unsigned>(onid), country)) {
        return 0;
    }
    return static_cast<int>(country);
}

// A claimant of this pass against the service that holds the number.
bool IVRAServiceNumberer::takesNumberFrom(int claimant, int holder, const AnyServiceComparer& comparer, int receiverCountry) const {
    const int claimantCountry = countryOf(claimant), holderCountry = countryOf(holder);
    // The better service compares higher, so the claimant wins if the holder is less. On a tie the
    // holder keeps the number.
    if (claimantCountry == holderCountry) return comparer.less(holder, claimant);
    if (claimantCountry == receiverCountry) return true;
    if (holderCountry == receiverCountry) return false;
    return comparer.less(holder, claimant);
}

void IVRAServiceNumberer::numberByLcn(int first, int last, bool overrideExisting, const AnyServiceComparer& comparer) {
    const int n = m_list.size();
    if (n <= 0) return;
    std::unique_ptr<bool[]> numberedBefore(new (std::nothrow) bool[static_cast<size_t>(n)]);
    if (numberedBefore == nullptr) return;
    // Taken before the loop below writes any number; afterwards an old number and one won in this
    // pass would look the same.
    for (int i = 0; i < n; ++i) numberedBefore[i] = m_list.rsn(i) >= 0;
    const int receiverCountry = static_cast<int>(m_control.getCountry());

    for (int i = 0; i < n; ++i) {
        const int handle = m_list.handle(i);
        bool visible = false;
        // Done ahead of the test below so that services which already have a number get their
        // visibility refreshed too.
        if (m_control.queryServiceVisible(handle, visible)) m_list.setVisible(i, visible);
        ServiceType type = static_cast<ServiceType>(0);
        m_control.queryServiceType(handle, type);
        if (m_list.rsn(i) != NOT_NUMBERED || type == kServiceTypeReserved) continue;
        int lcn = 0;
        if (!m_control.queryServiceLogicalChannelNumber(handle, lcn) || !within(lcn, first, last)) {
            m_list.setRsn(i, NUMBER_LATER);
            continue;
        }
        bool mayTake = true;
        // Say A, B and C of this pass all ask for 5: A takes it, B beats A and sends it to
        // NUMBER_LATER, C loses to B and is marked itself. A beaten service is not tried again in
        // this pass.
        for (int j = 0; j < n && mayTake; ++j) {
            if (j == i || m_list.rsn(j) != lcn) continue;
            if (numberedBefore[j] && !overrideExisting) {
                mayTake = false;
            } else if (takesNumberFrom(i, j, comparer, receiverCountry)) {
                m_list.setRsn(j, NUMBER_LATER);
            } else {
                mayTake = false;
            }
        }
        m_list.setRsn(i, mayTake ? lcn : NUMBER_LATER);
    }
}

void IVRAServiceNumberer::updateServicesForHD(int first, int last) {
    if (!ZAZ_IsVideoStreamTypeSupported(kH264)) return;
    VectorOfHDSimulcastServiceInformation entries;
    m_control.getHDSimulcastServiceInformation(entries);
    for (const HDSimulcastServiceInformation& entry : entries) {
        int handle = -1;
        if (!m_control.getServiceHandleFromDvbService(static_cast<int>(entry.originalNetworkId()), static_cast<int>(entry.transportStreamId()),
                                                     static_cast<int>(entry.serviceId()), handle) ||
            handle < 0) {
            continue;
        }
        const int service = m_list.findHandle(handle);
        const int hdLcn = entry.lcn();
        if (service < 0 || m_list.isHdSimulcastReplacedService(service) || !within(hdLcn, first, last)) continue;
        const int current = m_list.rsn(service);
        int regular = -1;
        if (!lcnOf(handle, regular)) regular = -1;
        const bool regularInRange = within(regular, first, last);
        // A service that did not get its own in-range number, or has moved off it, stays where it
        // is. Past this line such a number is the one the service holds.
        if (regularInRange && current != regular) continue;
        if (hdLcn != regular) {
            const int holder = m_list.findFromRsn(hdLcn);
            if (holder < 0 || holder == service) {
                m_list.setRsn(service, hdLcn);
            } else if (regularInRange) {
                const int regularHolder = m_list.findFromRsn(regular);
                int holderLcn = 0;
                const bool holderHasLcn = lcnOf(m_list.handle(holder), holderLcn);
                const bool freeForHolder = regularHolder < 0 || regularHolder == service || regularHolder == holder;
                // Example: the service has 101 and its HD number is 1, held by a service whose own
                // channel number is 1. The holder moves to 101 and the service takes 1. Had the
                // holder's own number been 7, it would get NUMBER_LATER.
                if (freeForHolder && (!holderHasLcn || (within(holderLcn, first, last) && holderLcn == hdLcn))) {
                    m_list.setRsn(holder, regular);
                } else {
                    m_list.setRsn(holder, NUMBER_LATER);
                }
                m_list.setHdSimulcastReplacedService(holder, true);
                m_list.setRsn(service, hdLcn);
            } else {
                m_list.setRsn(service, hdLcn);
            }
        }
        m_list.setVisible(service, entry.visible());
    }
}

bool IVRAServiceNumberer::numberIntoRange(int first, int last, const AnyServiceComparer* comparer, const AnyServiceFilter* filter) {
    if (first < 0 || last < first) return false;
    std::vector<int> waiting;
    const int n = m_list.size();
    for (int i = 0; i < n; ++i) {
        if (m_list.rsn(i) == NUMBER_LATER && (filter == nullptr || filter->accept(i))) waiting.push_back(i);
    }
    if (comparer != nullptr) {
        NumbererComparer order(*comparer);
        // Sorts ascending, so the service that compares lowest gets the lowest number; services
        // that compare equal may end up in either order.
        std::make_heap(waiting.begin(), waiting.end(), order);
        std::sort_heap(waiting.begin(), waiting.end(), order);
    }
    int next = first;
    for (int position : waiting) {
        while (m_list.findFromRsn(next) >= 0) ++next;
        // With the range 800 to 802 and 800 taken, three waiting services lead to 801, 802 and
        // then false; the two numbers already given stay.
        if (next > last) return false;
        m_list.setRsn(position, next++);
    }
    return true;
}
