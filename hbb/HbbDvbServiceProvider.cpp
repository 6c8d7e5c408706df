/*
 * Builds the adaptation layer step by step, each object from those made before it, and then
 * installs the finished objects in the HBB_DVB globals. The first step that fails ends initialise,
 * and the destructor undoes as much as was done, guided by m_installed and
 * m_timeProviderListening. Afterwards the player proxy can ask selectMediaPlayer which of the
 * three players suits an address.
 */
#include "hbb/HbbDvbServiceProvider.h"

#include "hbb_solvane_src/HbbBroadbandConnectionChecker.h"
#include "hbb_solvane_src/HbbControlApiAccess.h"
#include "hbb_solvane_src/HbbDvbSolvaneBroadcastClient.h"
#include "hbb_solvane_src/HbbMediaPlayerProxy.h"
#include "hbb_solvane_src/HbbSolvaneAVOutputControl.h"
#include "hbb_solvane_src/HbbSolvaneMediaPlayer.h"
#include "hbb_solvane_src/HbbSolvaneVODServicePlayer.h"
#include "hbb_solvane_src/HbbTimeProvider.h"
#include "hbb_src/HbbDvbGlobals.h"
#include "hbb_src/HbbQuoltDsmccEngine.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/publishers/InternetMonitorEventsPublisher.h"
#include "ivra/publishers/MediaPlayerPublisher.h"
#include "profile/ProfileAccessors.h"

HbbDvbServiceProvider::HbbDvbServiceProvider() {}

HbbDvbServiceProvider::~HbbDvbServiceProvider() {
    // The globals point into this provider: they go with it.
    if (m_installed) {
        // Runs in the destructor's body, while the members the globals point to still exist.
        hbb::DeinitialiseAll();
        HbbBroadbandConnectionChecker::destroy();
    }
    // The publisher holds a plain pointer to the time provider, so it must let go before the
    // member is destroyed. m_control is set whenever the flag is true.
    if (m_timeProviderListening) m_control->getInternetMonitorEventsPublisher()->deregisterListener(m_timeProvider.get());
}

AnyHbbBroadcastClient* HbbDvbServiceProvider::broadcastClient() { return m_broadcastClient.get(); }

AnyHbbDsmccEngine* HbbDvbServiceProvider::getDsmccInterface() { return m_dsmcc.get(); }

AnyHbbMediaPlayerProxy* HbbDvbServiceProvider::getHbbMediaPlayer() { return m_proxy.get(); }

bool HbbDvbServiceProvider::selectMediaPlayer(const char* url) {
    // Without a proxy, as before initialise, there is nothing to switch.
    if (url == nullptr || url[0] == '\0' || !m_proxy) return false;
    AnyAvObjectMediaPlayer* chosen = m_mediaPlayer.get();
    // Portal mode is tested first and wins over the tuner check. The flag is atomic because the
    // browser's notification thread writes it.
    if (Profile_GetPortalMode() != 0 && m_portalMode.load()) {
        chosen = m_portalPlayer.get();
    } else if (isURLPlayableWithIPTunerService(url)) {
        chosen = m_vodPlayer.get();
    }
    return m_proxy->switchMediaPlayer(chosen);
}

bool HbbDvbServiceProvider::initialise(IVRAControlInterface& control, IVRAServiceList& services, AnyHbbTvUIIF& ui) {
    // A provider that got as far as the broadcast client is not initialised again, even if a later
    // step failed; the factory drops such a provider and makes a new one.
    if (m_broadcastClient) return false;
    m_control = &control;
    m_controlAccess.reset(new HbbControlApiAccess(control));
    m_timeProvider.reset(new HbbTimeProvider(*m_controlAccess));
    InternetMonitorEventsPublisher* internet = control.getInternetMonitorEventsPublisher();
    // The assignment inside the condition records the registration for the destructor, which must
    // deregister even when a later step fails.
    if (internet == nullptr || !(m_timeProviderListening = internet->registerListener(m_timeProvider.get()))) return false;
    m_broadcastClient.reset(new HbbDvbSolvaneBroadcastClient(control, services, ui));
    if (!m_broadcastClient->initialise()) return false;
    HbbDvbSolvaneBroadcastClient* client = m_broadcastClient.get();
    m_avOutput.reset(new HbbSolvaneAVOutputControl(control));
    if (!m_avOutput->initialise()) return false;
    MediaPlayerPublisher* players = control.getMediaPlayerPublisher();
    m_mediaPlayer.reset(new HbbSolvaneMediaPlayer(*m_controlAccess, players, client));
    if (!m_mediaPlayer->initialise()) return false;
    m_vodPlayer.reset(new HbbSolvaneVODServicePlayer(control.getServiceStatusPublisher(), client));
    if (!m_vodPlayer->initialise()) return false;
    m_portalPlayer.reset(new PortalSolvaneMediaPlayer(*m_controlAccess, players, client));
    if (!m_portalPlayer->initialise()) return false;
    m_proxy.reset(new HbbMediaPlayerProxy(*this));
    // The proxy starts on the broadcast player, so it has one before the first address is chosen.
    if (!m_proxy->initialise() || !m_proxy->switchMediaPlayer(m_mediaPlayer.get())) return false;
    m_dsmcc.reset(new HbbQuoltDsmccEngine);
    // Once the first global is ours, the provider's destruction clears them all.
    m_installed = hbb::InitialiseAVControl(m_avOutput.get());
    // Made only once m_installed is true, since the destructor destroys the checker under that
    // same flag.
    HbbBroadbandConnectionChecker* checker = m_installed ? HbbBroadbandConnectionChecker::create(&control) : nullptr;
    // The chain stops at the first refusal. m_installed stays true then, so the globals already
    // set are still cleared on destruction.
    const bool installed = m_installed && hbb::InitialiseChannelSelection(client) && hbb::InitialiseChannelInfo(client) &&
                           hbb::InitialiseStreamComponents(this) && hbb::InitialiseEitInfo(client) &&
                           hbb::InitialiseMediaPlayer(m_proxy.get()) && hbb::InitialiseDsmccInterface(m_dsmcc.get()) &&
                           hbb::InitialiseStreamEventInterface(m_dsmcc.get()) && hbb::InitialiseConfiguration(client) &&
                           hbb::InitialiseParentalControl(client) &&
                           hbb::InitialiseBroadbandConnectionInterface(checker) &&
                           hbb::InitialiseInternetStatusRegistrar(checker) && hbb::InitialisePvr(client);
    // Reached whether or not the chain succeeded; the return value still reports a refusal.
    m_timeProvider->allowStatusUpdates(true);
    return installed;
}
