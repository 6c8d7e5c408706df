// DoRangeSearchMessage (message 3): a scan request the control task posts to itself. It carries
// the symbol rates to try (may be empty) and the mode of the scan: blind seek between two
// addresses, following the network's NIT, accepting further networks once the first network's
// list is done, and a fixed list of addresses that a NIT never replaces.
//
// The constructor and each accessor report their names to the process-wide notify hook.
#ifndef SLX_SCAN_DORANGESEARCHMESSAGE_H
#define SLX_SCAN_DORANGESEARCHMESSAGE_H

#include "utilities/AnyMessage.h"
#include "utilities/BasicArrays.h"

class DoRangeSearchMessage : public AnyMessage {
public:
    enum : int { TYPE = 3 };

    DoRangeSearchMessage(const ArrayOfInt& symbolRates, bool fullScan, bool networkScan, bool multipleNetworks,
                         bool usePredefinedFrequencyList);

    int type() const override;
    const ArrayOfInt& getSymbolRates() const;
    bool fullScan() const;
    bool networkScan() const;
    bool multipleNetworks() const;
    bool usePredefinedFrequencyList() const;

private:
    ArrayOfInt m_symbolRates;
    bool m_fullScan;
    bool m_networkScan;
    bool m_multipleNetworks;
    bool m_usePredefinedFrequencyList;
};

#endif
