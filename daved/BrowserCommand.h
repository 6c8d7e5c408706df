// The commands that carry work to the browser's command thread (and five application reports to
// its notification thread). Each holds copies of its arguments; the thread deletes it after it
// has run, or unrun when its queue refuses it.
#ifndef DAVED_BROWSERCOMMAND_H
#define DAVED_BROWSERCOMMAND_H

#include "ait_hub/CountedPointerOfAitSubtable.h"
#include "daved/CommandResultLock.h"
#include "daved/DavedMessageProcessor.h"
#include "utilities/AnyCommand.h"
#include "utilities/QuoltString.h"

#include <string>

// A command that calls one operation of the processor.
class ProcessorCommand : public AnyCommand {
public:
    explicit ProcessorCommand(DavedMessageProcessor& processor) : m_processor(processor) {}

protected:
    DavedMessageProcessor& m_processor;
};

class StartBrowserCommand : public ProcessorCommand {
public:
    using ProcessorCommand::ProcessorCommand;
    void execute() override { m_processor.startBrowser(); }
};

class StopBrowserCommand : public ProcessorCommand {
public:
    using ProcessorCommand::ProcessorCommand;
    void execute() override { m_processor.stopBrowser(); }
};

class RunSliceCommand : public ProcessorCommand {
public:
    using ProcessorCommand::ProcessorCommand;
    void execute() override { m_processor.runSlice(); }
};

class RescheduleTimerCommand : public ProcessorCommand {
public:
    RescheduleTimerCommand(DavedMessageProcessor& processor, int ms) : ProcessorCommand(processor), m_ms(ms) {}
    void execute() override { m_processor.setTimeout(m_ms); }

private:
    int m_ms;
};

// A command whose sender waits for its result through a lock. A command that never ran leaves the
// lock to its sender (see DavedBrowserCore).
class LockedCommand : public ProcessorCommand {
public:
    LockedCommand(DavedMessageProcessor& processor, CommandResultLock* lock) : ProcessorCommand(processor), m_lock(lock) {}
    void execute() override {
        bool result = run();
        CommandResultLock* lock = m_lock;
        m_lock = nullptr;
        CommandResultLock::complete(lock, result);
    }

protected:
    virtual bool run() = 0;

private:
    CommandResultLock* m_lock;
};

class FinaliseCommand : public LockedCommand {
public:
    using LockedCommand::LockedCommand;

protected:
    bool run() override { return m_processor.finalise(); }
};

class KeyPressedCommand : public LockedCommand {
public:
    KeyPressedCommand(DavedMessageProcessor& processor, hbb::KeyCode code, CommandResultLock* lock)
        : LockedCommand(processor, lock), m_code(code) {}

protected:
    bool run() override { return m_processor.handleKeyPress(m_code); }

private:
    hbb::KeyCode m_code;
};

class DisplayWindowCommand : public ProcessorCommand {
public:
    DisplayWindowCommand(DavedMessageProcessor& processor, bool show) : ProcessorCommand(processor), m_show(show) {}
    void execute() override {
        if (m_show)
            m_processor.showBrowserWindow();
        else
            m_processor.hideBrowserWindow();
    }

private:
    bool m_show;
};

class CreateApplicationCommand : public ProcessorCommand {
public:
    CreateApplicationCommand(DavedMessageProcessor& processor, const quolt::String& url)
        : ProcessorCommand(processor), m_url(url) {}
    void execute() override { m_processor.createApplication(m_url); }

private:
    quolt::String m_url;
};

class TerminateCurrentApplicationCommand : public ProcessorCommand {
public:
    using ProcessorCommand::ProcessorCommand;
    void execute() override { m_processor.terminateCurrentApplication(); }
};

class ServiceSelectedCommand : public ProcessorCommand {
public:
    ServiceSelectedCommand(DavedMessageProcessor& processor, int channelId, int tunerIndex, int status)
        : ProcessorCommand(processor), m_channelId(channelId), m_tunerIndex(tunerIndex), m_status(status) {}
    void execute() override { m_processor.onServiceSelected(m_channelId, m_tunerIndex, m_status); }

private:
    int m_channelId;
    int m_tunerIndex;
    int m_status;
};

// One AIT section for the add-on (or, without data, the empty AIT). The command holds the
// sub-table and the section by counted pointers, so a sub-table the hub drops before the command
// runs stays alive until it has run.
class AitUpdateCommand : public ProcessorCommand {
public:
    AitUpdateCommand(DavedMessageProcessor& processor, const CountedPointerOfAitSubtable& subtable,
                     const CountedPointerOfAitSection& section, bool withData)
        : ProcessorCommand(processor), m_subtable(subtable), m_section(section), m_withData(withData) {}
    void execute() override {
        m_processor.onAitUpdate(m_section.get(), m_withData, m_subtable.isNull() ? -1 : int(m_subtable->address().tidxt));
    }

private:
    CountedPointerOfAitSubtable m_subtable;
    CountedPointerOfAitSection m_section;
    bool m_withData;
};

class NotifyBroadbandStatusCommand : public ProcessorCommand {
public:
    NotifyBroadbandStatusCommand(DavedMessageProcessor& processor, bool connected)
        : ProcessorCommand(processor), m_connected(connected) {}
    void execute() override { m_processor.notifyBroadbandStatus(m_connected); }

private:
    bool m_connected;
};

class FileStatusChangedCommand : public ProcessorCommand {
public:
    FileStatusChangedCommand(DavedMessageProcessor& processor, int event, void* data)
        : ProcessorCommand(processor), m_event(event), m_data(data) {}
    void execute() override { m_processor.onFileStatusChanged(m_event, m_data); }

private:
    int m_event;
    void* m_data;
};

class SuspendHbbTvCommand : public ProcessorCommand {
public:
    using ProcessorCommand::ProcessorCommand;
    void execute() override { m_processor.suspendHbbTv(); }
};

class ResumeHbbTvCommand : public ProcessorCommand {
public:
    using ProcessorCommand::ProcessorCommand;
    void execute() override { m_processor.resumeHbbTv(); }
};

class SetHbbTvEnabledCommand : public ProcessorCommand {
public:
    SetHbbTvEnabledCommand(DavedMessageProcessor& processor, bool on) : ProcessorCommand(processor), m_on(on) {}
    void execute() override { m_processor.setHbbTvEnabled(m_on); }

private:
    bool m_on;
};

class SetPortalModeCommand : public ProcessorCommand {
public:
    SetPortalModeCommand(DavedMessageProcessor& processor, bool on) : ProcessorCommand(processor), m_on(on) {}
    void execute() override { m_processor.onNotifyPortalMode(m_on); }

private:
    bool m_on;
};

class HistoryBackCommand : public ProcessorCommand {
public:
    using ProcessorCommand::ProcessorCommand;
    void execute() override { m_processor.onHistoryBack(); }
};

class StartTeletextCommand : public ProcessorCommand {
public:
    using ProcessorCommand::ProcessorCommand;
    void execute() override { m_processor.onStartTeletext(); }
};

class StopTeletextCommand : public ProcessorCommand {
public:
    using ProcessorCommand::ProcessorCommand;
    void execute() override { m_processor.onStopTeletext(); }
};

class MouseEventCommand : public ProcessorCommand {
public:
    MouseEventCommand(DavedMessageProcessor& processor, int x, int y, GOGI_MOUSE_BUTTON button, GOGI_MOUSE_EVENT event)
        : ProcessorCommand(processor), m_x(x), m_y(y), m_button(button), m_event(event) {}
    void execute() override { m_processor.onMouseEvent(m_event, m_x, m_y, m_button, m_event != 0 ? 1 : 0); }

private:
    int m_x;
    int m_y;
    GOGI_MOUSE_BUTTON m_button;
    GOGI_MOUSE_EVENT m_event;
};

// The open internet browser made or closed (the menu's entry, the navigator's exit).
class CreateInternetBrowserCommand : public ProcessorCommand {
public:
    using ProcessorCommand::ProcessorCommand;
    void execute() override { m_processor.createInternetBrowser(); }
};

class DestroyInternetBrowserCommand : public ProcessorCommand {
public:
    using ProcessorCommand::ProcessorCommand;
    void execute() override { m_processor.destroyInternetBrowser(); }
};

// A browser page of the theme (a custom dialog window) opened over parent.
class OpenCustomDialogCommand : public ProcessorCommand {
public:
    // focusBack: the window that gets the focus when the page closes (null: its parent).
    OpenCustomDialogCommand(DavedMessageProcessor& processor, GOGI_DavedWindow* parent, const char* layoutKey,
                            GOGI_DavedWindow* focusBack = nullptr)
        : ProcessorCommand(processor), m_parent(parent), m_focusBack(focusBack), m_key(layoutKey) {}
    void execute() override;

private:
    GOGI_DavedWindow* m_parent;
    GOGI_DavedWindow* m_focusBack;
    quolt::String m_key;
};

// An engine notification the open internet browser took, for after the slice: the event record
// and copies of its texts.
class InternetBrowserNotificationCommand : public ProcessorCommand {
public:
    InternetBrowserNotificationCommand(DavedMessageProcessor& processor, GOGI_DavedWindow* window, GOGI_DAVED_EVENT event,
                                       const GOGI_EventData& data, const std::string& text1, const std::string& text2)
        : ProcessorCommand(processor), m_window(window), m_event(event), m_data(data), m_text1(text1), m_text2(text2) {}
    void execute() override;

private:
    GOGI_DavedWindow* m_window;
    GOGI_DAVED_EVENT m_event;
    GOGI_EventData m_data;
    std::string m_text1;
    std::string m_text2;
};

class UpdateHTTPAcceptLanguageCommand : public ProcessorCommand {
public:
    UpdateHTTPAcceptLanguageCommand(DavedMessageProcessor& processor, const quolt::String& language)
        : ProcessorCommand(processor), m_language(language) {}
    void execute() override { m_processor.setHTTPAcceptLanguage(m_language); }

private:
    quolt::String m_language;
};

class GetCookieListCommand : public ProcessorCommand {
public:
    using ProcessorCommand::ProcessorCommand;
    void execute() override { m_processor.getCookieList(); }
};

class ScrollInDocumentCommand : public ProcessorCommand {
public:
    ScrollInDocumentCommand(DavedMessageProcessor& processor, GOGI_DavedWindow* window, int x, int y)
        : ProcessorCommand(processor), m_window(window), m_x(x), m_y(y) {}
    void execute() override { m_processor.scrollInDocument(m_window, m_x, m_y); }

private:
    GOGI_DavedWindow* m_window;
    int m_x;
    int m_y;
};

class NotifyBrowserInitDoneCommand : public ProcessorCommand {
public:
    using ProcessorCommand::ProcessorCommand;
    void execute() override { m_processor.browserInitDone(); }
};

class ReleaseExternalWindowCommand : public ProcessorCommand {
public:
    ReleaseExternalWindowCommand(DavedMessageProcessor& processor, GOGI_DavedWindow* window)
        : ProcessorCommand(processor), m_window(window) {}
    void execute() override { m_processor.releaseExternalGogiWindow(m_window); }

private:
    GOGI_DavedWindow* m_window;
};

class ClearPrivateDataCommand : public ProcessorCommand {
public:
    using ProcessorCommand::ProcessorCommand;
    void execute() override { m_processor.onClearPrivateData(); }
};

class WindowOpenUrlCommand : public ProcessorCommand {
public:
    WindowOpenUrlCommand(DavedMessageProcessor& processor, GOGI_DavedWindow* window, const quolt::String& url)
        : ProcessorCommand(processor), m_window(window), m_url(url) {}
    void execute() override { op_open_url(m_window, m_url.charArray()); }

private:
    GOGI_DavedWindow* m_window;
    quolt::String m_url;
};

class executeCustomScriptCommand : public ProcessorCommand {
public:
    executeCustomScriptCommand(DavedMessageProcessor& processor, const quolt::String& script)
        : ProcessorCommand(processor), m_script(script) {}
    void execute() override { m_processor.executeCustomScript(m_script.charArray()); }

private:
    quolt::String m_script;
};

class SetUserAgentCommand : public ProcessorCommand {
public:
    SetUserAgentCommand(DavedMessageProcessor& processor, const quolt::String& ua) : ProcessorCommand(processor), m_ua(ua) {}
    void execute() override { m_processor.setUserAgentString(m_ua); }

private:
    quolt::String m_ua;
};

// The reports to the listeners, on the notification thread.
class NotifyAppCreatedCommand : public ProcessorCommand {
public:
    NotifyAppCreatedCommand(DavedMessageProcessor& processor, const quolt::String& url, WebBrowserAppType type)
        : ProcessorCommand(processor), m_url(url), m_type(type) {}
    void execute() override;

private:
    quolt::String m_url;
    WebBrowserAppType m_type;
};

class NotifyAppTerminatedCommand : public ProcessorCommand {
public:
    NotifyAppTerminatedCommand(DavedMessageProcessor& processor, bool flag, WebBrowserAppType type)
        : ProcessorCommand(processor), m_flag(flag), m_type(type) {}
    void execute() override;

private:
    bool m_flag;
    WebBrowserAppType m_type;
};

class NotifyAppDocDoneCommand : public ProcessorCommand {
public:
    NotifyAppDocDoneCommand(DavedMessageProcessor& processor, const quolt::String& text)
        : ProcessorCommand(processor), m_text(text) {}
    void execute() override;

private:
    quolt::String m_text;
};

class NotifyAppHostChangedCommand : public ProcessorCommand {
public:
    NotifyAppHostChangedCommand(DavedMessageProcessor& processor, const quolt::String& text)
        : ProcessorCommand(processor), m_text(text) {}
    void execute() override;

private:
    quolt::String m_text;
};

class NotifyAppContentErrorCommand : public ProcessorCommand {
public:
    NotifyAppContentErrorCommand(DavedMessageProcessor& processor, int code) : ProcessorCommand(processor), m_code(code) {}
    void execute() override { m_processor.onNotifyAppContentError(m_code); }

private:
    int m_code;
};

#endif
