// AnyDvrRecordingStarter: starts one recording; the new recording's id, or 0.
#ifndef DVR_ANYDVRRECORDINGSTARTER_H
#define DVR_ANYDVRRECORDINGSTARTER_H

class AnyDvrRecordingStarter {
public:
    virtual int start() = 0;
    virtual ~AnyDvrRecordingStarter() {}
};

#endif
