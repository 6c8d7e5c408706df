#include "hbb/HbbDvbServiceProvider.h"

#include "hbb_solvane_src/HbbBroadbandConnectionChecker.h"
#include "hbb_solvane_src/HbbDvbSolvaneBroadcastClient.h"
#include "hbb_solvane_src/HbbSolvaneAVOutputControl.h"
#include "hbb_src/HbbDvbGlobals.h"
#include "hbb_src/HbbQuoltDsmccEngine.h"
#include "ivra/StartupLog.h"

HbbDvbServiceProvider::HbbDvbServiceProvider() {}

HbbDvbServiceProvider::~HbbDvbServiceProvider() {
    // The globals point into this provider: they go with it.
    if (m_installed) {
        hbb::DeinitialiseAll();
        HbbBroadbandConnectionChecker::destroy();
    }
}

AnyHbbBroadcastClient* HbbDvbServiceProvider::broadcastClient() { return m_broadcastClient.get(); }

AnyHbbDsmccEngine* HbbDvbServiceProvider::getDsmccInterface() { return m_dsmcc.get(); }

bool HbbDvbServiceProvider::initialise(IVRAControlInterface& control, IVRAServiceList& services, AnyHbbTvUIIF& ui) {
    if (m_broadcastClient) return false;
    m_broadcastClient.reset(new HbbDvbSolvaneBroadcastClient(control, services, ui));
    if (!m_broadcastClient->initialise()) return false;
    m_avOutput.reset(new HbbSolvaneAVOutputControl(control));
    if (!m_avOutput->initialise()) return false;
    m_dsmcc.reset(new HbbQuoltDsmccEngine);
    StartupLog::absent("hbb/serviceprovider", "HbbTV broadband media players", "HbbTV broadcast integration I");
    HbbDvbSolvaneBroadcastClient* client = m_broadcastClient.get();
    // Once the first global is ours, the provider's destruction clears them all.
    m_installed = hbb::InitialiseAVControl(m_avOutput.get());
    HbbBroadbandConnectionChecker* checker = m_installed ? HbbBroadbandConnectionChecker::create(&control) : nullptr;
    const bool installed = m_installed && hbb::InitialiseChannelSelection(client) && hbb::InitialiseChannelInfo(client) &&
                           hbb::InitialiseStreamComponents(this) && hbb::InitialiseEitInfo(client) &&
                           hbb::InitialiseDsmccInterface(m_dsmcc.get()) &&
                           hbb::InitialiseStreamEventInterface(m_dsmcc.get()) && hbb::InitialiseConfiguration(client) &&
                           hbb::InitialiseParentalControl(client) &&
                           hbb::InitialiseBroadbandConnectionInterface(checker) &&
                           hbb::InitialiseInternetStatusRegistrar(checker) && hbb::InitialisePvr(client);
    return installed;
}
