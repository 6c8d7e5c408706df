// DiruEntryPoints: the DSM-CC engine's host entry points. DIRU_Initialise brings the engine and
// its "DSMCC" thread up once and installs these entry points for service selection and the scan
// jobs (service changes, suspend and resume of filtering); DIRU_Destroy takes them down. While
// the UI has suspended filtering, a resume from elsewhere does nothing.
#ifndef SLX_DSMCC_DIRUENTRYPOINTS_H
#define SLX_DSMCC_DIRUENTRYPOINTS_H

#include "slx/dsmcc/DsmccCarouselSelectionOptions.h"
#include "slx/selection/AnyDsmccHostEntryPoints.h"

#include <atomic>

class AnyDiruHost;
class AnyDsmccMhegHost;
class QuoltDsmcc;

class DiruEntryPoints : public AnyDsmccHostEntryPoints {
public:
    explicit DiruEntryPoints(QuoltDsmcc& engine) : m_engine(engine) {}

    void serviceChanging(int tuner, int serviceIndex, const DIRU_ServiceSelectionParameters* parameters) override;
    int suspendFiltering(int tuner) override;
    int resumeFiltering(int tuner) override;
    int suspendFilteringByUI(int tuner);
    int resumeFilteringByUI(int tuner);

    // The carousel selection of the host's selection words.
    static DsmccCarouselSelectionOptions optionsOf(const DIRU_ServiceSelectionParameters& parameters);

private:
    QuoltDsmcc& m_engine;
    std::atomic<bool> m_suspendedByUI{false};
};

// Creates the engine with the host and the MHEG engine's entry points, starts its thread and the
// search for the MHEG boot application, and installs the entry points; 1, or 0 when any fails.
int DIRU_Initialise(AnyDiruHost& host, AnyDsmccMhegHost& mheg);
// Removes the entry points and deletes the engine; 0.
int DIRU_Destroy();
// The running engine's entry points; null before DIRU_Initialise and after DIRU_Destroy.
DiruEntryPoints* DIRU_EntryPoints();

#endif
