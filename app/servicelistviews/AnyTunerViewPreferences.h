// AnyTunerViewPreferences: the viewer's stored choices the application tuner reads and writes:
// favourite mode, favourites list and channel-list type, and whether five numbered favourites
// lists are offered instead of one; and the current and previous service (service-list
// indexes, -1 none) that the tuner manager keeps up to date. The application's user preferences
// implement it; a setter stores the value with the preferences.
#ifndef APP_SERVICELISTVIEWS_ANYTUNERVIEWPREFERENCES_H
#define APP_SERVICELISTVIEWS_ANYTUNERVIEWPREFERENCES_H

class AnyTunerViewPreferences {
public:
    virtual ~AnyTunerViewPreferences() {}
    virtual bool favouriteMode() const = 0;
    virtual void setFavouriteMode(bool on) = 0;
    virtual int favouritesList() const = 0;
    virtual void setFavouritesList(int list) = 0;
    virtual int channelListType() const = 0;
    virtual void setChannelListType(int type) = 0;
    virtual bool additionalFavourites() const = 0;
    virtual void setCurrentService(int service) = 0;
    virtual void setPreviousService(int service) = 0;
};

#endif
