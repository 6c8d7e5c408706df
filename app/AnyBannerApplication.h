// AnyBannerApplication: what the information banners need of the menu application: its key
// handler (keys a banner does not act on itself go there), its handler of the wide (aspect) key,
// its tuner manager and its user preferences. The menu application implements it; a banner keeps
// only this face of it. UI thread only.
#ifndef APP_ANYBANNERAPPLICATION_H
#define APP_ANYBANNERAPPLICATION_H

class AnyTunerManager;
class UIKeyPressMessage;
class UserPreferences;

class AnyBannerApplication {
public:
    virtual ~AnyBannerApplication() {}

    // True when the application acted on the key.
    virtual bool handleKeyPress(const UIKeyPressMessage& key) = 0;
    virtual bool handleWideKey(const UIKeyPressMessage& key) = 0;
    // Null when the application has none yet.
    virtual AnyTunerManager* getTunerManager() = 0;
    virtual UserPreferences& getUserPreferences() = 0;
};

#endif
