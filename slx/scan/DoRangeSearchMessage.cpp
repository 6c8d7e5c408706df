/*
 * Stores the parameters of a scan request at construction and hands them back unchanged, reporting
 * a fixed name to the notify hook on each call. There are no setters, so a message keeps its
 * values from posting to handling.
 */
#include "slx/scan/DoRangeSearchMessage.h"

#include "utilities/AppNotify.h"

// The flags are stored as given; no combination is checked or rejected here.
DoRangeSearchMessage::DoRangeSearchMessage(const ArrayOfInt& symbolRates, bool fullScan, bool networkScan, bool multipleNetworks,
                                           bool usePredefinedFrequencyList)
    : m_symbolRates(symbolRates),
      m_fullScan(fullScan),
      m_networkScan(networkScan),
      m_multipleNetworks(multipleNetworks),
      m_usePredefinedFrequencyList(usePredefinedFrequencyList) {
    quolt::app_notify.callNotifyFunction("DoRangeSearchMessage");
}

int DoRangeSearchMessage::type() const {
    quolt::app_notify.callNotifyFunction("type");
    return TYPE;
}

// Returns a reference into the message, so the caller must not use it after the message is
// destroyed.
const ArrayOfInt& DoRangeSearchMessage::getSymbolRates() const {
    quolt::app_notify.callNotifyFunction("getSymbolRates");
    return m_symbolRates;
}

bool DoRangeSearchMessage::fullScan() const {
    quolt::app_notify.callNotifyFunction("fullScan");
    return m_fullScan;
}

bool DoRangeSearchMessage::networkScan() const {
    quolt::app_notify.callNotifyFunction("networkScan");
    return m_networkScan;
}

bool DoRangeSearchMessage::multipleNetworks() const {
    quolt::app_notify.callNotifyFunction("multipleNetworks");
    return m_multipleNetworks;
}

bool DoRangeSearchMessage::usePredefinedFrequencyList() const {
    quolt::app_notify.callNotifyFunction("usePredefinedFrequencyList");
    return m_usePredefinedFrequencyList;
}
