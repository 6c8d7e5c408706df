#include "daved/BrowserCommand.h"

void NotifyAppCreatedCommand::execute() {
    m_processor.tellListeners([](AnyWebBrowserEventListener& l, void* c) {
        auto* self = static_cast<NotifyAppCreatedCommand*>(c);
        l.notifyAppCreated(self->m_url, self->m_type);
    }, this);
}

void NotifyAppTerminatedCommand::execute() {
    m_processor.tellListeners([](AnyWebBrowserEventListener& l, void* c) {
        auto* self = static_cast<NotifyAppTerminatedCommand*>(c);
        l.notifyAppTerminated(self->m_flag, self->m_type);
    }, this);
}

void NotifyAppDocDoneCommand::execute() {
    m_processor.tellListeners([](AnyWebBrowserEventListener& l, void* c) {
        l.notifyAppDocDone(static_cast<NotifyAppDocDoneCommand*>(c)->m_text);
    }, this);
}

void NotifyAppHostChangedCommand::execute() {
    m_processor.tellListeners([](AnyWebBrowserEventListener& l, void* c) {
        l.notifyAppHostChanged(static_cast<NotifyAppHostChangedCommand*>(c)->m_text);
    }, this);
}
