// UIImageDecodedNotificationMessage: an image decode asked for by the UI ended; the user data belongs to whoever asked.
#ifndef UI_FRAMEWORK_SRC_UIIMAGEDECODEDNOTIFICATIONMESSAGE_H
#define UI_FRAMEWORK_SRC_UIIMAGEDECODEDNOTIFICATIONMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"
#include "utilities/UString.h"

class UIImageDecodedNotificationMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1026;
    enum DecodeResult : int { DECODED = 0, FAILED = 1 };
    UIImageDecodedNotificationMessage(const DecodeResult& result, const UString& imagePath, void* userData)
        : m_result(result), m_imagePath(imagePath), m_userData(userData) {}
    int type() const override { return MessageType; }
    DecodeResult result() const { return m_result; }
    UString imagePath() const { return m_imagePath; }
    void* imageUserData() const { return m_userData; }

private:
    DecodeResult m_result;
    UString m_imagePath;
    void* m_userData;
};

#endif
