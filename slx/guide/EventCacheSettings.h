// EventCacheSettings: what the application gives the control task for the EIT cache: days of
// schedule, the prioritised initial range in hours, the descriptor masks of fully kept and of
// basic events (basic a subset of full), and whether only now/next is wanted.
#ifndef SLX_EVENTCACHESETTINGS_H
#define SLX_EVENTCACHESETTINGS_H

struct EventCacheSettings {
    unsigned dayLimit = 8;
    int prioritisedHours = 24;
    unsigned short fullEventFields = 767;
    unsigned short basicEventFields = 1;
    bool nowNextOnly = false;
};

#endif
