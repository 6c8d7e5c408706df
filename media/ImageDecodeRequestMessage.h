// A picture for the image interface's decoding thread (message 35): a file, a DLNA server's
// object or a renderer session's picture, with the area it is decoded for.
#ifndef MEDIA_IMAGEDECODEREQUESTMESSAGE_H
#define MEDIA_IMAGEDECODEREQUESTMESSAGE_H

#include "ivra/publishers/IVRADlnaDmrSessionPtr.h"
#include "ivra/publishers/IVRADlnaMediaObjectPtr.h"
#include "utilities/AnyMessage.h"
#include "utilities/UString.h"

class ImageDecodeRequestMessage : public AnyMessage {
public:
    static constexpr int MessageType = 35;
    ImageDecodeRequestMessage(const UString& path, unsigned width, unsigned height, bool thumbnail, void* userData, bool exactPath,
                              const IVRADlnaMediaObjectPtr& object = IVRADlnaMediaObjectPtr(),
                              const IVRADlnaDmrSessionPtr& session = IVRADlnaDmrSessionPtr())
        : m_path(path), m_width(width), m_height(height), m_thumbnail(thumbnail), m_userData(userData), m_exactPath(exactPath), m_object(object),
          m_session(session) {}
    int type() const override { return MessageType; }
    const UString& getImagePath() const { return m_path; }
    unsigned getImageDisplayAreaWidth() const { return m_width; }
    unsigned getImageDisplayAreaHeight() const { return m_height; }
    bool isThumbnail() const { return m_thumbnail; }
    void* getUserData() const { return m_userData; }
    bool isExactPath() const { return m_exactPath; }
    const IVRADlnaMediaObjectPtr& getDlnaObject() const { return m_object; }
    const IVRADlnaDmrSessionPtr& getDlnaDmrObject() const { return m_session; }

private:
    UString m_path;
    unsigned m_width;
    unsigned m_height;
    bool m_thumbnail;
    void* m_userData;
    bool m_exactPath;
    IVRADlnaMediaObjectPtr m_object;
    IVRADlnaDmrSessionPtr m_session;
};

#endif
