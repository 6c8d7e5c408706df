// AccessDlnaPlaybackPeer: a renderer session the kit opened when a remote controller played an
// item on the box; its commands travel to the UI as requests (AccessDlnaDmrRequest) through the
// DLNA publisher, and the UI's answers travel back to the kit's player call-back.
// AccessDlnaPlaybackManagerPeer: the kit's player object that opens sessions.
#ifndef DLNA_ACCESSDLNAPLAYBACKPEER_H
#define DLNA_ACCESSDLNAPLAYBACKPEER_H

#include "ivra/publishers/IVRADlnaDmrRequestPtr.h"
#include "ivra/publishers/IVRADlnaDmrSessionPtr.h"
#include "platform/dlnakit/dlnakit.h"
#include "utilities/QuoltString.h"

class AccessDlnaStack;
class AnyDlnaPlaybackInformation;
class DlnaEventManager;
class DlnaPublisher;

class AccessDlnaPlaybackPeer : public IVRADlnaDmrSession {
public:
    // Kind bits.
    enum { KIND_IMAGE = 1, KIND_AUDIO = 2, KIND_VIDEO = 4 };

    AccessDlnaPlaybackPeer(DlnaEventManager* progress, dlnaPlayerCallback_ callback, void* userData, DlnaPublisher& publisher,
                           const char* uri, const char* mimeType, const char* protocolInfo, const char* title, int kind);

    bool isImage() const override { return (m_kind & KIND_IMAGE) != 0; }
    bool isAudio() const override { return (m_kind & KIND_AUDIO) != 0; }
    bool isVideo() const override { return (m_kind & KIND_VIDEO) != 0; }
    UString getUrl() const override { return UString(m_uri.charArray()); }
    UString getProtocolInfo() const override { return UString(m_protocolInfo.charArray()); }
    UString getTitle() const override { return UString(m_title.charArray()); }
    void setPlaybackInformation(AnyDlnaPlaybackInformation* info) override;

    // Remembers the kit's handle and publishes the play request; true once published.
    bool initialise(IVRADlnaDmrSessionPtr* handle);
    // The kit has closed the session: answers no longer reach it.
    void closedByAccess();
    bool setSpeed(int speed);
    bool stop();
    bool seekByTime(int seconds);
    bool seekByBytes(uint64_t bytes);
    bool getTimeSize(unsigned* value);
    bool getTimePos(unsigned* value);
    bool getByteSize(zidad_uint64s* bytes);
    bool getBytePos(zidad_uint64s* bytes);
    bool getSupportedSeekModes(int* bits);
    // Calls the kit's player call-back with the event under the progress lock; -1 once closed.
    int doCallback(int event);

private:
    bool publish(IVRADlnaDmrRequest::RequestType type, int speed, int positionMillis, zidad_uint64s bytes);

    IVRADlnaDmrSessionPtr* m_handle;
    DlnaEventManager* m_progress;
    dlnaPlayerCallback_ m_callback;
    void* m_userData;
    DlnaPublisher& m_publisher;
    quolt::String m_uri;
    quolt::String m_mimeType;
    quolt::String m_protocolInfo;
    quolt::String m_title;
    int m_kind;
    AnyDlnaPlaybackInformation* m_info;
};

class AccessDlnaDmrRequest : public IVRADlnaDmrRequest {
public:
    AccessDlnaDmrRequest(RequestType type, const IVRADlnaDmrSessionPtr& session, int speed, int positionMillis, zidad_uint64s bytes);

    IVRADlnaDmrSessionPtr session() const override { return m_session; }
    int getType() const override { return m_type; }
    int getSpeed() const override { return m_speed * 1000; }
    int getPositionMillis() const override { return m_positionMillis; }
    zidad_uint64s getPositionBytes() const override { return m_bytes; }
    void reportSuccess() override;
    void reportFailed() override;

    // The kit event of a successful answer.
    int successEvent() const;
    // Every failure answer.
    enum { FAILURE_EVENT = 12 };

private:
    void answer(int event);

    RequestType m_type;
    IVRADlnaDmrSessionPtr m_session;
    int m_speed;
    int m_positionMillis;
    zidad_uint64s m_bytes;
    bool m_answered;
};

class AccessDlnaPlaybackManagerPeer {
public:
    AccessDlnaPlaybackManagerPeer(DlnaEventManager* progress, dlnaPlayerCallback_ callback, void* userData);
    // The session handle (a counted pointer on the heap) or null.
    IVRADlnaDmrSessionPtr* openStream(const char* uri, const char* mimeType, const char* protocolInfo, const char* title, int flags,
                                      int* outFlags);

private:
    DlnaEventManager* m_progress;
    dlnaPlayerCallback_ m_callback;
    void* m_userData;
    AccessDlnaStack* m_stack;
};

#endif
