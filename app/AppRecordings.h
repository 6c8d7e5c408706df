// AppRecordings: reads, upgrades and writes the application's record of each recording
// (AppRecordingData) in its store. A recording without a record gets the defaults, stored at once;
// a record of another version is upgraded and stored; a record that cannot be read, or that does
// not carry the magic, is replaced in memory by a protective one (PIN needed, not deletable) and
// nothing is written, so the stored record survives the error. It also answers whether a
// booking's span touches the viewer's watershed period.
//
// DvrAppRecordingStore: the store over the DVR interface (none: every read fails).
//
// Used on the UI thread.
#ifndef APP_APPRECORDINGS_H
#define APP_APPRECORDINGS_H

#include "app/AnyAppRecordingStore.h"
#include "app/AppRecordingData.h"

class DateTime;
class IVRAControlInterface;
class IVRADvrInterface;
class IVRAReminder;

class DvrAppRecordingStore : public AnyAppRecordingStore {
public:
    explicit DvrAppRecordingStore(IVRADvrInterface* dvr) : m_dvr(dvr) {}
    // The DVR answers only whether a record came back: without one, a recording the DVR still
    // describes has no record yet; an unknown recording or an unavailable drive is a failure.
    ReadResult readAssociatedData(int recordingId, unsigned char* buffer, unsigned length) override;
    bool writeAssociatedData(int recordingId, const unsigned char* data, unsigned length) override;

private:
    IVRADvrInterface* m_dvr;
};

class AppRecordings {
public:
    // Times are taken as local when there is no control interface.
    AppRecordings(AnyAppRecordingStore& store, IVRAControlInterface* control);
    virtual ~AppRecordings() {}

    AppRecordingData getRecordingData(int recordingId);
    bool saveRecordingData(int recordingId, const AppRecordingData& record);

    // The watershed period in minutes after local midnight; equal ends: none.
    void setWatershedPeriod(int fromMinutes, int toMinutes) {
        m_watershedFrom = fromMinutes;
        m_watershedTo = toMinutes;
    }
    virtual bool overlapsWatershedPeriod(const IVRAReminder& reminder);
    // The test over local start and end times and the span in seconds.
    static bool spanOverlapsWatershed(const DateTime& localStart, const DateTime& localEnd, unsigned spanSeconds, int watershedFrom,
                                      int watershedTo);

private:
    AnyAppRecordingStore& m_store;
    IVRAControlInterface* m_control;
    int m_watershedFrom = 0;
    int m_watershedTo = 0;
};

#endif
