// The on-screen keyboard of a page's focused text field: one input holding the field's text; the
// dialog plug-in hands typed text to the field as it comes (textEntered), OK commits it and
// Cancel ends the input. While the open internet browser runs it moves its page so that the field
// stays visible.
#ifndef DAVED_DAVEDKEYBOARDDIALOGWINDOW_H
#define DAVED_DAVEDKEYBOARDDIALOGWINDOW_H

#include "daved/DavedDialogWindow.h"

class DavedKeyboardDialogWindow : public DavedDialogWindow {
public:
    enum { BUTTON_OK = 1, BUTTON_CANCEL = 2 };
    // parent: the window of the field (a field of the open browser's page moves that page).
    DavedKeyboardDialogWindow(const char* pageUrl, const GOGI_IMEData& request, GOGI_DavedWindow* parent = nullptr);
    ~DavedKeyboardDialogWindow() override;
    uint16_t getButtonMask() override { return BUTTON_OK | BUTTON_CANCEL; }
    void sendResult(int button, const char* text1, const char* text2) override;
    int getInputCount() override { return 1; }
    const DavedDialogInputInfo* getInputInfo(int index) override;

    // The typed text into the field without ending the input; true when the field took it.
    bool textEntered(const char* text);
    const GOGI_Rect* getInputRect();
    bool cancelTextEntry();
    uintptr_t getIMEId() const { return m_request.id; }
    bool isInputMultiLine() const { return m_request.multiline != 0; }
    int getInputMaxLength() const { return m_request.maxLength; }
    const char* getInputFormat() const { return m_format; }
    int getFontHeight() const { return m_request.fontHeight; }
    int getFontStyle() const { return m_request.fontStyle; }
    // The field moved (input method update): the new rectangle.
    void updateInputRect(const GOGI_Rect& rect) { m_request.rect = rect; }

private:
    GOGI_IMEData m_request;
    char* m_text;
    char* m_format;
    DavedDialogInputInfo m_input;
    bool m_movesPage;
};

#endif
