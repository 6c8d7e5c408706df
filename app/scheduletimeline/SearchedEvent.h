// SearchedEvent: one match of a programme guide search, as the results list shows it: the event's
// name, its service (index in the searched view and the name the view gave it when it was found),
// its UTC start and end, its EIT event id and whether a recording or reminder set for it is to be
// shown. A plain record, made and deleted by the search results dialog.
// ArrayOfSearchedEventPtr holds the dialog's matches as pointers; the array owns nothing, the
// dialog deletes each record it removes. UI thread only.
#ifndef APP_SCHEDULETIMELINE_SEARCHEDEVENT_H
#define APP_SCHEDULETIMELINE_SEARCHEDEVENT_H

#include "utilities/DateTime.h"
#include "utilities/UString.h"

#include <vector>

struct SearchedEvent {
    UString name;
    int serviceIndex = -1;
    UString serviceName;
    DateTime start;
    DateTime end;
    int eventId = 0;
    bool scheduled = false;
};

typedef std::vector<SearchedEvent*> ArrayOfSearchedEventPtr;

#endif
