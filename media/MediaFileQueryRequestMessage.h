// A folder for the media file reader to list (message 37): its drive-form specification and the
// path shown for it. The reader posts one to itself for each sub-folder it walks into.
#ifndef MEDIA_MEDIAFILEQUERYREQUESTMESSAGE_H
#define MEDIA_MEDIAFILEQUERYREQUESTMESSAGE_H

#include "utilities/AnyMessage.h"
#include "utilities/UString.h"

class MediaFileQueryRequestMessage : public AnyMessage {
public:
    static constexpr int MessageType = 37;
    MediaFileQueryRequestMessage(const UString& osPath, const UString& path) : m_osPath(osPath), m_path(path) {}
    int type() const override { return MessageType; }
    const UString& osPath() const { return m_osPath; }
    const UString& path() const { return m_path; }

private:
    UString m_osPath;
    UString m_path;
};

#endif
