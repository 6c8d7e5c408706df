// SharedString: a text that copies of a record share instead of copying, for a value that is the
// same in every record of a list (the service-list file's domain name). It reads as a
// quolt::String; assigning a new text gives this copy its own.
#ifndef SLX_SERVICELIST_SHAREDSTRING_H
#define SLX_SERVICELIST_SHAREDSTRING_H

#include "utilities/QuoltString.h"

#include <memory>

class SharedString {
public:
    SharedString() : m_text(empty()) {}
    SharedString(const quolt::String& text) : m_text(std::make_shared<const quolt::String>(text)) {}
    SharedString(const char* text) : m_text(std::make_shared<const quolt::String>(text)) {}

    operator const quolt::String&() const { return *m_text; }
    const quolt::String& text() const { return *m_text; }
    const char* charArray() const { return m_text->charArray(); }
    unsigned length() const { return m_text->length(); }
    bool isEmpty() const { return m_text->isEmpty(); }
    int compare(const char* other) const { return m_text->compare(other); }

private:
    static const std::shared_ptr<const quolt::String>& empty() {
        static const std::shared_ptr<const quolt::String> text = std::make_shared<const quolt::String>();
        return text;
    }

    std::shared_ptr<const quolt::String> m_text;
};

#endif
