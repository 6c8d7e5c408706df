// IVRAServiceNumberer: gives the services of the application's list their receiver service
// numbers (RSN) after a scan. RSN -1 marks a service not numbered yet, which the numbering by
// logical channel number (LCN) considers; -2 one left for the free range (no usable LCN, a lost
// LCN conflict, or displaced by an HD simulcast service), which the range numbering considers.
//
// By LCN, services are tried in list order: one takes its LCN unless a service numbered before
// this pass holds it (and override is off) or a claimant of this pass beats it. Of two claimants
// of one country the better one by the comparer wins; of two countries the one of the receiver's
// country wins; when neither is the receiver's, the comparer decides again. A loser gets -2.
//
// The HD simulcast pass (only where the platform decodes H.264 video) moves each service the
// NITs' HD simulcast lists name onto its HD number; the service holding that number moves to
// the simulcast service's own number when it has no LCN of its own or the HD number is its own
// LCN, else to -2, and is marked HD-simulcast replaced.
#ifndef IVRA_IVRASERVICENUMBERER_H
#define IVRA_IVRASERVICENUMBERER_H

class AnyServiceComparer;
class AnyServiceFilter;
class AnyServiceList;
class AnyServiceNumberingControl;

class IVRAServiceNumberer {
public:
    enum : int { NOT_NUMBERED = -1, NUMBER_LATER = -2 };

    IVRAServiceNumberer(AnyServiceList& list, const AnyServiceNumberingControl& control) : m_list(list), m_control(control) {}

    void numberByLcn(int first, int last, bool overrideExisting, const AnyServiceComparer& comparer);
    void updateServicesForHD(int first, int last);
    // Numbers the services marked -2 (those the filter accepts; all without one), in the
    // comparer's order (list order without one), with the lowest numbers from first on that no
    // service of the list holds. False for a range starting below 0 or ending before its start,
    // and when the range runs out (the rest keep -2).
    bool numberIntoRange(int first, int last, const AnyServiceComparer* comparer, const AnyServiceFilter* filter);

private:
    bool lcnOf(int handle, int& lcn) const;
    int countryOf(int position) const;
    bool takesNumberFrom(int claimant, int holder, const AnyServiceComparer& comparer, int receiverCountry) const;

    AnyServiceList& m_list;
    const AnyServiceNumberingControl& m_control;
};

#endif
