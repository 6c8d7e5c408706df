// AccessDlnaMediaObject: a folder or item of a media server, on its kit handle (closed when the
// object dies).
#ifndef DLNA_ACCESSDLNAMEDIAOBJECT_H
#define DLNA_ACCESSDLNAMEDIAOBJECT_H

#include "ivra/publishers/IVRADlnaMediaObjectPtr.h"

class AccessDlnaStack;

class AccessDlnaMediaObject : public IVRADlnaMediaObject {
public:
    AccessDlnaMediaObject(void* handle, AccessDlnaStack& stack);
    ~AccessDlnaMediaObject() override;

    UString getName() override { return m_name; }
    bool isDirectory() override;
    bool isImage() override;
    bool isAudio() override;
    bool isVideo() override;
    bool browseDirectorySync(VectorOfIVRADlnaMediaObjectPtr& out) override;
    bool browseDirectoryAsync(IVRADlnaAsyncBrowsePtr& out) override;
    UString getProtocolInfo() override { return m_protocolInfo; }

    void* getAccessHandle() const { return m_handle; }
    // The URI of the resource that best fits the width (the closest wider one, else the closest;
    // the album art of a non-picture), the kit's text, or null.
    const char* getBestImageUri(unsigned width, unsigned height);
    bool getDuration(unsigned* seconds) const;

private:
    void* m_handle;
    UString m_name;
    AccessDlnaStack& m_stack;
    UString m_protocolInfo;
};

#endif
