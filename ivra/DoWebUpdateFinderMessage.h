// DoWebUpdateFinderMessage (39): the control API's request to start or stop an internet software
// update search, handled on the control task's thread.
#ifndef IVRA_DOWEBUPDATEFINDERMESSAGE_H
#define IVRA_DOWEBUPDATEFINDERMESSAGE_H

#include "ivra/AnyWebUpdateMonitor.h"
#include "utilities/AnyMessage.h"

class DoWebUpdateFinderMessage : public AnyMessage {
public:
    enum { TYPE = 39 };

    DoWebUpdateFinderMessage(bool start, WebUpdateTriggerType trigger, WebSearchType searchType)
        : m_start(start), m_trigger(trigger), m_searchType(searchType) {}

    int type() const override { return TYPE; }
    bool start() const { return m_start; }
    WebUpdateTriggerType triggerReason() const { return m_trigger; }
    WebSearchType searchType() const { return m_searchType; }

private:
    bool m_start;
    WebUpdateTriggerType m_trigger;
    WebSearchType m_searchType;
};

#endif
