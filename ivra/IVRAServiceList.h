// IVRAServiceList: the UI's editable view of the service list, as the application holds it: the
// view the UI's service-list factory makes (registered with the control task, which announces
// scans to it), with numbering, duplicate removal, type simplification, target-region preference
// and storage through the control API. The UI subclasses it to make its user data and to ask the
// viewer for a target region.
//
// Used on the UI's thread. Without a wrapped list (not initialised, or the factory made none) the
// readers answer -1, an empty name, true for visible or null, and the mutators do nothing.
#ifndef IVRA_IVRASERVICELIST_H
#define IVRA_IVRASERVICELIST_H

#include "slx/core/CountryIF.h"
#include "slx/descriptors/TargetRegion.h"
#include "slx/servicelist/AnyServiceUserDataFactory.h"
#include "slx/servicelist/IVRAServiceListUpdateOptions.h"
#include "slx/servicelist/IVRAServiceUserData.h"
#include "slx/servicelist/IVRAServiceUserDataInfo.h"
#include "slx/servicelist/Service.h"
#include "utilities/UString.h"

class AnyServiceComparer;
class AnyServiceFilter;
class AnyServiceList;
class AnyServiceListFactory;
class IVRAControlInterface;

class IVRAServiceList : public AnyServiceUserDataFactory {
public:
    IVRAServiceList();
    // Returns the wrapped list to its factory.
    ~IVRAServiceList() override;

    // False when already initialised or when the factory makes no list; otherwise the list made
    // for the API is registered with the control task.
    bool initialise(IVRAControlInterface& api, const IVRAServiceUserDataInfo& userDataInfo);

    // The UI's user data for a service, owned by the caller.
    virtual IVRAServiceUserData* newUserData(int handle) = 0;
    IVRAServiceUserData* createUserData(int handle) override { return newUserData(handle); }
    void enableServiceListChangedNotifications(bool enable) { m_notifications = enable; }
    // Asks the viewer which of the regions is theirs.
    virtual void getTargetRegionPreference(const ArrayOfTargetRegion& regions, TargetRegion& region) = 0;

    int size() const;
    int handle(int position) const;
    int rsn(int position) const;
    bool isEmpty() const;
    void clear();
    UString name(int position) const;
    bool rename(int position, const UString& name);
    CountedPointerOfIVRAServiceUserData getUserData(int position) const;
    void updateFromLastScan(const IVRAServiceListUpdateOptions& options);
    void setRsn(int position, int rsn);
    bool visible(int position) const;
    bool removeIndex(int position);
    void sort(AnyServiceComparer& comparer);
    // Puts the list in channel-number order (IVRAServiceComparerByNumber); nothing without a list.
    void sortByNumber();
    int findHandle(int handle) const;
    int findFromRsn(int rsn) const;
    // The wrapped list (null without one).
    AnyServiceList* list() const { return m_list; }

    // With the service list, through the control task; a success with notifications enabled
    // announces the change.
    bool writeToPersistentStorage();
    bool readFromPersistentStorage();
    void removeDuplicateServices(bool strategy, CountryCode country);

    // Numbering: duplicate removal, then by logical channel number between lcnFirst and
    // lcnLast (conflicts by target region and signal in the United Kingdom, by signal
    // elsewhere), then the rest into the range, by name.
    void renumberServicesAndRemoveDuplicates(bool overrideExisting, bool duplicateFlag, int lcnFirst, int lcnLast, int rangeFirst,
                                             int rangeLast);
    void numberServicesByLcn(int first, int last, bool overrideExisting, const AnyServiceComparer& comparer);
    bool numberServicesIntoRange(int first, int last, const AnyServiceComparer* comparer, const AnyServiceFilter* filter);
    // Removes every service whose number is negative; the count removed.
    int removeServicesWithSpecialRsnValues();

    // 0 other, 1 television, 2 radio, or the type unchanged (see the source).
    void simplifyServiceType(ServiceType& type) const;
    // False without a wrapped list; otherwise asks the viewer when the list's services name
    // target regions, and true.
    bool establishTargetRegionUserPreference(TargetRegion& region);

private:
    IVRAServiceList(const IVRAServiceList&) = delete;
    IVRAServiceList& operator=(const IVRAServiceList&) = delete;

    IVRAControlInterface* m_api;
    AnyServiceList* m_list;
    const AnyServiceListFactory* m_factory;
    bool m_notifications;
};

#endif
