/*
 * Keeps one slot per message kind and stamps each kept message from a rising counter, so the
 * smallest stamp among the held slots marks the oldest. Posting and flushing share one mutex, so
 * no other post can slip between a flush and the message that follows it.
 */
#include "slx/av/CallbackBacklog.h"

CallbackBacklog::CallbackBacklog(AnyCallbackMonitor& monitor, unsigned kinds)
    : m_monitor(monitor), m_kinds(kinds < MAX_KINDS ? kinds : static_cast<unsigned>(MAX_KINDS)), m_order(0) {
    for (Slot& slot : m_slots) {
        slot.held = false;
        slot.order = 0;
        slot.message = ZIDAD_Message{{0, 0, 0}};
    }
}

void CallbackBacklog::post(const ZIDAD_Message& message) {
    std::lock_guard<std::mutex> lock(m_mutex);
    uintptr_t kind = message.word[0];
    if (kind >= m_kinds) {
        m_monitor.signalCallback(message);
        return;
    }
    // Waiting messages go first, so that this one cannot overtake them.
    if (anyHeld()) flushLocked();
    if (!anyHeld() && m_monitor.signalCallback(message)) return;
    Slot& slot = m_slots[kind];
    slot.held = true;
    // A replacement takes a new stamp and moves to the back: kinds 1, 2, 1 kept in turn are
    // re-posted as 2, 1.
    slot.order = ++m_order;
    slot.message = message;
}

void CallbackBacklog::flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    flushLocked();
}

bool CallbackBacklog::holdsMessages() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return anyHeld();
}

bool CallbackBacklog::anyHeld() const {
    for (const Slot& slot : m_slots) {
        if (slot.held) return true;
    }
    return false;
}

void CallbackBacklog::flushLocked() {
    for (;;) {
        Slot* oldest = nullptr;
        for (Slot& slot : m_slots) {
            if (slot.held && (oldest == nullptr || slot.order < oldest->order)) oldest = &slot;
        }
        // A refused message stays held with its stamp, so its place is not lost.
        if (oldest == nullptr || !m_monitor.signalCallback(oldest->message)) return;
        oldest->held = false;
    }
}
