/*
 * Builds the DVR objects in the order in which they depend on each other, each step running only
 * if the one before produced its object, and hands out the interface once the controller has
 * initialised.
 */
#include "dvr/DvrFactory.h"

bool DvrFactory::initialise(AudioIF& audio, SystemTimeClockIF& mainClock, SystemTimeClockIF* secondClock, AnyPmtProvider& pmtProvider,
                            const AnyStreamSelectionContext& selectionContext, const ServiceList& serviceList, MessageQueue& controlTaskQueue,
                            AnySolvaneClient& videoClient, AnyDvrControlTask& controlTask, IVRADvrInterface** dvrInterface, AnyDvrIF& dvrIF,
                            bool secondDecoderSetAvailable) {
    // Cleared first, so that a caller who gets false is not left with an old pointer.
    if (dvrInterface != nullptr) *dvrInterface = nullptr;
    m_infAdmin.reset(createDvrInfFileAdmin());
    if (m_infAdmin != nullptr) m_manager.reset(createDvrRecordingsManager(dvrIF, *m_infAdmin));
    if (m_manager != nullptr) {
        m_controller.reset(createDvrController(audio, mainClock, secondClock, serviceList, controlTaskQueue, videoClient, *m_manager));
    }
    if (m_controller != nullptr) {
        m_psiBuilder.reset(new DvrPsiStreamSetBuilder());
        m_streamProvider.reset(new DvrInactiveServiceStreamProvider(serviceList, pmtProvider, selectionContext, *m_psiBuilder));
        m_interface.reset(new IVRADvrInterface(m_controller.get(), m_streamProvider.get(), controlTask, secondDecoderSetAvailable));
    }
    if (m_interface == nullptr || !m_controller->initialise()) {
        clear();
        return false;
    }
    if (dvrInterface != nullptr) *dvrInterface = m_interface.get();
    return true;
}

// The reverse of the build order, so that users go before what they use: the interface was given
// the controller and the stream provider, the controller the manager, and the manager the index
// administrator.
void DvrFactory::clear() {
    m_interface.reset();
    m_streamProvider.reset();
    m_psiBuilder.reset();
    m_controller.reset();
    m_manager.reset();
    m_infAdmin.reset();
}
