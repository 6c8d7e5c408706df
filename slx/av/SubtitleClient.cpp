#include "slx/av/SubtitleClient.h"

#include "slx/av/DisplayWindowPair.h"
#include "slx/av/EightBitOsdInterface.h"
#include "slx/av/OSDDevice.h"
#include "slx/av/OSDProxyWithHandler.h"
#include "slx/av/OSDResourceManager.h"
#include "slx/av/ResourceAccess.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/SubtitleIF.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("slx/subtitle_client", false);

// Holds the MHEG side of the resource lock for a scope.
class MhegResourceLock {
public:
    explicit MhegResourceLock(ResourceAccess& access) : m_access(access) { m_access.lockForMHEG(); }
    ~MhegResourceLock() { m_access.unlockForMHEG(); }

private:
    ResourceAccess& m_access;
};
}  // namespace

SubtitleClient::SubtitleClient(ResourceArbitrator& arbitrator, ResourceAccess& access, OSDResourceManager& subtitleOsd,
                               OSDResourceManager* teletextOsd, SubtitleIF& subtitles, AnyOutputResolutionMonitor* monitor)
    : m_arbitrator(arbitrator),
      m_access(access),
      m_subtitleOsd(subtitleOsd),
      m_teletextOsd(teletextOsd),
      m_subtitles(subtitles),
      m_monitor(monitor),
      m_handler(nullptr),
      m_hiddenByUser(true),
      m_hiddenByMHEG(false),
      m_teletextMode(false),
      m_hideMask(0) {
    if (m_monitor != nullptr) m_monitor->attachOutputResolutionMonitorListener(*this);
}

SubtitleClient::~SubtitleClient() {
    if (m_monitor != nullptr) m_monitor->detachOutputResolutionMonitorListener(*this);
    SolvaneResourceLock hold(m_access);
    resetOSDProxy();
    m_arbitrator.processRequests(*this);
    m_arbitrator.deregisterResourceClient(*this);
}

void SubtitleClient::suspend() { m_subtitles.lifecycleSuspendAction(); }
void SubtitleClient::resume() { m_subtitles.lifecycleResumeAction(); }

void SubtitleClient::fullScreenOutputResolutionChanged() {
    SolvaneResourceLock hold(m_access);
    updateOsdScalingWindows();
}

// Under the resource lock, as the proxy it may make or show on belongs to that lock.
bool SubtitleClient::enable(bool broadcast, SolvaneIcsDecryptionData* data) {
    SolvaneResourceLock hold(m_access);
    if (!m_subtitles.subtitlesAvailable()) return false;
    bool started = m_subtitles.subtitleStart(broadcast, data);
    if (m_proxy != nullptr) {
        m_subtitles.subtitleShow();
    } else if (!hiddenForAnyReason()) {
        // The viewer still wants subtitles: a service change released the plane, take it again
        // (the show restarts the stream with the arguments just given).
        processState();
    }
    return started;
}

bool SubtitleClient::disable() {
    SolvaneResourceLock hold(m_access);
    m_subtitles.subtitleHide();
    m_subtitles.subtitleStop();
    m_arbitrator.processRequests(*this);
    return true;
}

// Once the show has released the lock; the proxy is read under it again.
void SubtitleClient::informHandlerShown() {
    SolvaneResourceLock hold(m_access);
    if (m_proxy != nullptr) m_proxy->informHandler(true);
}

bool SubtitleClient::show() {
    {
        SolvaneResourceLock hold(m_access);
        m_hiddenByUser = false;
        processState();
    }
    informHandlerShown();
    return true;
}

bool SubtitleClient::hide() {
    SolvaneResourceLock hold(m_access);
    m_hiddenByUser = true;
    processState();
    return true;
}

void SubtitleClient::show(eHide bits) {
    {
        SolvaneResourceLock hold(m_access);
        m_hideMask &= ~unsigned(bits);
        processState();
    }
    informHandlerShown();
}

void SubtitleClient::hide(eHide bits) {
    SolvaneResourceLock hold(m_access);
    m_hideMask |= unsigned(bits);
    processState();
}

void SubtitleClient::mhegShow() {
    MhegResourceLock hold(m_access);
    m_hiddenByMHEG = false;
    processState();
}

void SubtitleClient::mhegHide() {
    MhegResourceLock hold(m_access);
    m_hiddenByMHEG = true;
    processState();
}

bool SubtitleClient::isEnabled() const { return m_subtitles.showing(); }
bool SubtitleClient::isEnabledByUser() { return !m_hiddenByUser; }

void SubtitleClient::processState() {
    if (hiddenForAnyReason()) {
        if (m_proxy == nullptr) return;
        m_subtitles.flush((m_hideMask & TRICK_PLAY) != 0);
        m_subtitles.subtitleHide();
        resetOSDProxy();
        m_arbitrator.processRequests(*this);
    } else if (m_proxy == nullptr && m_subtitles.subtitlesAvailable()) {
        createOSDProxy(m_subtitles.isTeletextSubtitle());
        m_subtitles.subtitleShow();
        m_subtitles.flush(false);
    }
}

bool SubtitleClient::registerSubtitleOSDHandler(IVRAOSDHandler* handler) {
    SolvaneResourceLock hold(m_access);
    m_handler = handler;
    return m_proxy != nullptr && m_proxy->registerHandler(handler);
}

bool SubtitleClient::deRegisterSubtitleOSDHandler() {
    SolvaneResourceLock hold(m_access);
    bool result = m_proxy == nullptr || m_proxy->deregisterHandler();
    m_handler = nullptr;
    return result;
}

EightBitOsdInterface* SubtitleClient::getOSDFacade() {
    if (m_facade == nullptr && m_proxy != nullptr) {
        m_facade.reset(EightBitOsdInterface::create(*m_proxy));
        if (m_facade != nullptr) m_facade->setPalette(OSDDevice::getTransparentPalette());
    }
    return m_facade.get();
}

void SubtitleClient::resetOSDProxy() {
    m_facade.reset();
    m_proxy.reset();
}

void SubtitleClient::createOSDProxy(bool teletext) {
    if (teletext != m_teletextMode) {
        resetOSDProxy();
        m_teletextMode = teletext;
    }
    if (m_proxy == nullptr) {
        OSDResourceManager* manager = teletext ? m_teletextOsd : &m_subtitleOsd;
        if (manager == nullptr) {
            trace_output(&s_tracer, 3, 1, 0, trace_string("no teletext plane for teletext subtitles\n"));
            return;
        }
        m_proxy.reset(OSDProxyWithHandler::makeProxyWithHandler(*this, *manager));
        if (m_proxy == nullptr) return;
        if (m_proxy->colourModel() == zaze::ColourModel::CLUT8) m_proxy->setPalette(OSDDevice::getTransparentPalette());
        updateOsdScalingWindows();
    }
    m_arbitrator.processRequests(*this);
    if (m_handler != nullptr) m_proxy->registerHandler(m_handler);
}

void SubtitleClient::updateOsdScalingWindows() {
    if (m_monitor == nullptr || m_proxy == nullptr) return;
    unsigned width = 0, height = 0;
    m_monitor->getFullScreenOutputResolution(&width, &height);
    if (width == 0 || height == 0) return;
    unsigned inWidth = m_teletextMode ? 720 : m_subtitleOsd.width();
    unsigned inHeight = m_teletextMode ? 576 : m_subtitleOsd.height();
    m_proxy->setOSDPosition(DisplayWindowPair(inWidth, inHeight, width, height));
}
