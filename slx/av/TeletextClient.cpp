/*
 * Ties the teletext plane's lifetime to the enabled state. enable builds the proxy, the facade and
 * its palette, places the plane for the output, lets the arbitrator act on this client and hands
 * the facade to TeletextIF; disable takes all this down again. Key presses consult just the atomic
 * flag before being queued, and resolution changes reposition the plane. Subtitle pages use the
 * facade passed in and don't need the client enabled.
 */
#include "slx/av/TeletextClient.h"

#include "slx/av/DisplayWindowPair.h"
#include "slx/av/EightBitOsdInterface.h"
#include "slx/av/KeypressManager.h"
#include "slx/av/OSDProxy.h"
#include "slx/av/OSDResourceManager.h"
#include "slx/av/ResourceAccess.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/TeletextIF.h"
#include "slx/av/TeletextKeyQueue.h"

TeletextClient::TeletextClient(TeletextIF& teletext, TeletextKeyQueue& keys, KeypressManager& keypressManager,
                               ResourceArbitrator& arbitrator, ResourceAccess& access, OSDResourceManager& osd,
                               AnyOutputResolutionMonitor* monitor)
    : m_teletext(teletext),
      m_keys(keys),
      m_keypressManager(keypressManager),
      m_arbitrator(arbitrator),
      m_access(access),
      m_osd(osd),
      m_monitor(monitor),
      m_enabled(false),
      m_pageWindows(720u, 576u, osd.width(), osd.height()) {
    // The low three bits of an index switch red, green and blue: index 5 (binary 101) has red and
    // blue, which gives magenta.
    static const zaze::Colour kColours[9] = {
        zaze::Colour(0xFF, 0, 0, 0),          zaze::Colour(0xFF, 0xFF, 0, 0), zaze::Colour(0xFF, 0, 0xFF, 0),
        zaze::Colour(0xFF, 0xFF, 0xFF, 0),    zaze::Colour(0xFF, 0, 0, 0xFF), zaze::Colour(0xFF, 0xFF, 0, 0xFF),
        zaze::Colour(0xFF, 0, 0xFF, 0xFF),    zaze::Colour(0xFF, 0xFF, 0xFF, 0xFF), zaze::Colour(0, 0, 0, 0)};
    for (unsigned i = 0; i < 256; ++i) m_palette[i] = i < 9 ? kColours[i] : zaze::Colour();
    if (m_monitor != nullptr) m_monitor->attachOutputResolutionMonitorListener(*this);
}

TeletextClient::~TeletextClient() {
    if (m_monitor != nullptr) m_monitor->detachOutputResolutionMonitorListener(*this);
    disable();
    SolvaneResourceLock hold(m_access);
    m_arbitrator.deregisterResourceClient(*this);
}

bool TeletextClient::isTeletextKey(int key) {
    return (key >= 512 && key <= 525) || key == 527 || (key >= 529 && key <= 535) || key == 538 || key == 539 || key == 541 ||
           key == 556 || key == 559 || (key >= 582 && key <= 587);
}

bool TeletextClient::handleKeypress(ZAZ_keypressId& key) {
    if (!m_enabled || !isTeletextKey(int(key))) return false;
    return m_keys.postKey(key);
}

void TeletextClient::fullScreenOutputResolutionChanged() {
    SolvaneResourceLock hold(m_access);
    updateOsdScalingWindows();
}

void TeletextClient::enable() {
    SolvaneResourceLock hold(m_access);
    if (m_enabled) return;
    m_keypressManager.registerKeypressClient(*this);
    // A null proxy or facade doesn't stop enabling: the client still counts as enabled, and
    // teletextShow gets a null facade.
    m_proxy.reset(OSDProxy::makeProxy(*this, m_osd));
    if (m_proxy != nullptr) {
        m_facade.reset(EightBitOsdInterface::create(*m_proxy));
        if (m_facade != nullptr) m_facade->setPalette(m_palette);
    }
    updateOsdScalingWindows();
    m_arbitrator.processRequests(*this);
    m_teletext.teletextShow(m_facade.get());
    if (m_proxy != nullptr) m_proxy->setDeviceVisible();
    // Set last: keys that arrive while the plane is being built are left to other clients.
    m_enabled = true;
}

void TeletextClient::disable() {
    SolvaneResourceLock hold(m_access);
    if (!m_enabled) return;
    m_keypressManager.deregisterKeypressClient(*this);
    // The facade still exists when teletext is told to hide, and it goes before the proxy it was
    // created on.
    m_teletext.teletextHide();
    m_facade.reset();
    m_proxy.reset();
    m_arbitrator.processRequests(*this);
    m_enabled = false;
}

void TeletextClient::showSubtitlePage(EightBitOsdInterface* facade, unsigned pid, unsigned char magazine, unsigned char page) {
    if (facade != nullptr) {
        facade->setPalette(m_palette);
        // Index 187 lies past the eight opaque colours, so the cleared area is transparent.
        facade->clear(zaze::ColourData(TRANSPARENT_INDEX));
    }
    m_teletext.showSubtitlePage(pid, magazine, page, facade);
}

void TeletextClient::cancelSubtitlePage() { m_teletext.cancelSubtitlePage(); }
bool TeletextClient::setTransportStreamSource(ZAZ_DeviceSource source) { return m_teletext.setTransportStreamSource(source); }
void TeletextClient::flush(bool all) { m_teletext.flush(all); }

void TeletextClient::updateOsdScalingWindows() {
    // While disabled there is no proxy, so a resolution change is skipped here; the next enable
    // calls this and reads the resolution afresh.
    if (m_monitor == nullptr || m_proxy == nullptr) return;
    unsigned width = 0, height = 0;
    m_monitor->getFullScreenOutputResolution(&width, &height);
    VideoWindowPair merged;
    // Joins page to plane (720 by 576 to the OSD size) and plane to output into one scaling, as
    // the proxy takes a single window pair.
    merged.mergeScalings(m_pageWindows, VideoWindowPair(m_osd.width(), m_osd.height(), width, height));
    m_proxy->setOSDPosition(DisplayWindowPair(merged.inputWindow(), merged.outputWindow()));
}
