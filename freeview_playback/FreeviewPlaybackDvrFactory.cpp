/*
 * Builds the profile's DVR controller for the base factory and gives typed access to it. The
 * constructor publishes the factory as the current instance, which other code reaches through
 * getInstance. The getters work on the controller held by the base and answer null while there is
 * none.
 */
#include "freeview_playback/FreeviewPlaybackDvrFactory.h"

#include "freeview_playback/FreeviewPlaybackDvrController.h"

#include <atomic>

namespace {
std::atomic<FreeviewPlaybackDvrFactory*> s_instance{nullptr};
}

FreeviewPlaybackDvrFactory::FreeviewPlaybackDvrFactory(EITHub* eitHub) : m_eitHub(eitHub) { s_instance.store(this); }

FreeviewPlaybackDvrFactory::~FreeviewPlaybackDvrFactory() {
    // The controller goes before the instance is forgotten.
    clear();
    FreeviewPlaybackDvrFactory* self = this;
    // Clears the pointer just when it still names this factory, so a newer one that has replaced
    // it stays published.
    s_instance.compare_exchange_strong(self, nullptr);
}

FreeviewPlaybackDvrFactory* FreeviewPlaybackDvrFactory::getInstance() { return s_instance.load(); }

DvrController* FreeviewPlaybackDvrFactory::createDvrController(AudioIF& audio, SystemTimeClockIF& mainClock, SystemTimeClockIF* secondClock,
                                                               const ServiceList& serviceList, MessageQueue& queue, AnySolvaneClient& videoClient,
                                                               DvrRecordingsManager& manager) const {
    return new FreeviewPlaybackDvrController(audio, mainClock, secondClock, serviceList, queue, videoClient, manager);
}

FreeviewPlaybackDvrController* FreeviewPlaybackDvrFactory::getDvrController() const {
    // The unchecked cast relies on createDvrController making this factory's controllers; a null
    // controller stays null.
    return static_cast<FreeviewPlaybackDvrController*>(controller());
}

AnyBookingSystemController* FreeviewPlaybackDvrFactory::getDvrControllerIF() const { return getDvrController(); }

DvrRecordingsManager* FreeviewPlaybackDvrFactory::getDvrRecordingsManagerIF() const {
    return controller() != nullptr ? &controller()->recordingsManager() : nullptr;
}
