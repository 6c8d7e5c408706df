// AnyAppObjectFactory: makes the application objects that differ between a receiver with
// recording and one without: the DVR helper, the tuner manager, the presentation helper and the
// dialog navigator. The factory keeps what it made; the application borrows them.
#ifndef APP_ANYAPPOBJECTFACTORY_H
#define APP_ANYAPPOBJECTFACTORY_H

class AnyDvrHelper;
class AnyPresentationHelper;
class AnyTunerManager;
class DemoApp;
class DialogNavigator;
class SVGContext;
class UIFramework;
class UIKeyPressMessage;

class AnyAppObjectFactory {
public:
    virtual ~AnyAppObjectFactory() {}
    // True when every object exists.
    virtual bool createAppObjects(UIFramework& framework, SVGContext& context, DemoApp& app) = 0;
    // Null when the receiver has no recording.
    virtual AnyDvrHelper* getDvrHelper() = 0;
    virtual AnyTunerManager* getTunerManager() = 0;
    virtual AnyPresentationHelper* getPresentationHelper() = 0;
    virtual DialogNavigator* getDialogNavigator() = 0;
    virtual bool enableDvrReady(UIFramework& framework, SVGContext& context, DemoApp& app) = 0;
    virtual bool disableDvrReady(UIFramework& framework, SVGContext& context, DemoApp& app) = 0;
    // A key at live viewing that opens a screen of the build's own; false when it opened none.
    virtual bool handleLiveKey(DemoApp&, const UIKeyPressMessage&) { return false; }
};

#endif
