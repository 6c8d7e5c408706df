#include "booking_system/EitPfClient.h"

#include "booking_system/AnyBookingSystemController.h"
#include "booking_system/BookingEitUpdate.h"
#include "slx/acquisition/AnyTimeKeeper.h"
#include "slx/guide/RawEITSection.h"

EitPfClient::EitPfClient(EITHub* hub, const AnyTimeKeeper* timeKeeper, AnyBookingSystemController* controller)
    : m_hub(hub), m_timeKeeper(timeKeeper), m_controller(controller) {
    if (m_hub != nullptr) m_hub->registerForEventUpdates(*this, EVENT_MASK);
}

EitPfClient::~EitPfClient() {
    if (m_hub != nullptr) m_hub->deregisterFromEventUpdates(*this);
}

void EitPfClient::update(const RawEITSection& section, const EITEventTimeRange&) {
    unsigned tableId = section.tid();
    if (tableId != RawEITSection::PF_ACTUAL && tableId != RawEITSection::PF_OTHER) return;
    EITSectionConstIterator first = section.begin();
    if (first == section.end() || !first.isValid()) return;
    AnyBookingSystemController* controller = m_controller.load();
    if (controller == nullptr) return;
    BookingEitUpdate* update = new BookingEitUpdate();
    update->originalNetworkId = static_cast<int>(section.originalNetworkId());
    update->transportStreamId = static_cast<int>(section.transportStreamId());
    update->serviceId = static_cast<int>(section.serviceId());
    update->eventId = first.id();
    update->presentFollowing = true;
    update->running = first.runningStatus() == 4;
    EITEventDescriptorList descriptors = first.descriptors();
    quolt::String name = descriptors.name(0), text = descriptors.text(0);
    update->name = UString(name.charArray(), name.length());
    update->text = UString(text.charArray(), text.length());
    update->genre = static_cast<unsigned short>(descriptors.genre());
    update->time = m_timeKeeper != nullptr ? m_timeKeeper->getUTC(false) : DateTime();
    update->recordingId = 0;
    controller->onEitUpdate(update);
}
