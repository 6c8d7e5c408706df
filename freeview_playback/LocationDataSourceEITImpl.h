// LocationDataSourceEIT::Impl: the tables of the location data source, the locks that guard
// them, the hubs and cache it reads, and the resolution-phase state. Its operations run on the
// threads named with each; LocationDataSourceEIT forwards to it.
#ifndef FREEVIEW_PLAYBACK_LOCATIONDATASOURCEEITIMPL_H
#define FREEVIEW_PLAYBACK_LOCATIONDATASOURCEEITIMPL_H

#include "freeview_playback/CridLocationTables.h"
#include "freeview_playback/LocationDataSourceEIT.h"
#include "slx/descriptors/ContentIdentifierDescriptor.h"
#include "slx/guide/ArrayOfUString.h"
#include "slx/tables/SDT.h"

#include <atomic>
#include <string>
#include <unordered_map>
#include <vector>

class EITEventRecord;

class LocationDataSourceEIT::Impl {
public:
    enum : unsigned { PROGRAMME_BUCKETS = 5000, SERIES_BUCKETS = 1000, SERVICE_BUCKETS = 30 };
    enum : unsigned { PROGRAMME_CRID = 0x31, SERIES_CRID = 0x32, UK_PRIVATE_DATA_SPECIFIER = 0x233A };
    enum : unsigned { EXPIRY_MARGIN = 7200, SPLIT_WINDOW = 10800 };

    Impl(EITHub* eitHub, AnyEITCache* eitCache, AnySDTBATHub* sdtHub, const AnyTimeKeeper* timeKeeper);

    // The service key of the default-authority cache: onid << 16 | sid.
    static int serviceKey(unsigned onid, unsigned sid);

    // Both with the data lock held: the authority entry of the name (made when new); the entry of
    // an absolute CRID's authority with *path at its "/" (null, *path untouched, otherwise).
    AuthorityEntry* getAuthority(const char* name, unsigned length);
    AuthorityEntry* getAuthority(const char* name);
    AuthorityEntry* authorityInCrid(const char* text, const char** path);

    // EIT hub's thread: one schedule section.
    void eitIntake(const RawEITSection& section);
    // Command thread: one SDT against the pending locators.
    void sdtIntake(const SDT& sdt);
    // Command thread (data lock taken here): forget what has gone by, ask for one resolution.
    void houseKeeping(AnyBookingSystem* bookingSystem);

    bool startPhase();
    bool resolve(const char* crid, AnyLocationDataSource::ResolutionType& type, LocationStatus& status, bool& located,
                 LocationAcquire& acquire, ArrayOfUString** results);
    bool endPhase();
    bool abortRequestedNow() const { return abortRequested.load(); }

    std::string describe();
    unsigned pendingCount();
    unsigned authorityCapacity();

    EITHub* eitHub;
    AnyEITCache* eitCache;
    AnySDTBATHub* sdtHub;
    const AnyTimeKeeper* timeKeeper;

private:
    void processSection(const RawEITSection& section, const UString& authority);
    void processRecord(const EITEventRecord& record, const UString& authority, unsigned onid, unsigned tsid, unsigned sid);
    void processContentIdentifiers(const TvaDvbLocator& locator, const ArrayOfContentIdentifier& ids, AuthorityEntry* authority);
    // `made` tells whether the programme entry was made here (then no series holds it yet: the
    // house-keeping drops a programme and every series' reference to it together).
    void findOrMakeProgramme(const UString& crid, const UString& imi, const TvaDvbLocator& locator, const DateTime& expiry,
                             AuthorityEntry* authority, ProgrammeEntry*& programme, bool& made);
    // Whether the locator is already known (then `known` is the stored one); the indexes of the
    // locations it belongs with.
    bool searchLocations(ProgrammeEntry& entry, const UString& imi, const TvaDvbLocator& locator, std::vector<unsigned>& matches,
                         TvaDvbLocator*& known);
    // A known broadcast whose start or duration changed takes its new times; false when unchanged.
    bool takeNewTimes(ProgrammeEntry& entry, const UString& imi, TvaDvbLocator& known, const TvaDvbLocator& locator, const DateTime& expiry);
    // Forgets the stored broadcasts of the same event that lie outside the locator's window (the
    // event moved by more than the window); true when one was forgotten.
    bool forgetMovedBroadcast(ProgrammeEntry& entry, const UString& imi, const TvaDvbLocator& locator);
    void linkSeries(AuthorityEntry* authority, const ProgrammeEntry& programme, bool madeNow, const UString& seriesCrid);
    // Takes the data lock for EIT intake, first asking a running phase to end.
    void lockForIntake();
    // Splits a booked or requested CRID: authority after the seventh character up to the next
    // "/", path from there up to any "#"; false without that "/".
    static bool splitCrid(const char* crid, const char*& authority, unsigned& authorityLength, const char*& path, unsigned& pathLength,
                          const char** imi);
    // The entry a booked or requested CRID names (any "#" part ignored); null when none.
    template <class Entry>
    Entry* findEntry(const CridBucketTable<Entry>& table, const char* crid) const;
    ProgrammeEntry* findProgramme(const char* crid);
    SeriesEntry* findSeries(const char* crid);
    ArrayOfUString* newResult();

    ZidadMutex dataLock;     // the authority, programme and series tables, the result arrays, the phase
    ZidadMutex pendingLock;  // pendingLocators
    AuthorityTable authorities;
    CridBucketTable<ProgrammeEntry> programmeTable;
    CridBucketTable<SeriesEntry> seriesTable;
    std::unordered_map<int, UString> defaultAuthorities;  // the EIT hub's thread only
    std::vector<TvaDvbLocator> pendingLocators;
    std::vector<std::unique_ptr<ArrayOfUString>> resultArrays;
    std::atomic<bool> inResolutionPhase;
    std::atomic<bool> abortRequested;
};

#endif
