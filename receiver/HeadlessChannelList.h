// HeadlessChannelList: what the UI application does for the channel list, on a receiver that runs
// without one: at start-up it reads the stored list back (the services of the common list with
// the application's records), and after each finished scan it merges the scan into its view,
// numbers the services as the application does (logical channel numbers 1 to 799, the rest from
// 800 on), puts it in the order of those numbers and stores it, so that the channels survive a
// restart. The merge and the write run on a thread of its own: the scan report arrives on the
// control task's thread, which the write's change notices need.
#ifndef RECEIVER_HEADLESSCHANNELLIST_H
#define RECEIVER_HEADLESSCHANNELLIST_H

#include "ivra/AnySettopPlugin.h"
#include "ivra/IVRAServiceList.h"
#include "slx/servicelist/AnyScanListener.h"

#include "utilities/CoalescedJob.h"

#include <mutex>

class IVRAControlInterface;

class HeadlessChannelList : public AnySettopPlugin, private IVRAServiceList, private AnyScanListener {
public:
    enum : int { LCN_FIRST = 1, LCN_LAST = 799, RANGE_FIRST = 800, RANGE_LAST = 999 };

    HeadlessChannelList() = default;
    ~HeadlessChannelList() override { stop(); }

    // As a plug-in of the root object, started where the application would start (before the
    // console's commands are registered): reads the stored list and starts following scans;
    // false when the list view cannot be made.
    bool start(StandardSettop& setTop) override;
    // Deregisters the scan listener and stops the writer thread, after it has stored a list the
    // last scan left to store.
    void stop() override;

private:
    // The application keeps no data of its own about a service here: a block of four zero bytes.
    IVRAServiceUserData* newUserData(int handle) override;
    void getTargetRegionPreference(const ArrayOfTargetRegion&, TargetRegion&) override {}

    void scanChannelStarted(const RFChannelDetails&) override {}
    void scanChannelFinished(const ChannelServices&, bool) override {}
    void scanAborted() override {}
    void scanFinished() override;
    void scanFailed() override {}

    IVRAControlInterface* m_api = nullptr;
    CoalescedJob m_writer;
    // Held while the list changes (registered with the control task for its other readers).
    std::recursive_mutex m_lock;
};

#endif
