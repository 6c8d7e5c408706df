// A folder for the media file reader to list (message 37): its drive-form specification and the
// path shown for it. The reader posts one to itself for each sub-folder it walks into, marked
// with the walk it belongs to (0: a new query from a caller).
#ifndef MEDIA_MEDIAFILEQUERYREQUESTMESSAGE_H
#define MEDIA_MEDIAFILEQUERYREQUESTMESSAGE_H

#include "utilities/AnyMessage.h"
#include "utilities/UString.h"

class MediaFileQueryRequestMessage : public AnyMessage {
public:
    static constexpr int MessageType = 37;
    MediaFileQueryRequestMessage(const UString& osPath, const UString& path, unsigned walk = 0) : m_osPath(osPath), m_path(path), m_walk(walk) {}
    int type() const override { return MessageType; }
    const UString& osPath() const { return m_osPath; }
    const UString& path() const { return m_path; }
    unsigned walk() const { return m_walk; }

private:
    UString m_osPath;
    UString m_path;
    unsigned m_walk;
};

#endif
