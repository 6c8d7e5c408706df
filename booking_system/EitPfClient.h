// EitPfClient: turns present/following EIT sections into running-status updates for the booking
// system: the first event of every present or following section becomes a BookingEitUpdate
// (stamped with the time keeper's UTC) handed to the recording profile's DVR controller, whose
// thread passes it on. Runs on the EIT hub's thread and only builds and hands over.
#ifndef BOOKING_SYSTEM_EITPFCLIENT_H
#define BOOKING_SYSTEM_EITPFCLIENT_H

#include "slx/guide/EITHub.h"

#include <atomic>

class AnyBookingSystemController;
class AnyTimeKeeper;

class EitPfClient : public EITHub::Client {
public:
    enum : unsigned { EVENT_MASK = EITHub::PF_ACTUAL | EITHub::PF_OTHER };

    // Registers with the hub when there is one (mask 3).
    EitPfClient(EITHub* hub, const AnyTimeKeeper* timeKeeper, AnyBookingSystemController* controller);
    ~EitPfClient() override;

    void update(const RawEITSection& section, const EITEventTimeRange& changed) override;
    // Without a controller updates are dropped.
    void setController(AnyBookingSystemController* controller) { m_controller.store(controller); }

private:
    EITHub* m_hub;
    const AnyTimeKeeper* m_timeKeeper;
    std::atomic<AnyBookingSystemController*> m_controller;
};

#endif
