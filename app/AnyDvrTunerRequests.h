// AnyDvrTunerRequests: the recording, playback and review buffer requests the DVR helper asks of
// the recording build's tuner manager, each queued there and carried out in turn (true: queued),
// with the DVR and reminder news the manager hears first, and the one query about a playback the
// tuner statuses do not answer.
#ifndef APP_ANYDVRTUNERREQUESTS_H
#define APP_ANYDVRTUNERREQUESTS_H

#include "app/servicelistviews/CompletionAction.h"

class IVRAReminder;
class UIDvrMessage;

class AnyDvrTunerRequests {
public:
    virtual ~AnyDvrTunerRequests() {}
    // Records the service for the reminder (reminder id -2: the review buffer).
    virtual bool requestServiceRecord(int serviceIndex, int reminderId, const IVRAReminder* reminder) = 0;
    virtual bool requestRecordStop(int recordingId, bool erase) = 0;
    virtual bool requestPlaybackStart(int recordingId, int startPosition) = 0;
    virtual bool requestPlaybackStop(CompletionAction action) = 0;
    virtual bool requestPlaybackSpeedChange(int speed) = 0;
    virtual bool requestReviewBufferRecordStart() = 0;
    virtual bool requestReviewBufferPlaybackStart(int speed) = 0;
    virtual bool requestReviewBufferPlaybackStop(CompletionAction action, int serviceIndex) = 0;
    // Every DVR message, before the helper handles it; a changed reminder.
    virtual void onDvrMessage(const UIDvrMessage& message) = 0;
    virtual void onReminderChanged(const IVRAReminder& reminder) = 0;
    virtual bool isPlaybackOfRadio() const = 0;
};

#endif
