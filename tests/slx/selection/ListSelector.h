// ListSelector: the logical and actual service records of one tuner over a service list, as the
// selection front keeps them, for the supervisor's tests and benchmark.
#ifndef TESTS_SLX_SELECTION_LISTSELECTOR_H
#define TESTS_SLX_SELECTION_LISTSELECTOR_H

#include "slx/selection/AnyServiceSelector.h"
#include "slx/servicelist/ServiceList.h"

#include <mutex>

// Holds a single pair of records whatever tuner number is passed; that argument is ignored
// throughout. One mutex guards both records, and they are handed out as copies, so callers keep no
// reference into state another thread may change.
class ListSelector : public AnyServiceSelector {
public:
    explicit ListSelector(ServiceList& list) : m_list(list) {}
    int catuneType(int) const override { return 0; }
    Service actualService(int) const override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_actual;
    }
    Service logicalService(int) const override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_logical;
    }
    void setActualService(int, const Service& s) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_actual = s;
    }
    // The list is searched before the mutex is taken, so no call into it is made with the lock
    // held. An unknown handle resets the logical record to an empty Service and returns false.
    bool setLogicalService(int, int handle) override {
        Service s;
        bool found = m_list.lookupService(handle, s);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_logical = found ? s : Service();
        return found;
    }
    ServiceType actualServiceType(int) const override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_actual.type();
    }
    bool programNumberMatch(int, unsigned p) const override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A record counts only with a handle above 0, so the id of an empty one can't match by
        // chance.
        return (m_actual.handle() > 0 && m_actual.id() == p) || (m_logical.handle() > 0 && m_logical.id() == p);
    }
    bool replacedService(int, unsigned p) const override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_actual.handle() != m_logical.handle() && m_logical.id() == p;
    }
    void determineTSAddrForBroadcastTune(int) override {}
    bool serviceSelectionRequired(int) const override { return true; }
    // This and pmt() must agree: no table is available, hence the null pointer.
    bool pmtAvailable(int) const override { return false; }
    const PMT* pmt(int) const override { return nullptr; }
    void tunedWithoutServiceSelection(int) override {}

private:
    // Not owned: the list must outlive the selector.
    ServiceList& m_list;
    mutable std::mutex m_mutex;
    Service m_logical, m_actual;
};

#endif
