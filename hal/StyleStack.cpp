#include "hal/StyleStack.h"

#include <new>

namespace hal {

StyleStack::~StyleStack() {
    while (!isEmpty()) pop();
}

bool StyleStack::push(const Style& style) {
    Entry* entry = new (std::nothrow) Entry{style, m_top};
    if (entry == nullptr) return false;
    m_top = entry;
    return true;
}

void StyleStack::pop() {
    if (m_top == nullptr) return;
    Entry* below = m_top->below;
    delete m_top;
    m_top = below;
}

Style StyleStack::top() const { return m_top != nullptr ? m_top->style : Style(); }

int StyleStack::depth() const {
    int n = 0;
    for (const Entry* e = m_top; e != nullptr; e = e->below) ++n;
    return n;
}

}  // namespace hal
