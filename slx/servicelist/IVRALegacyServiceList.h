// IVRALegacyServiceList: the application's view of the service list (AnyServiceList). It keeps
// its own records (ServiceDetails) in insertion order and a view that orders them; the receiver's
// service records stay in the common service list, which it keeps told which services the view
// holds (the control task's markServiceUIDeletedState).
//
// As a scan listener it collects, per channel scanned, the handles found; updateFromLastScan
// merges them into the view (IVRAServiceListUpdateOptions) once the scan has ended.
//
// The application's record of a service in the service stream, little-endian: RSN (4, signed),
// flags (4: bit 0 visible, bit 1 HD simulcast replaced), fine-tune offset (4, signed), a length
// byte (always 32), the name in UTF-8 cut at a whole character to at most 32 bytes and padded
// with zero bytes to 32, then the user data's bytes. A reader takes at most 33 name bytes,
// whatever the length byte says.
//
// Calls come from the control task's thread (scan events) and the application's; the list has no
// lock of its own: its owner keeps them apart.
#ifndef SLX_IVRALEGACYSERVICELIST_H
#define SLX_IVRALEGACYSERVICELIST_H

#include "slx/servicelist/AnyServiceList.h"
#include "slx/servicelist/IVRAServiceUserDataInfo.h"
#include "utilities/BasicArrays.h"

#include <memory>

class AnyServiceListControl;
class AnyServiceUserDataFactory;

class IVRALegacyServiceList : public AnyServiceList {
public:
    enum : unsigned { VERSION_MINOR = 35 };
    enum : int { NAME_BYTES = 32, MAX_NAME_READ = 33, MAX_USER_DATA_ID = 65535 };

    IVRALegacyServiceList(AnyServiceListControl& control, AnyServiceUserDataFactory& userDataFactory);
    // Deregisters from the scan publisher.
    ~IVRALegacyServiceList() override;

    // Takes the user data format (none: identifier 0, no user data), makes the user data buffer
    // and registers as a scan listener. False for an identifier above 65535, a negative size or a
    // buffer that cannot be made.
    bool initialise(const IVRAServiceUserDataInfo* info);

    void scanChannelStarted(const RFChannelDetails& details) override;
    void scanChannelFinished(const ChannelServices& services, bool keepAll) override;
    void scanAborted() override;
    void scanFinished() override;
    void scanFailed() override;

    int size() const override { return static_cast<int>(m_services.size()); }
    int handle(int position) const override;
    int rsn(int position) const override;
    void setRsn(int position, int rsn) override;
    bool visible(int position) const override;
    void setVisible(int position, bool visible) override;
    UString name(int position) const override;
    void removeIndex(int position) override;
    bool isEmpty() const override { return m_services.empty(); }
    void clearView() override;
    void rename(int position, const UString& name) override;
    void updateInDB(int) override {}
    void removeFromDB(int) override {}
    void sort(AnyServiceComparer& comparer) override;
    CountedPointerOfIVRAServiceUserData getUserData(int position) const override;
    void setUserData(int position, int from) override;
    int findHandle(int handle) const override;
    int findFromRsn(int rsn) const override;
    void updateFromLastScan(const IVRAServiceListUpdateOptions& options) override;
    bool changed() const override { return m_changed; }
    void setNotChanged() override { m_changed = false; }
    bool swap(int a, int b) override;
    bool write(int position, AnyStreamStorage& storage) const override;
    bool read(int handle, AnyStreamStorage& storage) override;
    // userDataId x 65536 + 35.
    unsigned version() const override;
    void setFineTuneOffset(int position, int offset) override;
    bool getFineTuneOffset(int position, int& offset) override;
    void setHdSimulcastReplacedService(int position, bool replaced) override;
    bool isHdSimulcastReplacedService(int position) const override;
    void setFreeSatelliteModeEnabled(bool) override {}
    bool buildTargetRegionList(ArrayOfTargetRegion& regions) const override;
    void clearLastScanInfo() override;
    // 17, 22, 25, 211 and 255 become 1; 10 and 130 become 2; 0 to 3, 12 and 129 stay; any other
    // value becomes 0.
    void simplifyServiceType(ServiceType& type) override;
    bool anyServicesFoundFromLastScan() override;
    void updateServiceList(const IVRAServiceListUpdateOptions& options, ArrayOfServiceDetails& services,
                           ArrayOfScannedChannel& channels) override;

    // Appends a fresh record for the handle (RSN -1, the name and visibility the control
    // interface gives, new user data); nothing when either query fails.
    void pushBackService(int handle);
    // Appends the record and tells the control task the service is in the view.
    void pushBackService(const ServiceDetails& details);
    // Removes the record at an index of the records (not a view position).
    void removeActualIndex(int index);
    // The name field of a record: the length byte and the 32 name bytes; true when written whole.
    bool writeName(const UString& name, AnyStreamStorage& storage) const;
    // 1 and 16 become 17, 2 and 32 become 34; others stay.
    static void simplifyNetworkType(NetworkType& type);

private:
    IVRALegacyServiceList(const IVRALegacyServiceList&) = delete;
    IVRALegacyServiceList& operator=(const IVRALegacyServiceList&) = delete;

    // The record at a view position, or null outside the view.
    ServiceDetails* at(int position);
    const ServiceDetails* at(int position) const;
    void renumber();
    void forgetChannels();
    void tellDeleted(int handle, bool deleted);

    ArrayOfServiceDetails m_services;
    ArrayOfScannedChannel m_scannedChannels;
    ArrayOfInt m_view;
    bool m_scanInProgress;
    bool m_changed;
    bool m_registered;
    int m_userDataId;
    int m_userDataSize;
    std::unique_ptr<unsigned char[]> m_userDataBuffer;
    AnyServiceListControl& m_control;
    AnyServiceUserDataFactory& m_userDataFactory;
};

#endif
