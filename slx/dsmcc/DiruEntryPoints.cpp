#include "slx/dsmcc/DiruEntryPoints.h"

#include "slx/dsmcc/AnyDsmccMhegHost.h"
#include "slx/dsmcc/AnyOadFactory.h"
#include "slx/dsmcc/IdleOadFactory.h"
#include "slx/dsmcc/QuoltDsmcc.h"
#include "utilities/CountedPointerHelper.h"

#include <memory>
#include <new>

namespace {
std::unique_ptr<QuoltDsmcc> s_engine;
std::unique_ptr<DiruEntryPoints> s_entryPoints;
AnyDsmccMhegHost* s_mheg = nullptr;
}  // namespace

DsmccCarouselSelectionOptions DiruEntryPoints::optionsOf(const DIRU_ServiceSelectionParameters& parameters) {
    int selection = DsmccCarouselSelectionOptions::kAny;
    if (parameters.carouselSelectionMode == 1) selection = DsmccCarouselSelectionOptions::kKeepCurrent;
    if (parameters.carouselSelectionMode == 2) selection = DsmccCarouselSelectionOptions::kUkMheg;
    if (parameters.carouselSelectionMode == 3) selection = DsmccCarouselSelectionOptions::kCarouselId;
    return DsmccCarouselSelectionOptions(selection, int(parameters.carouselSelectionId),
                                         parameters.tuneNonDestructively != 0, false, 0);
}

void DiruEntryPoints::serviceChanging(int tuner, int serviceIndex, const DIRU_ServiceSelectionParameters* parameters) {
    if (parameters) {
        DsmccCarouselSelectionOptions options = optionsOf(*parameters);
        m_engine.serviceChanging(tuner, serviceIndex, &options, false);
    } else {
        m_engine.serviceChanging(tuner, serviceIndex, nullptr, false);
    }
}

int DiruEntryPoints::suspendFiltering(int tuner) { return m_engine.suspendFiltering(tuner); }

int DiruEntryPoints::resumeFiltering(int tuner) {
    if (m_suspendedByUI.load()) return 1;
    return m_engine.resumeFiltering(tuner);
}

int DiruEntryPoints::suspendFilteringByUI(int tuner) {
    suspendFiltering(tuner);
    m_suspendedByUI = true;
    return 1;
}

int DiruEntryPoints::resumeFilteringByUI(int tuner) {
    m_suspendedByUI = false;
    return resumeFiltering(tuner);
}

int DIRU_Initialise(AnyDiruHost& host, AnyDsmccMhegHost& mheg) {
    if (s_engine) return 0;
    CountedPointerHelper::initialise();
    std::unique_ptr<AnyOadFactory> factory = createOadFactory(host);
    if (!factory) return 0;
    std::unique_ptr<QuoltDsmcc> engine(new (std::nothrow) QuoltDsmcc(host, mheg, true, std::move(factory)));
    if (!engine || !engine->initialise()) return 0;
    std::unique_ptr<DiruEntryPoints> entryPoints(new (std::nothrow) DiruEntryPoints(*engine));
    if (!entryPoints) return 0;
    if (engine->mhegEnabled()) {
        if (!mheg.start()) {
            engine->terminate();
            return 0;
        }
        s_mheg = &mheg;
        engine->searchForMhegBootApp(nullptr);
    }
    s_engine = std::move(engine);
    s_entryPoints = std::move(entryPoints);
    setDsmccHostEntryPoints(s_entryPoints.get());
    return 1;
}

int DIRU_Destroy() {
    setDsmccHostEntryPoints(nullptr);
    if (s_mheg) s_mheg->stop();
    s_mheg = nullptr;
    if (s_engine) s_engine->terminate();
    s_entryPoints.reset();
    s_engine.reset();
    return 0;
}

DiruEntryPoints* DIRU_EntryPoints() { return s_entryPoints.get(); }
