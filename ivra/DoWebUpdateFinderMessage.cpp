/*
 * Carries the values of an internet update request, fixed at construction, and reports each call
 * by name to the notify hook before answering it. Even asking for the message's type is reported,
 * so the hook sees that call too.
 */
#include "ivra/DoWebUpdateFinderMessage.h"

#include "utilities/AppNotify.h"

DoWebUpdateFinderMessage::DoWebUpdateFinderMessage(bool start, WebUpdateTriggerType trigger, WebSearchType searchType)
    : m_start(start), m_trigger(trigger), m_searchType(searchType) {
    quolt::app_notify.callNotifyFunction("DoWebUpdateFinderMessage");
}

int DoWebUpdateFinderMessage::type() const {
    quolt::app_notify.callNotifyFunction("type");
    return TYPE;
}

bool DoWebUpdateFinderMessage::start() const {
    quolt::app_notify.callNotifyFunction("start");
    return m_start;
}

WebUpdateTriggerType DoWebUpdateFinderMessage::triggerReason() const {
    quolt::app_notify.callNotifyFunction("triggerReason");
    return m_trigger;
}

WebSearchType DoWebUpdateFinderMessage::searchType() const {
    quolt::app_notify.callNotifyFunction("searchType");
    return m_searchType;
}
