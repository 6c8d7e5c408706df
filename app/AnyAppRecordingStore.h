// AnyAppRecordingStore: where the application's record of each recording is kept (the
// recording's associated data in the DVR). A read tells a recording that has no record yet from
// one whose record could not be read, so that a passing error does not replace a protected record
// with the defaults.
#ifndef APP_ANYAPPRECORDINGSTORE_H
#define APP_ANYAPPRECORDINGSTORE_H

class AnyAppRecordingStore {
public:
    enum ReadResult : int { READ_OK = 0, READ_NO_DATA = 1, READ_FAILED = 2 };
    virtual ~AnyAppRecordingStore() {}
    virtual ReadResult readAssociatedData(int recordingId, unsigned char* buffer, unsigned length) = 0;
    virtual bool writeAssociatedData(int recordingId, const unsigned char* data, unsigned length) = 0;
};

#endif
