// AnyResultCallback: the answer of the web browser side to a request of the control task: failed
// or succeeded, with optional parameters.
#ifndef IVRA_ANYRESULTCALLBACK_H
#define IVRA_ANYRESULTCALLBACK_H

class AnyResultCallback {
public:
    virtual void failed() = 0;
    virtual void success() = 0;
    virtual void addParam(bool value) = 0;
    virtual void addParam(int value) = 0;
    virtual void addParam(const char* value) = 0;
    virtual ~AnyResultCallback() {}
};

#endif
