// UserPreferences: the viewer's settings record of the menu application, kept in persistent block
// 100 (308 bytes, magic 0x6AC00223; docs/preferences.md gives the byte layout), with the two
// switches of the hidden-menu configuration read from block 109 (12 bytes, magic 0x15510001).
//
// initialise() reads both blocks through the control interface. A failed read or a wrong magic
// gives the defaults and leaves the stored block as it is: nothing is written until a setting
// changes. Each setter that changes a value writes the whole record at once (the timers list's
// order excepted: its dialog writes); a setter given the value already held writes nothing. Settings that the middleware applies (volume, mute, aspect
// ratio, audio description, S/PDIF, ...) are passed through the control interface as they are set.
//
// UI thread only: the object has no lock of its own.
#ifndef APP_USERPREFERENCES_H
#define APP_USERPREFERENCES_H

#include "app/servicelistviews/AnyTunerViewPreferences.h"
#include "ivra/IPParams.h"
#include "slx/core/CountryIF.h"
#include "slx/core/LanguageCode.h"
#include "slx/core/ParentalRatingCode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class IVRAControlInterface;
class TargetRegion;

// The guidance mode of MHEG PIN protection: 1 asks the PIN for guided content.
typedef unsigned GuidanceControl;

// The settings of the service views are those the application tuner and the tuner manager read
// and write (AnyTunerViewPreferences).
class UserPreferences : public AnyTunerViewPreferences {
public:
    enum : int { BLOCK = 100, BLOCK_SIZE = 308, CONFIGURATION_BLOCK = 109, CONFIGURATION_BLOCK_SIZE = 12 };
    enum : uint32_t { MAGIC = 0x6AC00223u, CONFIGURATION_MAGIC = 0x15510001u };
    // The menu lock: 0 "Disabled", 1 "All menus", 2 "Installation".
    enum : int { MENU_LOCK_DISABLED = 0, MENU_LOCK_ALL = 1, MENU_LOCK_INSTALLATION = 2 };
    enum : int { VOLUME_STEP = 5, AD_VOLUME_STEP = 10, MAXIMUM_VOLUME = 100 };
    // The orders of the timers list: name, name reversed, start time, start time reversed.
    enum : int { TIMERS_SORT_NAME = 0, TIMERS_SORT_START_TIME_REVERSED = 3 };
    // The network devices whose settings are kept: 0 wired, 1 WiFi, 2 WiFi Direct.
    enum : int { STORED_IP_DEVICES = 3 };

    // defaultPin: the user PIN of the defaults (four digits; anything else counts as "0000").
    explicit UserPreferences(IVRAControlInterface& control, const char* defaultPin = "0000");
    ~UserPreferences() override;
    UserPreferences(const UserPreferences&) = delete;
    UserPreferences& operator=(const UserPreferences&) = delete;

    // Reads block 100 and block 109. True when block 100 held a record of ours; otherwise the
    // defaults are in force and the stored block is kept until a setting changes.
    bool initialise();
    // Puts every setting back to its default (not written).
    void applyDefaults();
    // Writes the whole record to block 100; false when the control interface refuses.
    bool writeToNVRAM();
    // Whether initialise() found a record of ours in block 100.
    bool wasReadFromStore() const { return m_readFromStore; }
    // While deferred (a settings menu is open), the setters keep their changes in memory and the
    // menu writes them itself (writeToNVRAM); switching deferral off writes nothing.
    void deferWrites(bool deferred) { m_deferWrites = deferred; }
    // Told after every change of a setting (null: none), on the UI thread.
    void setChangeListener(std::function<void()> listener) { m_changeListener = std::move(listener); }
    bool writesDeferred() const { return m_deferWrites; }
    // Whether the record in memory differs from the one last read or written (the defaults
    // count as written when nothing of ours was stored).
    bool hasUnwrittenChanges() const;

    // ---- Country, menus and PIN ----
    CountryCode getCountry() const;
    void setCountry(CountryCode country);
    int getMenuLock() const;
    void setMenuLock(int lock);
    // The four PIN digits as text.
    std::string getUserPin() const;
    // Stores four decimal digits; false (nothing stored) for any other text.
    bool setUserPin(const char* pin);
    bool isUserPin(const char* pin) const;
    GuidanceControl getGuidanceMode() const;
    // Stores the mode and switches MHEG PIN protection on for mode 1.
    void setGuidanceMode(GuidanceControl mode);
    // The viewer's age limit: 0 none (the default; a record from before it was kept reads so), or
    // a minimum age of 4 to 18. The setter passes it to the control interface, which answers it to
    // the interactive applications; another value is ignored.
    enum : ParentalRatingCode { MINIMUM_PARENTAL_AGE = 4, MAXIMUM_PARENTAL_AGE = 18 };
    static bool isOfferedParentalRating(ParentalRatingCode rating);
    ParentalRatingCode getParentalRating() const;
    void setParentalRating(ParentalRatingCode rating);

    // ---- Service views ----
    bool favouriteMode() const override;
    void setFavouriteMode(bool on) override;
    int favouritesList() const override;
    void setFavouritesList(int list) override;
    // 0 all, 1 TV, 2 radio, 3 text.
    int channelListType() const override;
    void setChannelListType(int type) override;
    bool epgFavourites() const;
    void setEpgFavourites(bool on);
    // Service-list indexes; -1 none (the previous service's default).
    int getCurrentService() const;
    void setCurrentService(int index) override;
    int getPreviousService() const;
    void setPreviousService(int index) override;
    // The hidden-menu switches (block 109): five numbered favourites lists; the movie-database row.
    bool additionalFavourites() const override;
    void setAdditionalFavourites(bool on);
    bool tmdbEnabled() const;
    void setTmdbEnabled(bool on);

    // ---- Timers list ----
    // 0 to 3 (TIMERS_SORT_NAME ... TIMERS_SORT_START_TIME_REVERSED); 0 by default.
    int timersListSortType() const;
    // Keeps a new order in memory only (a value outside 0 to 3 is ignored): the timers list writes
    // the record itself (writeToNVRAM) when it closes after its order changed, so that a change
    // is written once.
    void setTimersListSortType(int type);

    // ---- Recording (a record stored before these fields existed reads as the defaults) ----
    // Guard periods in minutes (0 to 10; 2 each by default; the application applies them only
    // with its guard-time option), the watershed period in minutes after local midnight, the
    // review buffer's length in minutes (30), the record type (0), the discard order (0 none,
    // 1 oldest, 2 longest, 3 shortest) and whether unwatched recordings may go (no), the HD
    // recording choice (2). Each setter writes the record when the value changes.
    int getStartEarly() const;
    void setStartEarly(int minutes);
    int getEndLate() const;
    void setEndLate(int minutes);
    int getWatershedFrom() const;
    int getWatershedTo() const;
    void setWatershed(int fromMinutes, int toMinutes);
    int getMaxTimeshift() const;
    void setMaxTimeshift(int minutes);
    int getRecordType() const;
    void setRecordType(int type);
    int getDiscardType() const;
    void setDiscardType(int type);
    bool getDiscardUnplayed() const;
    void setDiscardUnplayed(bool on);
    int getHdRecording() const;
    void setHdRecording(int choice);
    // 1 while the box records in active standby (set before it goes there to record).
    int getStandbyRecording() const;
    void setStandbyRecording(int value);
    // The last played recording: its identifying number (-1 none) and recording time; kept in
    // memory (writeToNVRAM stores it).
    void getLastPlayedRecording(int& number, unsigned& time) const;
    void setLastPlayedRecording(int number, unsigned time);
    // The recordings library's primary and secondary orders (0 to 8; 4 "Start, newest first" and
    // 0 "Name" by default). Kept in memory: the library writes the record (writeToNVRAM) when it
    // closes after its orders changed.
    void getPlayListSortType(int& primary, int& secondary) const;
    void setPlayListSortType(int primary, int secondary);
    // The synopsis flags of the play list, the timers list (kept in memory) and the conflict dialog.
    int getSynopsisFlag(int list) const;
    void setSynopsisFlag(int list, int value);

    // ---- Customer and network ----
    // The customer id by which the customer table is read; false (out unchanged) when none is
    // stored.
    bool getCustomerId(unsigned int& out) const;
    void setCustomerId(unsigned int id);
    // No customer id stored from now on.
    void clearCustomerId();
    // The viewer's settings of a network device: its configuration (IPConfiguration; dynamic by
    // default) and its six addresses, with the device number; the link flag and the interface
    // text zero, the dynamic-parameters mode 2. A device above 2: not configured.
    IPParams getIPParams(IPDevice device) const;
    // Stores the configuration and the addresses of the device the settings name; false (nothing
    // stored) for a device above 2 or a configuration above 3.
    bool setIPParams(const IPParams& params);

    // ---- Picture and outputs ----
    unsigned getTVAspectRatio() const;
    // 0 (4:3) or 1 (16:9): sets the middleware's ratio; on a change also the video conversion
    // (16:9: 0; 4:3: 3 with display scaling mode 4). Other values are ignored.
    void setTVAspectRatio(unsigned ratio);
    unsigned getVideoConversion() const;
    // The TV's video conversion alone (0 to 3), as the set's display format; other values are ignored.
    void setVideoConversion(unsigned conversion);
    unsigned getScartVideoOutputMode() const;
    unsigned getVcrScartVideoOutputMode() const;
    // Scart 0 the TV, 1 the VCR.
    void setScartVideoOutputMode(int scart, unsigned mode);
    unsigned getHDMIOutputResolution() const;
    void setHDMIOutputResolution(unsigned resolution);

    // ---- Power ----
    bool lowPower() const;
    void setLowPower(bool on);
    // 0 to 5.
    int autoStandby() const;
    void setAutoStandby(int value);
    bool autoUpgradeSearch() const;
    void setAutoUpgradeSearch(bool on);

    // ---- Scanning, network, guide ----
    bool movieDatabaseChoice() const;
    void setMovieDatabaseChoice(bool on);
    bool scanEncrypted() const;
    void setScanEncrypted(bool on);
    bool cookiePreference() const;
    void setCookiePreference(bool on);
    bool activeAntenna() const;
    void setActiveAntenna(bool on);
    bool synopsisLayout() const;
    void setSynopsisLayout(bool on);
    int timezoneOffset() const;
    bool timezoneOverride() const;
    // Stores both and applies them to the system clock.
    void setTimezoneOffset(bool overrideOn, int seconds);
    const TargetRegion* getTargetRegionPreference() const;
    // Null clears it.
    void setTargetRegionPreference(const TargetRegion* region);

    // ---- Languages ----
    LanguageCode getAudioLanguage() const;
    void setAudioLanguage(const LanguageCode& language);
    LanguageCode getSubtitleLanguage() const;
    void setSubtitleLanguage(const LanguageCode& language);
    LanguageCode getMenuLanguage() const;
    void setMenuLanguage(const LanguageCode& language);
    // The language of broadcast texts (region names).
    LanguageCode getTextLanguage() const;
    void setTextLanguage(const LanguageCode& language);

    // ---- Sound ----
    unsigned getVolume() const;
    bool isMuted() const;
    // Unmutes first when muted, then asks for the stored volume + 5 (at most 100); stores it when
    // the middleware accepts it. The middleware's result.
    bool increaseVolume();
    // The stored volume - 5 (at least 0), stored when accepted. The middleware's result.
    bool decreaseVolume();
    // The volume (at most 100; mute as it is), stored when accepted. The middleware's result.
    bool setVolume(unsigned volume);
    // Flips the stored mute flag and switches mute accordingly.
    void toggleMute();
    bool ac3Mode() const;
    // Stores it and re-applies the audio preferences.
    void setAC3mode(bool on);
    unsigned getSPDIFAudioType() const;
    void setSPDIFAudioType(unsigned type);
    unsigned getHDMIAudioType() const;
    void setHDMIAudioType(unsigned type);
    int getSPDIFAudioDelay() const;
    void setSPDIFAudioDelay(int delay);
    bool audioDescriptionOn() const;
    // Stores it and starts or stops audio description.
    void setAudioDescriptionOn(bool on);
    // -100 to 100.
    int getADVolume() const;
    void increaseADVolume();
    void decreaseADVolume();
    LanguageCode getAudioDescriptionLanguagePreference() const;
    void setAudioDescriptionLanguagePreference(const LanguageCode& language);

    // The stored record and the hidden-menu switches (defined in the source).
    struct Record;
    struct Configuration;

private:
    // Writes the record (the setters call it only for a new value).
    void changed();
    void configurationChanged();
    // Sets the output's volume and, when the control took it, keeps and stores a new value.
    bool applyVolume(unsigned volume);

    IVRAControlInterface& m_control;
    std::unique_ptr<Record> m_record;
    std::unique_ptr<Configuration> m_configuration;
    std::unique_ptr<TargetRegion> m_region;
    char m_defaultPin[4];
    bool m_readFromStore = false;
    bool m_deferWrites = false;
    std::function<void()> m_changeListener;
    std::unique_ptr<uint8_t[]> m_written;
};

#endif
