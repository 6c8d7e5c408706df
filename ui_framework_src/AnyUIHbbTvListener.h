// AnyUIHbbTvListener: what the HbbTV user-interface glue asks of the UI through a listener: a
// text entry for an HbbTV application. The glue calls it on its own thread; the call-back and
// user data are the glue's, handed back with the entered text.
#ifndef UI_FRAMEWORK_SRC_ANYUIHBBTVLISTENER_H
#define UI_FRAMEWORK_SRC_ANYUIHBBTVLISTENER_H

class AnyUIHbbTvListener {
public:
    virtual ~AnyUIHbbTvListener() {}
    virtual void hbbtvTextEntry(int entryType, char* text, int maxLength, void* callback, void* userData) = 0;
};

#endif
