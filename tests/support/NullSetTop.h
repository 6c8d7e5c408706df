// A set-top root object for tests of the middleware below it: it hands out the service list and
// the main decoder set's subtitle interface and clock the test gives it, and null or nothing for
// everything else.
#ifndef TESTS_SUPPORT_NULLSETTOP_H
#define TESTS_SUPPORT_NULLSETTOP_H

#include "slx/servicelist/AnySetTop.h"

// Stands in for the root object by returning the three pointers given at construction and refusing
// or returning null for other requests. The pointers are set once and never change, so each getter
// gives the same answer for the same argument throughout the object's life. Code under test must
// therefore cope with null from any getter whose object the test did not supply.
class NullSetTop : public AnySetTop {
public:
    // Each argument may be left out: passing only a list leaves the subtitle interface and the
    // clock null. The pointers are stored as they are, with no check.
    explicit NullSetTop(ServiceList* list = nullptr, SubtitleIF* subtitle = nullptr, SystemTimeClockIF* clock = nullptr)
        : m_list(list), m_subtitle(subtitle), m_clock(clock) {}

    // Reports success without doing anything, so the getters answer alike before and after it.
    bool initialise() override { return true; }
    ServiceList* serviceList() override { return m_list; }
    TimeKeeper* timeKeeper() override { return nullptr; }
    AnyMHEGClient* mhegClient() override { return nullptr; }
    TestToolClient* testtoolClient() override { return nullptr; }
    SubtitleClient* subtitleClient() override { return nullptr; }
    AnyFilterBank* filterBank(unsigned) override { return nullptr; }
    AnyTuner* tuner(unsigned) override { return nullptr; }
    PMTHub* pmtHub(unsigned) override { return nullptr; }
    // The clock belongs to the main set alone; any other set gets null even when a clock was
    // given.
    SystemTimeClockIF* stc(DecoderSet set) override { return set == DECODER_SET_MAIN ? m_clock : nullptr; }
    AnyPersistentStorage* nonvolatile() override { return nullptr; }
    AnyContentManagementProcessor* contentManagementProcessor() override { return nullptr; }
    TSFilePlayer* tsFilePlayer() override { return nullptr; }
    Solvane::SocketManager* getSocketManager() override { return nullptr; }
    IVRAConditionalAccessInterface* conditionalAccess() override { return nullptr; }
    SubtitleIF* subtitle(DecoderSet set) override { return set == DECODER_SET_MAIN ? m_subtitle : nullptr; }
    IVRAControlTask* uiControlTask() override { return nullptr; }
    TeletextApp* teletextApp() override { return nullptr; }
    TeletextRunner* teletextRunner() override { return nullptr; }
    TeletextClient* teletextClient() override { return nullptr; }
    hal::Factory* halFactory() override { return nullptr; }
    zaze::Factory* zazeFactory() override { return nullptr; }
    EITHub* eitHub() override { return nullptr; }
    SDTHub* sdtHub() override { return nullptr; }
    AnyEITCache* eitCache() override { return nullptr; }
    // Clears the caller's dvr pointer as well as returning null, so the caller is not left with an
    // uninitialised or older pointer. The message queue is not touched.
    FreeviewPlaybackDvrFactory* createDvrFactory(MessageQueue&, IVRADvrInterface*& dvr) override {
        dvr = nullptr;
        return nullptr;
    }
    FreeviewPlaybackFactory* freeviewPlaybackFactory() override { return nullptr; }
    AnyPmtProvider* pmtProvider() override { return nullptr; }
    bool enterStandby(unsigned long) override { return false; }
    // Zero agrees with tuner() returning null for every index: a loop over the tuners runs no
    // pass.
    unsigned numberOfTuners() override { return 0; }
    RemoteControl* getRemoteControl() override { return nullptr; }
    bool initialiseDescramblerDevice(int) override { return false; }
    KalvixServer* kalvixServer() override { return nullptr; }

private:
    // None of the three is deleted here, so the test keeps ownership and must keep each object
    // alive for as long as it can be fetched through this one.
    ServiceList* m_list;
    SubtitleIF* m_subtitle;
    SystemTimeClockIF* m_clock;
};

#endif
