// TeletextClient: the resource and key-press client that owns the teletext OSD. Enabled (full-
// screen teletext on), it holds a proxy on the teletext plane with an 8-bit facade in the teletext
// palette and takes the teletext keys into the key queue; it also shows teletext subtitle pages on
// the facade the subtitle client hands it.
//
// Locking: enable, disable and the scaling hold the middleware side of ResourceAccess; key presses
// arrive on the key-press manager's thread and are only queued.
#ifndef SLX_AV_TELETEXTCLIENT_H
#define SLX_AV_TELETEXTCLIENT_H

#include "hal/zaze/Colour.h"
#include "slx/av/AnyOutputResolutionMonitor.h"
#include "slx/av/AnyResourceAndKeypressClient.h"
#include "slx/av/AnySubtitleControl.h"
#include "slx/av/AnyTeletextSubtitleClient.h"
#include "slx/av/VideoWindowPair.h"

#include <atomic>
#include <memory>

class EightBitOsdInterface;
class KeypressManager;
class OSDProxy;
class OSDResourceManager;
class ResourceAccess;
class ResourceArbitrator;
class TeletextIF;
class TeletextKeyQueue;

class TeletextClient : public AnyResourceAndKeypressClient,
                       public AnyOutputResolutionMonitorListener,
                       public AnyTeletextSubtitleClient,
                       public AnyTeletextClient {
public:
    enum { TRANSPARENT_INDEX = 187 };

    // monitor may be null (no scaling to the output).
    TeletextClient(TeletextIF& teletext, TeletextKeyQueue& keys, KeypressManager& keypressManager, ResourceArbitrator& arbitrator,
                   ResourceAccess& access, OSDResourceManager& osd, AnyOutputResolutionMonitor* monitor);
    // Detaches from the monitor, disables and leaves the arbitrator.
    ~TeletextClient() override;

    unsigned priority() const override { return 1; }
    void suspend() override {}
    void resume() override {}
    const char* name() const override { return "Teletext"; }
    // Queues the teletext keys while enabled; every other key is left to the next client.
    bool handleKeypress(ZAZ_keypressId& key) override;
    void fullScreenOutputResolutionChanged() override;

    void enable();
    void disable();
    bool isEnabled() const { return m_enabled; }

    void showSubtitlePage(EightBitOsdInterface* facade, unsigned pid, unsigned char magazine, unsigned char page) override;
    void cancelSubtitlePage() override;
    bool setTransportStreamSource(ZAZ_DeviceSource source) override;
    void flush(bool all) override;

    // The teletext palette: opaque black, red, green, yellow, blue, magenta, cyan, white, then
    // transparent to the end.
    const zaze::Colour* palette() const { return m_palette; }
    void updateOsdScalingWindows();

private:
    TeletextClient(const TeletextClient&) = delete;
    TeletextClient& operator=(const TeletextClient&) = delete;

    static bool isTeletextKey(int key);

    TeletextIF& m_teletext;
    TeletextKeyQueue& m_keys;
    KeypressManager& m_keypressManager;
    ResourceArbitrator& m_arbitrator;
    ResourceAccess& m_access;
    OSDResourceManager& m_osd;
    std::unique_ptr<OSDProxy> m_proxy;
    std::unique_ptr<EightBitOsdInterface> m_facade;
    AnyOutputResolutionMonitor* m_monitor;
    std::atomic<bool> m_enabled;
    zaze::Colour m_palette[256];
    VideoWindowPair m_pageWindows;
};

#endif
