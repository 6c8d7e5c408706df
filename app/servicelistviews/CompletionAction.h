// CompletionAction: what the application does once a deselection or a stop the tuner manager
// was asked for has finished; the manager puts the matching message at the front of the UI
// queue so that the application acts on it next.
#ifndef APP_SERVICELISTVIEWS_COMPLETIONACTION_H
#define APP_SERVICELISTVIEWS_COMPLETIONACTION_H

enum CompletionAction : int {
    COMPLETION_NOTHING = 0,
    COMPLETION_STANDBY = 1,       // a press of the power key: the application goes to standby
    COMPLETION_FORMAT_DRIVE = 2,  // navigation code 37: format the recording drive
    COMPLETION_PORTAL = 3         // a press of the portal key
};

#endif
