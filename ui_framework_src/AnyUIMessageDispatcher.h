// AnyUIMessageDispatcher: where messages for the application are posted (the application itself).
#ifndef UI_FRAMEWORK_SRC_ANYUIMESSAGEDISPATCHER_H
#define UI_FRAMEWORK_SRC_ANYUIMESSAGEDISPATCHER_H

class AnyMessage;

class AnyUIMessageDispatcher {
public:
    // Takes the message; blocking asks for a blocking post.
    virtual void postMessage(AnyMessage* message, bool blocking) = 0;
    virtual ~AnyUIMessageDispatcher() {}
};

#endif
