/*
 * Keeps a singly linked stack whose nodes each hold a counted handle; add() searches before it
 * pushes, so a target is not stacked twice.
 */
#include "ui_framework_src/UINowNextListeners.h"

void UINowNextListeners::add(const CountedPointerOfUIMessageTargetPtr& target, int service) {
    for (Listener* l = m_newest; l != nullptr; l = l->older) {
        if (l->target == target) {
            l->service = service;
            return;
        }
    }
    m_newest = new Listener{target, service, m_newest};
}

void UINowNextListeners::remove(const CountedPointerOfUIMessageTargetPtr& target) {
    // Walks the links, not the nodes, so the top and a middle node are unlinked by the same
    // assignment.
    for (Listener** link = &m_newest; *link != nullptr; link = &(*link)->older) {
        if ((*link)->target != target) continue;
        Listener* gone = *link;
        *link = gone->older;
        delete gone;
        return;
    }
}

void UINowNextListeners::clear() {
    while (m_newest != nullptr) {
        Listener* gone = m_newest;
        m_newest = gone->older;
        delete gone;
    }
}
