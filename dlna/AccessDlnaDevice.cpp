#include "dlna/AccessDlnaDevice.h"

#include "dlna/AccessDlnaAsyncBrowse.h"
#include "dlna/AccessDlnaStack.h"
#include "dlna/DlnaProgressLock.h"
#include "platform/dlnakit/dlnakit.h"

AccessDlnaDevice::AccessDlnaDevice(void* handle, AccessDlnaStack& stack) : m_handle(handle), m_stack(stack), m_removed(false) {
    const char* name = dlnaDmpObjectPropGet(handle, "friendlyName");
    if (name != nullptr) m_name = name;
}

AccessDlnaDevice::~AccessDlnaDevice() {
    if (m_handle != nullptr) dlnaDmpObjectClose(m_handle);
}

bool AccessDlnaDevice::browseRootDirectorySync(VectorOfIVRADlnaMediaObjectPtr& out) {
    return accessDlnaSyncBrowse(m_handle, m_stack, out);
}

bool AccessDlnaDevice::browseRootDirectoryAsync(IVRADlnaAsyncBrowsePtr& out) {
    return AccessDlnaAsyncBrowse::create(m_handle, m_stack, out);
}

bool AccessDlnaDevice::isRemoved() {
    DlnaProgressLock lock(m_stack.getProgress());
    return m_removed;
}

const char* AccessDlnaDevice::getUuid() const { return dlnaDmpObjectPropGet(m_handle, "UDN"); }

bool AccessDlnaDevice::markRemoved() {
    m_removed = true;
    return true;
}
