// hal::StyleStack: the colours of nested markup while a text is read: the text colour at the
// bottom, each colour markup pushed on it and its end popping it.
#ifndef HAL_STYLESTACK_H
#define HAL_STYLESTACK_H

#include "hal/Style.h"

namespace hal {

class StyleStack {
public:
    StyleStack() : m_top(nullptr) {}
    ~StyleStack();

    // False when memory runs out (the stack unchanged).
    bool push(const Style& style);
    // Nothing when empty.
    void pop();
    // A default style (colour 0) when empty.
    Style top() const;
    bool isEmpty() const { return m_top == nullptr; }
    // The number of styles on the stack.
    int depth() const;

private:
    StyleStack(const StyleStack&) = delete;
    StyleStack& operator=(const StyleStack&) = delete;

    struct Entry {
        Style style;
        Entry* below;
    };
    Entry* m_top;
};

}  // namespace hal

#endif
