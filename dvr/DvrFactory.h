// DvrFactory: builds and owns the DVR middleware of the receiver: the recordings index
// administrator, the recordings manager, the DVR controller, the stream provider with its PSI
// builder and the DVR interface of the control API. A failed step deletes what was built and
// leaves no interface.
#ifndef DVR_DVRFACTORY_H
#define DVR_DVRFACTORY_H

#include "dvr/AnyDvrControlTask.h"
#include "dvr/AnyDvrIF.h"
#include "dvr/AnyStreamSelectionContext.h"
#include "dvr/DvrController.h"
#include "dvr/DvrInactiveServiceStreamProvider.h"
#include "dvr/DvrInfFileAdmin.h"
#include "dvr/DvrPsiStreamSetBuilder.h"
#include "dvr/IVRADvrInterface.h"

#include <memory>

class AnyPmtProvider;

class DvrFactory {
public:
    DvrFactory() {}
    virtual ~DvrFactory() { clear(); }

    virtual bool initialise(AudioIF& audio, SystemTimeClockIF& mainClock, SystemTimeClockIF* secondClock, AnyPmtProvider& pmtProvider,
                            const AnyStreamSelectionContext& selectionContext, const ServiceList& serviceList, MessageQueue& controlTaskQueue,
                            AnySolvaneClient& videoClient, AnyDvrControlTask& controlTask, IVRADvrInterface** dvrInterface, AnyDvrIF& dvrIF,
                            bool secondDecoderSetAvailable);
    void clear();

    DvrController* controller() const { return m_controller.get(); }
    IVRADvrInterface* dvrInterface() const { return m_interface.get(); }

protected:
    virtual AnyDvrInfFileAdmin* createDvrInfFileAdmin() const { return new DvrInfFileAdmin(); }
    virtual DvrRecordingsManager* createDvrRecordingsManager(AnyDvrIF& dvrIF, AnyDvrInfFileAdmin& admin) const {
        return new DvrRecordingsManager(dvrIF, admin);
    }
    virtual DvrController* createDvrController(AudioIF& audio, SystemTimeClockIF& mainClock, SystemTimeClockIF* secondClock,
                                               const ServiceList& serviceList, MessageQueue& queue, AnySolvaneClient& videoClient,
                                               DvrRecordingsManager& manager) const {
        return new DvrController(audio, mainClock, secondClock, serviceList, queue, videoClient, manager);
    }

private:
    std::unique_ptr<IVRADvrInterface> m_interface;
    std::unique_ptr<DvrInactiveServiceStreamProvider> m_streamProvider;
    std::unique_ptr<DvrPsiStreamSetBuilder> m_psiBuilder;
    std::unique_ptr<DvrController> m_controller;
    std::unique_ptr<DvrRecordingsManager> m_manager;
    std::unique_ptr<AnyDvrInfFileAdmin> m_infAdmin;
};

#endif
