// DoWebUpdateFinderMessage (39): the control API's request to start or stop an internet software
// update search, handled on the control task's thread. Like the control API's operations, its
// constructor and getters report their names to the process's notify hook.
#ifndef IVRA_DOWEBUPDATEFINDERMESSAGE_H
#define IVRA_DOWEBUPDATEFINDERMESSAGE_H

#include "ivra/AnyWebUpdateMonitor.h"
#include "utilities/AnyMessage.h"

class DoWebUpdateFinderMessage : public AnyMessage {
public:
    enum { TYPE = 39 };

    DoWebUpdateFinderMessage(bool start, WebUpdateTriggerType trigger, WebSearchType searchType);

    int type() const override;
    bool start() const;
    WebUpdateTriggerType triggerReason() const;
    WebSearchType searchType() const;

private:
    bool m_start;
    WebUpdateTriggerType m_trigger;
    WebSearchType m_searchType;
};

#endif
