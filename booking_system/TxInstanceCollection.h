// TxInstanceCollection: owns every transmission instance: look-ups, creation from locator texts
// (an instance already at the first locator is reused), deletion with its files, reading at
// start-up, saving, and the running status passed to every instance.
#ifndef BOOKING_SYSTEM_TXINSTANCECOLLECTION_H
#define BOOKING_SYSTEM_TXINSTANCECOLLECTION_H

#include "booking_system/CarouselDvbLocator.h"
#include "booking_system/TxInstance.h"
#include "ivra/IVRAFilePath.h"

#include <functional>
#include <vector>

class Content;
class ContentCollection;
class DeletionHelper;

class TxInstanceCollection {
public:
    enum Result { FAILED = 0, DONE = 2 };
    typedef std::function<int()> IdentifierSource;

    TxInstanceCollection(const IVRAFilePath& bookingsFolder, const IVRAFilePath& backupFolder, IdentifierSource nextId)
        : m_bookingsFolder(bookingsFolder), m_backupFolder(backupFolder), m_nextId(std::move(nextId)) {}
    ~TxInstanceCollection() { clear(); }
    // Deletes every instance object (the files stay).
    void clear();

    int getNumberOfInstances() const { return static_cast<int>(m_instances.size()); }
    TxInstance* getTxInstanceByIndex(int index) const;
    TxInstance* getTxInstanceById(int id) const;
    int getInstanceIndexByTxInstanceIdInternal(int id) const;
    TxInstance* getTxInstanceByLocation(const CarouselDvbLocator& locator) const;
    TxInstance* getTxInstanceForReminderId(int reminderId) const;
    TxInstance* getTxInstanceForRecordingId(int recordingId) const;
    int getTxInstanceIndexForRecordingIdInternal(int recordingId) const;
    TxInstance* getTxInstanceForReminderOrLocation(int reminderId, int onid, int tsid, int sid, int eventId) const;

    static void splitLocationString(const UString& text, std::vector<UString>& parts);
    static CarouselDvbLocator* createDvbLocator(const char* text);
    // Appends the locators of the parts that parse (the caller owns them); DONE when all parsed.
    static int createDvbLocators(const UString& text, ArrayOfCarouselDvbLocatorPtr& locators);
    static void removeUnusableLocators(ArrayOfCarouselDvbLocatorPtr& locators, const DateTime& now);

    // Takes the locators. Name and description may be null; content may be null.
    int createTxInstance(ArrayOfCarouselDvbLocatorPtr& locators, const DateTime& now, const char* name, const char* description, Content* content);
    int createTxInstance(CarouselDvbLocator* locator, const DateTime& now, const char* name, const char* description, Content* content);
    int createTxInstance(const UString& location, const DateTime& now, const char* name, const char* description, Content* content);
    void destroy(AnyTxInstance* instance);
    bool deleteTxInstance(DeletionHelper& deletion, ContentCollection& contents, const char* crid, int id);
    int deleteTxInstanceForRecording(DeletionHelper& deletion, ContentCollection& contents, const char* crid, int recordingId);
    bool readTxInstance(int& highestId, const char* pattern);
    bool read(int& highestId);
    bool save();
    bool eventRunningStateChange(int onid, int tsid, int sid, int eventId, const UString& name, const UString& text, unsigned short genre,
                                 const DateTime& time, bool running);

private:
    TxInstanceCollection(const TxInstanceCollection&) = delete;
    TxInstanceCollection& operator=(const TxInstanceCollection&) = delete;

    std::vector<TxInstance*> m_instances;
    IVRAFilePath m_bookingsFolder;
    IVRAFilePath m_backupFolder;
    IdentifierSource m_nextId;
};

#endif
