/*
 * Wraps a list made by the control interface's factory and passes the UI's reads and edits on to
 * it. A list pointer that is set implies that the interface pointer is set too, so methods that
 * test the list can use the interface straight away. Renumbering is the longest path: it removes
 * duplicates, picks a comparer to suit the receiver's country, numbers by logical channel number,
 * then puts what is left into a range, all in place on the one wrapped list.
 */
#include "ivra/IVRAServiceList.h"

#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAServiceComparerByNameAlphabetical.h"
#include "ivra/IVRAServiceComparerByNumber.h"
#include "ivra/IVRAServiceComparerByQuality.h"
#include "ivra/IVRAServiceComparerByTargetRegionAndQuality.h"
#include "ivra/IVRAServiceNumberer.h"
#include "slx/servicelist/AnyServiceList.h"
#include "slx/servicelist/AnyServiceListControl.h"
#include "slx/servicelist/AnyServiceListFactory.h"
#include "slx/servicelist/IVRADuplicateServiceRemover.h"

namespace {

const CountryCode kUnitedKingdom = 13;
const CountryCode kTurkey = 33;

}  // namespace

IVRAServiceList::IVRAServiceList() : m_api(nullptr), m_list(nullptr), m_factory(nullptr), m_notifications(true) {}

IVRAServiceList::~IVRAServiceList() {
    if (m_list != nullptr && m_factory != nullptr) m_factory->destroy(m_list);
}

bool IVRAServiceList::initialise(IVRAControlInterface& api, const IVRAServiceUserDataInfo& userDataInfo) {
    // m_api also marks that initialise has run. It is set before the factory is asked, so a call
    // that fails further down cannot be repeated on the same object: the second call returns false
    // here.
    if (m_api != nullptr) return false;
    m_api = &api;
    m_factory = api.uiServiceListFactory();
    if (m_factory == nullptr) return false;
    m_list = m_factory->create(api.serviceListControl(), *this, &userDataInfo);
    if (m_list == nullptr) return false;
    api.registerIVRAServiceList(m_list);
    return true;
}

int IVRAServiceList::size() const { return m_list != nullptr ? m_list->size() : -1; }

int IVRAServiceList::handle(int position) const { return m_list != nullptr ? m_list->handle(position) : -1; }

int IVRAServiceList::rsn(int position) const { return m_list != nullptr ? m_list->rsn(position) : -1; }

bool IVRAServiceList::isEmpty() const { return m_list == nullptr || m_list->isEmpty(); }

void IVRAServiceList::clear() {
    if (m_list != nullptr) m_list->clearView();
}

UString IVRAServiceList::name(int position) const { return m_list != nullptr ? m_list->name(position) : UString(); }

bool IVRAServiceList::rename(int position, const UString& name) {
    // Positions run from 0 to size - 1, so with three services 3 is refused here and the wrapped
    // list is left alone.
    if (m_list == nullptr || position < 0 || position >= m_list->size()) return false;
    m_list->rename(position, name);
    return true;
}

CountedPointerOfIVRAServiceUserData IVRAServiceList::getUserData(int position) const {
    return m_list != nullptr ? m_list->getUserData(position) : CountedPointerOfIVRAServiceUserData();
}

void IVRAServiceList::updateFromLastScan(const IVRAServiceListUpdateOptions& options) {
    if (m_list != nullptr) m_list->updateFromLastScan(options);
}

void IVRAServiceList::setRsn(int position, int rsn) {
    if (m_list != nullptr) m_list->setRsn(position, rsn);
}

bool IVRAServiceList::visible(int position) const { return m_list == nullptr || m_list->visible(position); }

bool IVRAServiceList::removeIndex(int position) {
    if (m_list == nullptr || position < 0 || position >= m_list->size()) return false;
    m_list->removeIndex(position);
    return true;
}

void IVRAServiceList::sort(AnyServiceComparer& comparer) { m_list->sort(comparer); }

void IVRAServiceList::sortByNumber() {
    if (m_list == nullptr) return;
    IVRAServiceComparerByNumber byNumber(*m_list);
    m_list->sort(byNumber);
}

int IVRAServiceList::findHandle(int handle) const { return m_list->findHandle(handle); }

int IVRAServiceList::findFromRsn(int rsn) const { return m_list->findFromRsn(rsn); }

bool IVRAServiceList::writeToPersistentStorage() {
    if (m_list == nullptr || !m_api->writeServiceList(*m_list)) return false;
    // Announced only after the write succeeded, so the UI is not told of a change that failed to
    // reach storage.
    if (m_notifications) m_api->uiServiceListChanged();
    return true;
}

bool IVRAServiceList::readFromPersistentStorage() {
    if (m_list == nullptr || !m_api->readServiceList(*m_list)) return false;
    if (m_notifications) m_api->uiServiceListChanged();
    return true;
}

void IVRAServiceList::removeDuplicateServices(bool strategy, CountryCode country) {
    if (m_list == nullptr) return;
    IVRADuplicateServiceRemover(*m_list, m_api->serviceListControl(), country).removeByCountry(strategy);
}

void IVRAServiceList::renumberServicesAndRemoveDuplicates(bool overrideExisting, bool duplicateFlag, int lcnFirst, int lcnLast,
                                                          int rangeFirst, int rangeLast) {
    if (m_list == nullptr) return;
    const CountryCode country = m_api->getCountry();
    // Duplicates go first so that they cannot compete for numbers, and because removing services
    // changes the positions the numbering passes work with.
    removeDuplicateServices(duplicateFlag, country);
    AnyServiceListControl& control = m_api->serviceListControl();
    if (country == kUnitedKingdom) {
        TargetRegion region(0, 0, 0, 0, 0);
        ArrayOfTargetRegion regions;
        // Only the presence of regions matters here; establishTargetRegionUserPreference builds
        // its own array for the viewer's choice. With none, the comparer gets null and goes by
        // signal quality alone.
        m_list->buildTargetRegionList(regions);
        establishTargetRegionUserPreference(region);
        // The comparer keeps the pointer, so region must be filled in beforehand and stay alive
        // until the numbering ends.
        IVRAServiceComparerByTargetRegionAndQuality comparer(*m_list, control, regions.size() != 0 ? &region : nullptr);
        numberServicesByLcn(lcnFirst, lcnLast, overrideExisting, comparer);
    } else {
        IVRAServiceComparerByQuality comparer(*m_list, control.signalQualityComparator());
        numberServicesByLcn(lcnFirst, lcnLast, overrideExisting, comparer);
    }
    IVRAServiceComparerByNameAlphabetical byName(*m_list);
    // Runs last because it picks up the services numberServicesByLcn marked for later. With a free
    // range of 800 to 801 and three such services, two are numbered in name order and the third
    // keeps its negative number.
    numberServicesIntoRange(rangeFirst, rangeLast, &byName, nullptr);
}

void IVRAServiceList::numberServicesByLcn(int first, int last, bool overrideExisting, const AnyServiceComparer& comparer) {
    if (m_list == nullptr) return;
    IVRAServiceNumberer numberer(*m_list, m_api->numberingControl());
    // The HD pass reads the numbers the first pass gave, so the two calls cannot change places.
    numberer.numberByLcn(first, last, overrideExisting, comparer);
    numberer.updateServicesForHD(first, last);
}

bool IVRAServiceList::numberServicesIntoRange(int first, int last, const AnyServiceComparer* comparer, const AnyServiceFilter* filter) {
    if (m_list == nullptr) return false;
    return IVRAServiceNumberer(*m_list, m_api->numberingControl()).numberIntoRange(first, last, comparer, filter);
}

int IVRAServiceList::removeServicesWithSpecialRsnValues() {
    if (m_list == nullptr) return 0;
    int removed = 0;
    // Walking down from the end keeps the positions still to be visited valid after a removal.
    // Numbers 5, -2, -1 lose positions 2 and 1, and the result is 2.
    for (int i = m_list->size() - 1; i >= 0; --i) {
        if (m_list->rsn(i) < 0) {
            m_list->removeIndex(i);
            ++removed;
        }
    }
    return removed;
}

// Television, radio and the plain types keep their own number; the HD and advanced codec TV types
// count as television, FM-like radio as radio, and type 130 as radio only in Turkey.
void IVRAServiceList::simplifyServiceType(ServiceType& type) const {
    switch (static_cast<int>(type)) {
        case 0: case 1: case 2: case 3: case 12: case 129:
            break;
        case 10:
            type = static_cast<ServiceType>(2);
            break;
        case 17: case 22: case 25: case 211: case 255:
            type = static_cast<ServiceType>(1);
            break;
        case 130:
            // The pointer test lets this run before initialise, when type 130 becomes 0 whatever
            // the country.
            type = static_cast<ServiceType>(m_api != nullptr && m_api->getCountry() == kTurkey ? 2 : 0);
            break;
        default:
            type = static_cast<ServiceType>(0);
            break;
    }
}

bool IVRAServiceList::establishTargetRegionUserPreference(TargetRegion& region) {
    if (m_list == nullptr) return false;
    ArrayOfTargetRegion regions;
    m_list->buildTargetRegionList(regions);
    // With no regions the viewer is not asked and region keeps the caller's value, yet the answer
    // is still true: true does not mean that a choice was made.
    if (regions.size() != 0) getTargetRegionPreference(regions, region);
    return true;
}
