// UIHbbtvTextEntryMessage: the browser asks for a text entry; the call-back and user data are the browser integration's and are never called or freed here.
#ifndef UI_FRAMEWORK_SRC_UIHBBTVTEXTENTRYMESSAGE_H
#define UI_FRAMEWORK_SRC_UIHBBTVTEXTENTRYMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"
#include "utilities/UString.h"

class UIHbbtvTextEntryMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1052;
    UIHbbtvTextEntryMessage(int entryType, const UString& text, int maxLength, void* callback, void* userData)
        : m_entryType(entryType), m_text(text), m_maxLength(maxLength), m_callback(callback), m_userData(userData) {}
    int type() const override { return MessageType; }
    int entryType() const { return m_entryType; }
    const UString& text() const { return m_text; }
    int maxLength() const { return m_maxLength; }
    void* callback() const { return m_callback; }
    void* userData() const { return m_userData; }

private:
    int m_entryType;
    UString m_text;
    int m_maxLength;
    void* m_callback;
    void* m_userData;
};

#endif
