// DemoServiceList: the application's service list: the numbers, names and order the viewer sees,
// with the application's own lock and five favourite flags per service (DemoServiceUserData).
// It wraps the UI's view of the middleware's list (DemoServiceListImpl, an IVRAServiceList),
// which the control task keeps as its UI list when it is the first one registered.
//
// `init` reads the stored list back and follows the control task's scans: after each finished
// scan the post-scan operations run and the list is stored, on a thread of the list's own (the
// scan report arrives on the control task's thread, which the store's change notices need).
// While a target region selector is installed the scan belongs to a search dialog, which runs the
// post-scan operations itself on the UI thread, and the list does not.
//
// Threads: the UI thread reads and edits the list; the post-scan thread changes it. One lock
// guards the wrapped list; it is held across the calls into the control API that read, renumber
// and store the list, so that the UI never sees a half-merged list. The lock is recursive: a
// target region selector may run a modal dialog inside the renumbering whose drawing reads the
// list on the same thread.
//
// Indexes are service-list indexes (0 to size() - 1). Every reader answers a harmless value for
// an index outside the list: -1 for numbers and handles, an empty name, false for flags.
#ifndef APP_SERVICELISTVIEWS_DEMOSERVICELIST_H
#define APP_SERVICELISTVIEWS_DEMOSERVICELIST_H

#include "app/servicelistviews/DemoServiceListImpl.h"
#include "slx/servicelist/AnyScanListener.h"
#include "slx/servicelist/Service.h"
#include "utilities/CoalescedJob.h"
#include "utilities/UString.h"

#include <mutex>

class IVRAControlInterface;
class TargetRegionSelector;

class DemoServiceList : private AnyScanListener {
public:
    // The numbers given by logical channel number, and the range the others are numbered into.
    enum : int { LCN_FIRST = 1, LCN_LAST = 799, RANGE_FIRST = 800, RANGE_LAST = 999 };
    // The application's block that goes when the whole list is written.
    enum : int { OBSOLETE_BLOCK = 102 };

    DemoServiceList();
    ~DemoServiceList() override;

    // Makes the list over the control API, reads the stored list (an empty or unreadable store
    // leaves it empty) and starts following scans. False when already made or when the control
    // API makes no list.
    bool init(IVRAControlInterface& api);
    // Stops following scans. The post-scan work of a scan already reported is still done (a
    // reset that follows a scan's end at once keeps the list) and waited for. Safe to call twice.
    void stop();
    // Whether stop has been asked for (post-scan work may still be finishing).
    bool stopRequested();

    int size() const;
    bool isEmpty() const;
    UString name(int index) const;
    int rsn(int index) const;
    int handle(int index) const;
    bool visible(int index) const;
    // The index of a service handle; -1 when absent.
    int findHandle(int handle) const;
    // The index of a channel number; -1 when absent.
    int findFromRsn(int rsn) const;

    bool isLocked(int index) const;
    // Inverts the lock flag of a service.
    void toggleLocked(int index);
    void setLocked(int index, bool locked);
    // Membership of favourite list 0 to 4.
    bool isInFavouriteList(int index, int list) const;
    void setInFavouriteList(int index, int list, bool member);

    bool rename(int index, const UString& name);
    // Removes the service; higher indexes move down by one. False outside the list.
    bool removeIndex(int index);

    // Whether the broadcast marks the service scrambled; false when unknown.
    bool queryServiceEncryption(int index) const;
    // Whether the service may be chosen by its number; false when unknown.
    bool queryServiceNumericSelection(int index) const;
    // The simplified type of a service (see simplifyServiceType); 0 when unknown.
    ServiceType simplifiedServiceType(int index) const;
    // Maps a DVB service type to the UI's kinds: every television type (standard, HD, advanced
    // codec, 3D and HEVC) 1, every radio type 2; the others as the middleware's list maps them.
    void simplifyServiceType(ServiceType& type) const;

    // Removes the obsolete block and stores the whole list with the lock and favourite flags.
    bool writeToNVRAM();
    // Replaces the list by the stored one.
    bool readFromNVRAM();

    // After a scan: merges the last scan into the list (with fullScan, services a rescanned
    // channel no longer carries go), numbers it (existing numbers are kept unless fullScan),
    // removes scrambled services unless keepEncrypted, puts the list in channel-number order and
    // takes the broadcast's current names.
    void performPostScanOperations(bool fullScan, bool keepEncrypted);

    void registerTargetRegionSelector(TargetRegionSelector* selector);
    void deregisterTargetRegionSelector();

    // The wrapped list, for the middleware's operations this list does not forward (used on the
    // UI thread while no scan is being merged).
    IVRAServiceList& legacyList() { return m_impl; }
    // The control interface given to init() (null before): the scan screens ask it about found services.
    IVRAControlInterface* controlInterface() const { return m_api; }

protected:
    // The post-scan work, on the list's own thread: merges the last scan and stores the list. A
    // class that overrides it calls stop() in its own destructor.
    virtual void storeLastScan();

private:
    DemoServiceList(const DemoServiceList&) = delete;
    DemoServiceList& operator=(const DemoServiceList&) = delete;

    bool inList(int index) const;
    DemoServiceUserData* userData(int index) const;

    void scanChannelStarted(const RFChannelDetails&) override {}
    void scanChannelFinished(const ChannelServices&, bool) override {}
    void scanAborted() override {}
    void scanFinished() override;
    void scanFailed() override {}

    mutable std::recursive_mutex m_listLock;  // guards m_impl
    DemoServiceListImpl m_impl;
    IVRAControlInterface* m_api = nullptr;

    CoalescedJob m_postScan;  // a request per finished scan; its stop still serves one pending
    bool m_following = false;
};

#endif
