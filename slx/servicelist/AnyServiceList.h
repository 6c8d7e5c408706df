// AnyServiceList: the application's editable view of the service list: its own order, numbers
// (RSN), visibility, names, fine-tune offsets and user data per service, and the merge of a
// scan's result into it. Positions run from 0 to size() - 1; operations given a position outside
// do nothing (readers answer -1, false or an empty name).
#ifndef SLX_ANYSERVICELIST_H
#define SLX_ANYSERVICELIST_H

#include "slx/servicelist/AnyScanListener.h"
#include "slx/servicelist/IVRAServiceListUpdateOptions.h"
#include "slx/servicelist/IVRAServiceUserData.h"
#include "slx/servicelist/ScannedChannel.h"
#include "slx/servicelist/Service.h"
#include "slx/servicelist/ServiceDetails.h"
#include "slx/descriptors/TargetRegion.h"

class AnyServiceComparer;
class AnyStreamStorage;
class UString;

class AnyServiceList : public AnyScanListener {
public:
    virtual int size() const = 0;
    // The handle at a position; -1 when the position is not below size().
    virtual int handle(int position) const = 0;
    virtual int rsn(int position) const = 0;
    virtual void setRsn(int position, int rsn) = 0;
    virtual bool visible(int position) const = 0;
    virtual void setVisible(int position, bool visible) = 0;
    virtual UString name(int position) const = 0;
    virtual void removeIndex(int position) = 0;
    virtual bool isEmpty() const = 0;
    virtual void clearView() = 0;
    virtual void rename(int position, const UString& name) = 0;
    virtual void updateInDB(int position) = 0;
    virtual void removeFromDB(int position) = 0;
    virtual void sort(AnyServiceComparer& comparer) = 0;
    virtual CountedPointerOfIVRAServiceUserData getUserData(int position) const = 0;
    // The service at the first position takes (shares) the user data of the one at the second.
    virtual void setUserData(int position, int from) = 0;
    virtual int findHandle(int handle) const = 0;
    virtual int findFromRsn(int rsn) const = 0;
    virtual void updateFromLastScan(const IVRAServiceListUpdateOptions& options) = 0;
    virtual bool changed() const = 0;
    virtual void setNotChanged() = 0;
    virtual bool swap(int a, int b) = 0;
    // The application's record of the service at a position, in the service stream.
    virtual bool write(int position, AnyStreamStorage& storage) const = 0;
    // Reads the application's record of the service and appends it.
    virtual bool read(int handle, AnyStreamStorage& storage) = 0;
    virtual unsigned version() const = 0;
    virtual void setFineTuneOffset(int position, int offset) = 0;
    virtual bool getFineTuneOffset(int position, int& offset) = 0;
    virtual void setHdSimulcastReplacedService(int position, bool replaced) = 0;
    virtual bool isHdSimulcastReplacedService(int position) const = 0;
    virtual void setFreeSatelliteModeEnabled(bool enabled) = 0;
    virtual bool buildTargetRegionList(ArrayOfTargetRegion& regions) const = 0;
    virtual void clearLastScanInfo() = 0;
    virtual void simplifyServiceType(ServiceType& type) = 0;
    virtual bool anyServicesFoundFromLastScan() = 0;
    virtual void updateServiceList(const IVRAServiceListUpdateOptions& options, ArrayOfServiceDetails& services,
                                   ArrayOfScannedChannel& channels) = 0;
};

#endif
