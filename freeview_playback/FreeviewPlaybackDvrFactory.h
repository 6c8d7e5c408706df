// FreeviewPlaybackDvrFactory: the DVR factory of the recording profile: the plain factory's
// objects with FreeviewPlaybackDvrController in place of the plain controller. One instance at a
// time (getInstance); it keeps the EIT hub for the profile's present/following client.
#ifndef FREEVIEW_PLAYBACK_FREEVIEWPLAYBACKDVRFACTORY_H
#define FREEVIEW_PLAYBACK_FREEVIEWPLAYBACKDVRFACTORY_H

#include "dvr/DvrFactory.h"

class AnyBookingSystemController;
class EITHub;
class FreeviewPlaybackDvrController;

class FreeviewPlaybackDvrFactory : public DvrFactory {
public:
    explicit FreeviewPlaybackDvrFactory(EITHub* eitHub);
    ~FreeviewPlaybackDvrFactory() override;

    static FreeviewPlaybackDvrFactory* getInstance();

    DvrController* createDvrController(AudioIF& audio, SystemTimeClockIF& mainClock, SystemTimeClockIF* secondClock,
                                       const ServiceList& serviceList, MessageQueue& queue, AnySolvaneClient& videoClient,
                                       DvrRecordingsManager& manager) const override;

    FreeviewPlaybackDvrController* getDvrController() const;
    AnyBookingSystemController* getDvrControllerIF() const;
    DvrRecordingsManager* getDvrRecordingsManagerIF() const;
    EITHub* getEITHub() const { return m_eitHub; }

private:
    EITHub* m_eitHub;
};

#endif
