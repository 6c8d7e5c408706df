#include "dlna/AccessDlnaMediaObject.h"

#include "dlna/AccessDlnaAsyncBrowse.h"
#include "dlna/AccessDlnaStack.h"
#include "platform/dlnakit/dlnakit.h"

#include <cstdio>
#include <cstdlib>

AccessDlnaMediaObject::AccessDlnaMediaObject(void* handle, AccessDlnaStack& stack) : m_handle(handle), m_stack(stack) {
    const char* title = dlnaDmpObjectPropGet(handle, "dc:title");
    if (title != nullptr) m_name = title;
    dlnaResource_ resource{};
    if (dlnaDmpObjectPropResList(handle, &resource, 1, 0) == 1 && resource.protocolInfo != nullptr) m_protocolInfo = resource.protocolInfo;
}

AccessDlnaMediaObject::~AccessDlnaMediaObject() {
    if (m_handle != nullptr) dlnaDmpObjectClose(m_handle);
}

bool AccessDlnaMediaObject::isDirectory() { return dlnaDmpObjectTypeIsContainer(m_handle) != 0; }
bool AccessDlnaMediaObject::isImage() { return dlnaDmpObjectTypeGet(m_handle, "imageItem") != 0; }
bool AccessDlnaMediaObject::isAudio() { return dlnaDmpObjectTypeGet(m_handle, "audioItem") != 0; }
bool AccessDlnaMediaObject::isVideo() { return dlnaDmpObjectTypeGet(m_handle, "videoItem") != 0; }

bool AccessDlnaMediaObject::browseDirectorySync(VectorOfIVRADlnaMediaObjectPtr& out) {
    return accessDlnaSyncBrowse(m_handle, m_stack, out);
}

bool AccessDlnaMediaObject::browseDirectoryAsync(IVRADlnaAsyncBrowsePtr& out) {
    return AccessDlnaAsyncBrowse::create(m_handle, m_stack, out);
}

const char* AccessDlnaMediaObject::getBestImageUri(unsigned width, unsigned) {
    if (dlnaDmpObjectTypeGet(m_handle, "imageItem") == 0) return dlnaDmpObjectPropGet(m_handle, "upnp:albumArtURI");
    int count = 0;
    int index = -1;
    if (dlnaDmpObjectPropResCount(m_handle, &count) == 0 && count > 0) {
        int closest = -1;
        int closestWider = -1;
        unsigned best = 65535;
        unsigned bestWider = 65535;
        for (int i = 0; i < count; ++i) {
            const char* text = nullptr;
            int w = 0;
            int h = 0;
            if (dlnaDmpObjectPropResResolution(m_handle, i, &text) != 0 || text == nullptr || std::sscanf(text, "%dx%d", &w, &h) != 2)
                continue;
            unsigned d = static_cast<unsigned>(std::abs(static_cast<int>(width) - w));
            if (d < best) {
                best = d;
                closest = i;
            }
            if (static_cast<unsigned>(w) > width && d < bestWider) {
                bestWider = d;
                closestWider = i;
            }
        }
        index = closestWider >= 0 ? closestWider : closest;
    }
    const char* uri = nullptr;
    return dlnaDmpObjectPropResURI(m_handle, index, &uri) == 0 ? uri : nullptr;
}

bool AccessDlnaMediaObject::getDuration(unsigned* seconds) const {
    if (seconds == nullptr) return false;
    *seconds = 0;
    const char* text = nullptr;
    if (dlnaDmpObjectPropResDuration(m_handle, -1, &text) != 0 || text == nullptr) return false;
    unsigned h = 0, m = 0, s = 0, fraction = 0;
    std::sscanf(text, "%u:%u:%u.%u", &h, &m, &s, &fraction);
    *seconds = h * 3600 + m * 60 + s;
    return true;
}
