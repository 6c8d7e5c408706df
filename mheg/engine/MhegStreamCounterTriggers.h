// MhegStreamCounterTriggers: the counter triggers a stream holds (trigger id and position pairs,
// in the order they were set) and the monitor that carries them to the playing stream's player.
// While no monitor is attached the pairs are only kept; attaching one sets them all on it.
// Engine thread only.
#ifndef MHEG_ENGINE_MHEGSTREAMCOUNTERTRIGGERS_H
#define MHEG_ENGINE_MHEGSTREAMCOUNTERTRIGGERS_H

#include <cstdint>
#include <utility>
#include <vector>

class AnyMhegCounterTriggerMonitor {
public:
    virtual ~AnyMhegCounterTriggerMonitor() {}
    virtual bool setTrigger(int32_t id, int32_t position) = 0;
    virtual bool clearTrigger(int32_t id) = 0;
    virtual bool clearAllTriggers() = 0;
};

class MhegStreamCounterTriggers {
public:
    typedef std::vector<std::pair<int32_t, int32_t>> VectorOfTrigger;

    // Replaces the position of the pair with that id or appends a pair; the monitor's answer when
    // one is attached, else true.
    bool setTrigger(int32_t id, int32_t position);
    // Nothing when the id is unknown; the monitor's answer when attached, else true.
    bool clearTrigger(int32_t id);
    bool clearAllTriggers();
    // Attaches the monitor, clears its triggers and sets every stored pair on it in order.
    void activate(AnyMhegCounterTriggerMonitor* monitor);
    void deactivate() { m_monitor = nullptr; }
    bool isActive() const { return m_monitor != nullptr; }
    const VectorOfTrigger& triggers() const { return m_triggers; }

private:
    AnyMhegCounterTriggerMonitor* m_monitor = nullptr;
    VectorOfTrigger m_triggers;
};

#endif
