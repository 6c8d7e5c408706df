// A browser dialog window: an engine window over the whole browser plane showing one page of the
// browser's HTML theme, and what that page's dialog plug-in reads and answers through it. The
// kinds (generic, keyboard, authentication, permission) hold a copy of the engine's request; the
// base class itself is a custom page without engine data (no title, buttons or inputs).
//
// The dialog plug-in binds getDialogType by name and calls the virtual operations in their
// order, so neither may change. Every dialog lives on the browser command thread.
#ifndef DAVED_DAVEDDIALOGWINDOW_H
#define DAVED_DAVEDDIALOGWINDOW_H

#include "platform/browser/engine/DavedEngine.h"

#include <cstdint>

// One input field of a dialog: type 1 text, 2 password; name and value may be null.
struct DavedDialogInputInfo {
    int type;
    const char* name;
    const char* value;
};

class DavedDialogWindow {
public:
    enum DavedDialogType {
        DIALOG_GENERIC = 0,
        DIALOG_KEYBOARD = 1,
        DIALOG_CUSTOM = 2,
        DIALOG_AUTHENTICATION = 3,
        DIALOG_PERMISSION = 4
    };
    enum { INPUT_TEXT = 1, INPUT_PASSWORD = 2 };

    // pageUrl is copied (null stays null).
    DavedDialogWindow(DavedDialogType type, const char* pageUrl);
    virtual ~DavedDialogWindow();
    virtual const char* getTitle();
    virtual const char* getMessage();
    virtual const char* getOrigin();
    virtual uint16_t getButtonMask();
    virtual void sendResult(int button, const char* text1, const char* text2);
    virtual int getInputCount();
    virtual const DavedDialogInputInfo* getInputInfo(int index);

    // Sets the window up once (a window of the whole plane, transparent, without history).
    bool initializeWindow();
    // Sets up, shows, focuses and loads the page; true when all three engine calls succeeded.
    bool showDialog();
    int getWindowIdentifier() const { return m_identifier; }
    DavedDialogType getDialogType();
    GOGI_DavedWindow* getGogiWindow() const { return m_window; }
    const char* getPageUrl() const { return m_pageUrl; }

    // A new zero-ended copy (new[]); null for null.
    static char* copyString(const char* text);

    DavedDialogWindow(const DavedDialogWindow&) = delete;
    DavedDialogWindow& operator=(const DavedDialogWindow&) = delete;

private:
    GOGI_DavedWindow* m_window;
    int m_identifier;
    char* m_pageUrl;
    DavedDialogType m_type;
};

// Script, message and confirmation dialogs: the engine's request as it came.
class DavedGenericDialogWindow : public DavedDialogWindow {
public:
    DavedGenericDialogWindow(const char* pageUrl, const GOGI_DialogData& request);
    ~DavedGenericDialogWindow() override;
    const char* getTitle() override { return m_title; }
    const char* getMessage() override { return m_message; }
    const char* getOrigin() override { return m_origin; }
    uint16_t getButtonMask() override { return uint16_t(m_request.buttons); }
    void sendResult(int button, const char* text1, const char* text2) override;
    int getInputCount() override { return m_inputCount; }
    const DavedDialogInputInfo* getInputInfo(int index) override;
    int getEngineKind() const { return int(m_request.kind); }

private:
    GOGI_DialogData m_request;
    bool m_answered = false;
    char* m_title;
    char* m_message;
    char* m_origin;
    char* m_text;
    char* m_defaultText;
    int m_inputCount;
    DavedDialogInputInfo m_inputs[2];
};

// An HTTP login: titled "host:port", the proposed user name and an empty password.
class DavedAuthenticationDialogWindow : public DavedDialogWindow {
public:
    enum { BUTTON_OK = 1, BUTTON_CANCEL = 2 };
    DavedAuthenticationDialogWindow(const char* pageUrl, const GOGI_AuthenticationData& request);
    ~DavedAuthenticationDialogWindow() override;
    const char* getTitle() override { return m_title; }
    const char* getMessage() override { return m_message; }
    const char* getOrigin() override { return m_origin; }
    uint16_t getButtonMask() override { return BUTTON_OK | BUTTON_CANCEL; }
    void sendResult(int button, const char* text1, const char* text2) override;
    int getInputCount() override { return 2; }
    const DavedDialogInputInfo* getInputInfo(int index) override;

private:
    GOGI_AuthenticationData m_request;
    bool m_answered = false;
    char m_title[250];
    char* m_message;
    char* m_origin;
    char* m_user;
    DavedDialogInputInfo m_inputs[2];
};

// A permission question (a page asking to handle a protocol or a type).
class DavedPermissionDialogWindow : public DavedDialogWindow {
public:
    enum { BUTTON_OK = 1, BUTTON_CANCEL = 2 };
    DavedPermissionDialogWindow(const char* pageUrl, const GOGI_AskPermission& request);
    ~DavedPermissionDialogWindow() override;
    const char* getTitle() override { return m_request.isMime ? "mime" : "protocol"; }
    const char* getMessage() override { return m_message; }
    const char* getOrigin() override { return m_origin; }
    uint16_t getButtonMask() override { return BUTTON_OK | BUTTON_CANCEL; }
    void sendResult(int button, const char* text1, const char* text2) override;

private:
    GOGI_AskPermission m_request;
    bool m_answered = false;
    char* m_message;
    char* m_origin;
    char* m_text;
};

#endif
