// AccessDlnaDevice: a device the kit's player found, on its kit handle (closed when the device
// dies); the stack marks it removed when the network loses it.
#ifndef DLNA_ACCESSDLNADEVICE_H
#define DLNA_ACCESSDLNADEVICE_H

#include "ivra/publishers/IVRADlnaDevicePtr.h"

class AccessDlnaStack;

class AccessDlnaDevice : public IVRADlnaDevice {
public:
    AccessDlnaDevice(void* handle, AccessDlnaStack& stack);
    ~AccessDlnaDevice() override;

    UString getName() override { return m_name; }
    bool browseRootDirectorySync(VectorOfIVRADlnaMediaObjectPtr& out) override;
    bool browseRootDirectoryAsync(IVRADlnaAsyncBrowsePtr& out) override;
    bool isRemoved() override;

    void* getAccessHandle() const { return m_handle; }
    // The device's "UDN" property (the kit's text) or null.
    const char* getUuid() const;
    bool markRemoved();

private:
    void* m_handle;
    UString m_name;
    AccessDlnaStack& m_stack;
    bool m_removed;
};

#endif
