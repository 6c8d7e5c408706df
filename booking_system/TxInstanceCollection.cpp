// The transmission instances: look-ups, creation, deletion, files.
#include "booking_system/TxInstanceCollection.h"

#include "booking_system/Content.h"
#include "booking_system/ContentCollection.h"
#include "booking_system/StorageHelper.h"
#include "booking_system/TxInstanceStorage.h"
#include "ivra/IVRADirectoryIterator.h"

#include <cstring>

// The destructor runs this too. Pointers handed out by the look-ups are dangling afterwards.
void TxInstanceCollection::clear() {
    for (TxInstance* t : m_instances) delete t;
    m_instances.clear();
}

// Look-ups that find nothing pass -1 to this method, and the range check turns that into null.
// With 3 instances, 0 to 2 are valid, while -1 and 3 give null.
TxInstance* TxInstanceCollection::getTxInstanceByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(m_instances.size())) return nullptr;
    return m_instances[static_cast<size_t>(index)];
}

TxInstance* TxInstanceCollection::getTxInstanceById(int id) const { return getTxInstanceByIndex(getInstanceIndexByTxInstanceIdInternal(id)); }

int TxInstanceCollection::getInstanceIndexByTxInstanceIdInternal(int id) const {
    for (size_t i = 0; i < m_instances.size(); ++i) {
        if (m_instances[i]->getId() == id) return static_cast<int>(i);
    }
    return -1;
}

TxInstance* TxInstanceCollection::getTxInstanceByLocation(const CarouselDvbLocator& locator) const {
    for (TxInstance* t : m_instances) {
        if (t->isAtLocation(locator)) return t;
    }
    return nullptr;
}

TxInstance* TxInstanceCollection::getTxInstanceForReminderId(int reminderId) const {
    for (TxInstance* t : m_instances) {
        if (t->matchReminderId(reminderId)) return t;
    }
    return nullptr;
}

TxInstance* TxInstanceCollection::getTxInstanceForRecordingId(int recordingId) const {
    return getTxInstanceByIndex(getTxInstanceIndexForRecordingIdInternal(recordingId));
}

int TxInstanceCollection::getTxInstanceIndexForRecordingIdInternal(int recordingId) const {
    // 0 is the recording id of an event that has no recording, so it must not be searched for: it
    // could otherwise pick an instance that was never recorded.
    if (recordingId == 0) return -1;
    for (size_t i = 0; i < m_instances.size(); ++i) {
        if (m_instances[i]->matchRecordingId(recordingId)) return static_cast<int>(i);
    }
    return -1;
}

TxInstance* TxInstanceCollection::getTxInstanceForReminderOrLocation(int reminderId, int onid, int tsid, int sid, int eventId) const {
    for (TxInstance* t : m_instances) {
        // Both tests are made on one instance before moving on, so the first in vector order wins.
        // An earlier instance that matches by location is returned even if a later one matches the
        // reminder.
        if (t->matchReminderId(reminderId) || t->isAtLocation(onid, tsid, sid, eventId)) return t;
    }
    return nullptr;
}

// Text without a leading '#' is one locator and stays whole, commas included. With '#', everything
// up to the first comma is skipped and the rest is cut at commas: "#x,a,b" gives "a" and "b", and
// a trailing comma adds an empty part.
void TxInstanceCollection::splitLocationString(const UString& text, std::vector<UString>& parts) {
    if (text.isEmpty() || text.charArray()[0] != '#') {
        parts.push_back(text);
        return;
    }
    const char* p = text.charArray();
    const char* comma = std::strchr(p, ',');
    while (comma != nullptr) {
        const char* start = comma + 1;
        comma = std::strchr(start, ',');
        unsigned n = static_cast<unsigned>(comma != nullptr ? comma - start : std::strlen(start));
        parts.push_back(UString(start, n));
    }
}

CarouselDvbLocator* TxInstanceCollection::createDvbLocator(const char* text) {
    CarouselDvbLocator* locator = new CarouselDvbLocator();
    if (locator->initialise(text)) return locator;
    delete locator;
    return nullptr;
}

// A part that fails to parse does not stop the loop. The good ones are still appended when the
// result is FAILED, so the caller has to free them in that case as well.
int TxInstanceCollection::createDvbLocators(const UString& text, ArrayOfCarouselDvbLocatorPtr& locators) {
    if (text.isEmpty()) return FAILED;
    std::vector<UString> parts;
    splitLocationString(text, parts);
    bool all = true;
    for (const UString& part : parts) {
        CarouselDvbLocator* locator = createDvbLocator(part.charArray());
        if (locator != nullptr) locators.push_back(locator);
        else all = false;
    }
    return all ? DONE : FAILED;
}

void TxInstanceCollection::removeUnusableLocators(ArrayOfCarouselDvbLocatorPtr& locators, const DateTime& now) {
    // Runs from the end so that an erase shifts only elements already visited. The test decrements
    // after comparing, so index 0 is reached and an empty array is left alone.
    for (size_t i = locators.size(); i-- > 0;) {
        CarouselDvbLocator* l = locators[i];
        if (l == nullptr) {
            locators.erase(locators.begin() + static_cast<long>(i));
        } else if (l->eventId() == 0 && l->isEndEarlierThan(now)) {
            // The array owns its locators, so one that is dropped must be deleted here. Only a
            // locator with event id 0 whose end has passed gets this far; one with an event id is
            // kept however old it is.
            delete l;
            locators.erase(locators.begin() + static_cast<long>(i));
        }
    }
}

int TxInstanceCollection::createTxInstance(ArrayOfCarouselDvbLocatorPtr& locators, const DateTime& now, const char* name, const char* description,
                                           Content* content) {
    removeUnusableLocators(locators, now);
    if (locators.empty()) return DONE;
    // The first remaining locator alone decides whether an instance is reused. Filtering and the
    // empty check must come before this, since they ensure that element 0 exists and is not null.
    TxInstance* instance = getTxInstanceByLocation(*locators[0]);
    if (instance == nullptr) {
        IVRAFilePath path;
        if (!StorageHelper::generateUniquePath(m_bookingsFolder, "", ".stxi", path)) {
            // The locators were taken over from the caller, so they have to be freed on this way
            // out too.
            for (CarouselDvbLocator* l : locators) delete l;
            locators.clear();
            return FAILED;
        }
        // An identifier is drawn only once a file name has been found, so neither a reused
        // instance nor a failure uses one up.
        instance = new TxInstance(m_nextId(), new TxInstanceStorage(m_bookingsFolder, m_backupFolder, path.getRawFilename()));
        m_instances.push_back(instance);
    }
    instance->takeDvbLocator(locators);
    // The texts are set only as a pair: a name given without a description is ignored.
    if (name != nullptr && description != nullptr) instance->setNameAndDescription(name, description);
    if (content != nullptr) instance->associateContent(*content);
    instance->save();
    return DONE;
}

int TxInstanceCollection::createTxInstance(CarouselDvbLocator* locator, const DateTime& now, const char* name, const char* description,
                                           Content* content) {
    if (locator == nullptr) return FAILED;
    ArrayOfCarouselDvbLocatorPtr locators(1, locator);
    return createTxInstance(locators, now, name, description, content);
}

int TxInstanceCollection::createTxInstance(const UString& location, const DateTime& now, const char* name, const char* description,
                                           Content* content) {
    ArrayOfCarouselDvbLocatorPtr locators;
    if (createDvbLocators(location, locators) != DONE) {
        // One bad part rejects the whole text. For "#x,good,bad" the first locator has already
        // been created, so it is deleted here and no instance is made.
        for (CarouselDvbLocator* l : locators) delete l;
        return FAILED;
    }
    return createTxInstance(locators, now, name, description, content);
}

void TxInstanceCollection::destroy(AnyTxInstance* instance) {
    for (auto it = m_instances.begin(); it != m_instances.end(); ++it) {
        if (*it != instance) continue;
        TxInstance* t = *it;
        t->disassociateContent();
        t->deleteStorage();
        // The erase invalidates the iterator, so the loop is left right after it. The pointer was
        // copied to t beforehand because the object still has to be deleted.
        m_instances.erase(it);
        delete t;
        return;
    }
}

bool TxInstanceCollection::deleteTxInstance(DeletionHelper& deletion, ContentCollection& contents, const char* crid, int id) {
    int index = getInstanceIndexByTxInstanceIdInternal(id);
    if (index < 0) return false;
    TxInstance* t = m_instances[static_cast<size_t>(index)];
    // A false result keeps the instance in the collection. The caller then sees false, just as for
    // an unknown id.
    if (!t->disassociateContent(deletion, contents, crid)) return false;
    m_instances.erase(m_instances.begin() + index);
    delete t;
    return true;
}

int TxInstanceCollection::deleteTxInstanceForRecording(DeletionHelper& deletion, ContentCollection& contents, const char* crid, int recordingId) {
    TxInstance* t = getTxInstanceForRecordingId(recordingId);
    if (t == nullptr) return 0;
    // The id is copied first because t no longer exists once the deletion has succeeded.
    int id = t->getId();
    return deleteTxInstance(deletion, contents, crid, id) ? id : 0;
}

bool TxInstanceCollection::readTxInstance(int& highestId, const char* pattern) {
    std::vector<UString> names;
    // The names are gathered first, so the directory walk is over before any storage opens files
    // in the folder.
    for (IVRADirectoryIterator it(m_bookingsFolder, UString(pattern)); it.isValid(); it.next()) {
        if (!it.info().isDirectory()) names.push_back(it.info().name());
    }
    for (const UString& name : names) {
        // The id 0 is provisional: decode replaces it with the one in the file. An instance that
        // cannot be read is deleted and never joins the collection.
        TxInstance* t = new TxInstance(0, new TxInstanceStorage(m_bookingsFolder, m_backupFolder, name.charArray()));
        if (t->read(highestId)) m_instances.push_back(t);
        else delete t;
    }
    return true;
}

bool TxInstanceCollection::read(int& highestId) {
    readTxInstance(highestId, "*.txi");
    readTxInstance(highestId, "*.stxi");
    return true;
}

bool TxInstanceCollection::save() {
    bool ok = true;
    // save stands on the left of && so that it runs for every instance, even after one has failed.
    // Swapping the operands would skip all instances after the first failure.
    for (TxInstance* t : m_instances) ok = t->save() && ok;
    return ok;
}

bool TxInstanceCollection::eventRunningStateChange(int onid, int tsid, int sid, int eventId, const UString& name, const UString& text,
                                                   unsigned short genre, const DateTime& time, bool running) {
    bool any = false;
    // The call comes before || for the same reason: one broadcast event may concern several
    // instances, and each must be told.
    for (TxInstance* t : m_instances) any = t->eventRunningStateChange(onid, tsid, sid, eventId, name, text, genre, time, running) || any;
    return any;
}
