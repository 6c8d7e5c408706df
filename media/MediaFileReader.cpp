/*
 * Walks a folder tree on a thread of its own and delivers the entries in batches. Queries and
 * stops arrive as messages: threadMain takes one from the queue, sets the state and then does one
 * step of that state, so a stop can come between two entries. startFolder opens a folder, listNext
 * fetches the entries after the first, and handleItem filters each one, adds it or descends, with
 * the parent's position kept on m_stack. Batches leave through handOff, whose semaphore holds the
 * thread until the consumer has called fileReadFromBufferCompleted for the batch before. CLOSING
 * then closes the handles and leads back to IDLE.
 */
#include "media/MediaFileReader.h"

#include "dvr/DvrDriveConfiguration.h"
#include "ivra/AnyImageInterface.h"
#include "ivra/AnyMediaFileReaderEventsObserver.h"
#include "ivra/CoreAnyFileInfo.h"
#include "media/CoreFileTypeHelper.h"
#include "media/MediaFileQueryRequestMessage.h"
#include "media/MediaFileQueryStopMessage.h"
#include "media/mplib.h"
#include "utilities/QuoltTracer.h"
#include "utilities/TerminateMessage.h"
#include "utilities/os/zidad_os.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <sys/stat.h>

namespace {

QuoltTracer s_tracer("slx/mediafilereader", false);

const int kQueueSize = 256;
const int kStackSize = 0x10000;
const ZIDAD_TaskPriority kPriority = 2;
const int kStartingWaitMs = 50;
const int kClosingWaitMs = 50;
const int kListingWaitMs = 30;
const int kDefaultInformCount = 10;

bool endsWith(const UString& text, char c) { return text.byteLength() > 0 && text.charArray()[text.byteLength() - 1] == c; }

// Adds the separator only where it is lacking: "0,b:/" and "a" give "0,b:/a", "0,b:/music" and "a"
// give "0,b:/music/a". An empty folder gives "/a".
UString joined(const UString& folder, const char* name) {
    UString result(folder);
    if (!endsWith(result, '/')) result.append("/");
    result.append(name);
    return result;
}

// The text as owned by the caller of the tag wrapper, or empty.
UString taken(char* text) {
    if (text == nullptr) return UString();
    UString result(text);
    delete[] text;
    return result;
}

// Case-insensitive prefix test in ASCII.
bool beginsWith(const std::string& upper, const char* prefix) { return upper.compare(0, std::strlen(prefix), prefix) == 0; }

}  // namespace

MediaFileReader::MediaFileReader()
    : m_threadStarted(false),
      m_recursive(false),
      m_kind(MEDIA_FILE_ALL),
      m_observers{nullptr, nullptr},
      m_state(IDLE),
      m_timeoutMs(-1),
      m_listingWaitMs(kListingWaitMs),
      m_listed(0),
      m_lastHandOff(0),
      m_batchSize(0),
      m_depth(0),
      m_handle(nullptr),
      m_device(0),
      m_inode(0),
      m_image(nullptr),
      m_characterTable(0),
      m_player(nullptr),
      m_typeHelper(nullptr),
      m_waitingForConsumer(false),
      m_stopsPending(0),
      m_walk(0),
      m_walks(0),
      m_maxFileCount(-1),
      m_informCount(kDefaultInformCount),
      m_overlongLeftOut(0),
      m_foldersLeftOut(0) {
    std::memset(&m_find, 0, sizeof m_find);
    // ignoreFolder uses both values to keep the recordings folder on the internal drive out of the
    // listing.
    DvrDriveConfiguration& drives = DvrDriveConfiguration::getInstance();
    m_recordingsFolder = drives.dvrFolderName;
    m_internalDrive = drives.firstDriveSpec;
}

MediaFileReader::~MediaFileReader() {
    if (m_threadStarted) {
        // A thread waiting for a consumer that is gone is released first, as a stop releases it.
        ++m_stopsPending;
        // No stop message goes with the raised count, so threadMain never lowers it again and
        // every later hand-off skips its wait. The thread therefore gets back to the queue and
        // finds the terminate message.
        bool waiting = true;
        if (m_waitingForConsumer.compare_exchange_strong(waiting, false)) m_semaphore.signal();
        TerminateMessage* terminate = new (std::nothrow) TerminateMessage;
        if (terminate != nullptr && !m_queue.send(terminate, true)) delete terminate;
        m_thread.waitForExit();
        m_thread.terminate();
    }
    // With the thread gone, nothing else uses the handles and results. Both calls are also needed
    // when the thread never started, and do nothing when there is nothing left to free.
    closeAll();
    clearResults();
}

// After a failure the call can be repeated: a queue or semaphore that is already initialised is
// kept, and only the missing parts are tried again.
bool MediaFileReader::initialise() {
    if (m_threadStarted) return true;
    if (!m_queue.isInitialised() && !m_queue.initialise(kQueueSize)) return false;
    // The one unit lets the first batch out at once; each later batch needs a signal from the
    // consumer.
    if (!m_semaphore.isInitialised() && !m_semaphore.initialise(1)) return false;
    m_threadStarted = m_thread.initialise(this, kStackSize, kPriority, "MediaFileReader");
    return m_threadStarted;
}

// Takes the first free of the two slots and returns false when both are taken. An observer
// attached twice fills both, hears each event twice and needs two calls of detach.
bool MediaFileReader::attach(AnyMediaFileReaderEventsObserver& observer) {
    for (AnyMediaFileReaderEventsObserver*& slot : m_observers) {
        if (slot == nullptr) {
            slot = &observer;
            return true;
        }
    }
    return false;
}

bool MediaFileReader::detach(AnyMediaFileReaderEventsObserver& observer) {
    for (AnyMediaFileReaderEventsObserver*& slot : m_observers) {
        if (slot == &observer) {
            slot = nullptr;
            return true;
        }
    }
    return false;
}

void MediaFileReader::setFileInformCount(int count) {
    // A count below 2 or a call outside IDLE is ignored without notice. The count divides m_listed
    // in addItem, so it must never become 0.
    if (m_state == IDLE && count >= 2) m_informCount = count;
}

bool MediaFileReader::startQuery(UString path, const char* osPath, bool recursive, MediaFileType kind, AnyImageInterface* image, int characterTable,
                                 AnyMediaPlayerInterface* player) {
    // The limit counts bytes without the terminator: 2051 are accepted, 2052 are refused.
    if (osPath == nullptr || std::strlen(osPath) > MAX_OS_PATH) return false;
    // The settings are not part of the message. They are stored before it is sent, so that the
    // reader's thread finds them when it takes the request.
    m_kind = kind;
    m_image = image;
    m_characterTable = characterTable;
    m_recursive = recursive;
    m_player = player;
    MediaFileQueryRequestMessage* request = new (std::nothrow) MediaFileQueryRequestMessage(UString(osPath), path);
    if (request == nullptr) return false;
    if (!m_queue.send(request, false)) {
        // A refused message still belongs to the sender; one that was accepted is deleted by
        // threadMain.
        delete request;
        return false;
    }
    return true;
}

bool MediaFileReader::stopQuery(bool acknowledge) {
    MediaFileQueryStopMessage* stop = new (std::nothrow) MediaFileQueryStopMessage(acknowledge);
    if (stop == nullptr) return false;
    // The count goes up before the flag is tested, while handOff raises the flag before it tests
    // the count. Whichever thread comes second sees the other's mark, so a stop cannot slip
    // between the test and the wait.
    ++m_stopsPending;
    bool waiting = true;
    if (m_waitingForConsumer.compare_exchange_strong(waiting, false)) m_semaphore.signal();
    if (!m_queue.send(stop, false)) {
        --m_stopsPending;
        delete stop;
        return false;
    }
    return true;
}

// The pointer leads into m_handOff itself and outlives the lock taken here. It holds until the
// next hand-off refills the buffer or clearResults empties it, so the consumer must be finished
// with the entries before it calls fileReadFromBufferCompleted. An empty batch gives null.
CoreDirectoryListEntry* MediaFileReader::getBuffer(int& count) {
    std::lock_guard<std::mutex> hold(m_handOffLock);
    count = m_batchSize;
    return m_handOff.empty() ? nullptr : m_handOff.data();
}

// Gives back the unit that handOff took. It belongs once to each batch: an extra call would let
// the reader replace a batch that is still being read.
void MediaFileReader::fileReadFromBufferCompleted() { m_semaphore.signal(); }

bool MediaFileReader::postMessage(AnyMessage* message) { return m_queue.send(message, false); }

bool MediaFileReader::postToSelf(AnyMessage* message) { return m_queue.send(message, false); }

void MediaFileReader::changeState(FileReaderState state) {
    // IDLE is left only through STARTING. A stop that arrives when nothing runs therefore does not
    // set off a closing step.
    if (m_state == IDLE && (state == LISTING || state == CLOSING)) return;
    m_state = state;
    switch (state) {
    case IDLE: m_timeoutMs = -1; break;
    case STARTING: m_timeoutMs = kStartingWaitMs; break;
    // The timeout paces the walk: with 30 ms and a quiet queue, threadMain waits that long before
    // each further entry.
    case LISTING: m_timeoutMs = m_listingWaitMs; break;
    case CLOSING: m_timeoutMs = kClosingWaitMs; break;
    }
}

void MediaFileReader::threadMain() {
    for (;;) {
        AnyMessage* message = m_queue.receive(m_timeoutMs);
        const AnyMessage* request = nullptr;
        if (message != nullptr) {
            switch (message->type()) {
            case MediaFileQueryRequestMessage::MessageType: {
                // Number 0 marks a caller's query, any other the walk that posted the request. If
                // walk 3 was stopped, m_walk is 0 or already 4, and a late request numbered 3 is
                // dropped.
                unsigned walk = static_cast<const MediaFileQueryRequestMessage*>(message)->walk();
                // A sub-folder of a walk that has ended since.
                if (walk != 0 && walk != m_walk) break;
                if (walk == 0) {
                    // A caller's new query: a walk still running ends here, its folders closed.
                    if (m_walk != 0) {
                        closeAll();
                        m_listed = 0;
                        m_lastHandOff = 0;
                    }
                    m_walk = ++m_walks;
                    // When the counter wraps round to 0 the number is skipped, because 0 means
                    // that no walk is running.
                    if (m_walk == 0) m_walk = ++m_walks;
                }
                changeState(STARTING);
                request = message;
                break;
            }
            case MediaFileQueryStopMessage::MessageType: {
                // Pairs with the increment in stopQuery; from here on, hand-offs wait for the
                // consumer again unless further stops are queued.
                --m_stopsPending;
                m_walk = 0;
                changeState(CLOSING);
                // The hand-off semaphore starts again at one unit.
                while (m_semaphore.waitTimeout(0)) {
                }
                m_semaphore.signal();
                if (static_cast<const MediaFileQueryStopMessage*>(message)->isAcknowledgeRequested()) {
                    for (AnyMediaFileReaderEventsObserver* observer : m_observers) {
                        if (observer != nullptr) observer->mediaFileReadStopCompletedEvent();
                    }
                }
                // The results go only after the acknowledgement, so entries and file details still
                // exist while the observers handle that event.
                clearResults();
                break;
            }
            case TerminateMessage::MessageType:
                // The return skips the delete at the end of the loop, so the message is freed
                // here.
                delete message;
                closeAll();
                return;
            default: break;
            }
        }
        switch (m_state) {
        case STARTING:
            if (request != nullptr) startFolder(request);
            break;
        case LISTING: listNext(); break;
        case CLOSING: {
            closeAll();
            // A walk that ran to its end gets here when the wait passes without a message; it
            // hands off the remaining entries and announces completion. A stop gets here with its
            // message in hand, and does neither.
            bool complete = message == nullptr;
            if (complete) handOff();
            m_listed = 0;
            m_lastHandOff = 0;
            m_depth = 0;
            m_walk = 0;
            // Idle before the completion goes out: a consumer that sets the reader up again
            // on hearing it finds the setters open.
            changeState(IDLE);
            if (complete) announceCompletion();
            break;
        }
        case IDLE: break;
        }
        delete message;
    }
}

// A negative maximum means no limit. With 0 the walk closes before its first folder is opened.
bool MediaFileReader::maximumReached() const { return m_maxFileCount >= 0 && m_listed >= m_maxFileCount; }

void MediaFileReader::startFolder(const AnyMessage* message) {
    if (maximumReached()) {
        changeState(CLOSING);
        return;
    }
    const MediaFileQueryRequestMessage* request = static_cast<const MediaFileQueryRequestMessage*>(message);
    m_osPath = request->osPath();
    m_path = request->path();
    // An inode of 0 stands for an unknown identity, which leadsBackIntoWalk does not compare.
    if (!identify(m_osPath, m_device, m_inode)) m_device = m_inode = 0;
    UString pattern(m_osPath);
    if (!endsWith(pattern, '*')) {
        if (!endsWith(pattern, '/')) pattern.append("/");
        pattern.append("*");
    }
    m_handle = nullptr;
    if (ZAZ_FsFindFirstFile(pattern.charArray(), &m_find, &m_handle) != ZAZ_FS_OK) {
        m_handle = nullptr;
        // A sub-folder that cannot be opened is passed over and its parent goes on; a top folder
        // that cannot be opened ends the walk.
        if (!m_stack.empty()) {
            resumeParent();
            changeState(LISTING);
        } else {
            changeState(CLOSING);
        }
        return;
    }
    // Opening the search has already delivered the first entry. If that entry was a folder now
    // being descended into, the state must stay STARTING until its request arrives.
    if (handleItem() == ITEM_DONE) changeState(LISTING);
}

void MediaFileReader::listNext() {
    if (maximumReached()) {
        changeState(CLOSING);
        return;
    }
    if (m_handle != nullptr && ZAZ_FsFindNextFile(m_handle, &m_find) == ZAZ_FS_OK) {
        // The result is not needed here, as startQueryForDirectory has already set the state when
        // it descended or ended the walk.
        handleItem();
        return;
    }
    if (!m_stack.empty()) {
        // The finished folder's handle is closed first, because resumeParent overwrites m_handle
        // with the parent's. The top folder's handle is left to closeAll.
        if (m_handle != nullptr) ZAZ_FsFindClose(m_handle);
        m_handle = nullptr;
        resumeParent();
    } else {
        changeState(CLOSING);
    }
}

void MediaFileReader::closeAll() {
    if (m_handle != nullptr) ZAZ_FsFindClose(m_handle);
    m_handle = nullptr;
    // Each record owns the open search of a folder above the current one, so a walk ended deep in
    // the tree has several handles to close.
    for (FileStackData* record : m_stack) {
        if (record->handle != nullptr) ZAZ_FsFindClose(record->handle);
        delete record;
    }
    m_stack.clear();
    m_depth = 0;
}

MediaFileReader::ItemResult MediaFileReader::handleItem() {
    // Both names are cut at the end of their arrays, so the string functions below always meet a
    // terminator.
    m_find.shortName[sizeof m_find.shortName - 1] = 0;
    m_find.longName[sizeof m_find.longName - 1] = 0;
    // The long name is for display and for telling the file's kind; paths for the file system are
    // built from the short name.
    const char* name = m_find.longName;
    if (m_find.type == ZAZ_FS_TYPE_DIRECTORY) {
        if (std::strcmp(m_find.shortName, ".") == 0 || std::strcmp(m_find.shortName, "..") == 0) return ITEM_DONE;
        if (ignoreFolder()) return ITEM_DONE;
        // A recursive walk enters folders without listing them. Otherwise they become entries,
        // whatever kind was asked for.
        if (m_recursive) return startQueryForDirectory();
        if (childOsPath(m_find.shortName, false).byteLength() > MAX_OS_PATH) {
            ++m_overlongLeftOut;
            trace_output(&s_tracer, 3, 1, 0, trace_string("folder %s in %s left out: its path is too long\n", name, m_osPath.charArray()));
            return ITEM_DONE;
        }
        addItem(MEDIA_FILE_FOLDER);
        return ITEM_DONE;
    }
    MediaFileType kind = m_typeHelper != nullptr ? m_typeHelper->parseAndSetType(UString(name)) : MEDIA_FILE_UNKNOWN;
    // MEDIA_FILE_ALL takes the five kinds named here, so files of unknown kind stay out. A query
    // for video also brings subtitles; other queries need an exact match. Without a type helper
    // every file counts as unknown.
    bool accepted = (m_kind == MEDIA_FILE_ALL && (kind == MEDIA_FILE_PICTURE || kind == MEDIA_FILE_AUDIO || kind == MEDIA_FILE_VIDEO ||
                                                 kind == MEDIA_FILE_KIND_5 || kind == MEDIA_FILE_SUBTITLE)) ||
                    kind == m_kind || (m_kind == MEDIA_FILE_VIDEO && kind == MEDIA_FILE_SUBTITLE);
    if (!accepted) return ITEM_DONE;
    if (childOsPath(m_find.shortName, false).byteLength() > MAX_OS_PATH) {
        ++m_overlongLeftOut;
        trace_output(&s_tracer, 3, 1, 0, trace_string("file %s in %s left out: its path is too long\n", name, m_osPath.charArray()));
        return ITEM_DONE;
    }
    addItem(kind);
    return ITEM_DONE;
}

bool MediaFileReader::ignoreFolder() const {
    const char* name = m_find.longName;
    // A UTF-8 byte order mark before the name would defeat the prefix tests.
    if (std::strncmp(name, "\xEF\xBB\xBF", 3) == 0) name += 3;
    std::string upper(name);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    // Only the beginning is compared, so "Recycled2" is left out as well.
    if (beginsWith(upper, "SYSTEM VOLUME INFORMATION") || beginsWith(upper, "RECYCLED")) return true;
    // The recordings folder counts only where the current path begins with the internal drive's
    // specification.
    return m_recordingsFolder.byteLength() > 0 && beginsWith(upper, m_recordingsFolder.charArray()) &&
           std::strncmp(m_osPath.charArray(), m_internalDrive.charArray(), m_internalDrive.byteLength()) == 0;
}

MediaFileReader::ItemResult MediaFileReader::startQueryForDirectory() {
    UString osPath = childOsPath(m_find.shortName, false);
    if (osPath.byteLength() > MAX_OS_PATH) {
        ++m_overlongLeftOut;
        trace_output(&s_tracer, 3, 1, 0, trace_string("folder %s in %s left out: its path is too long\n", m_find.longName, m_osPath.charArray()));
        return ITEM_DONE;
    }
    // m_depth is the number of folders above the current one. The top folder has 0, so a folder 64
    // levels below it is still listed, but its sub-folders are not entered.
    if (m_depth >= MAX_DEPTH) {
        ++m_foldersLeftOut;
        trace_output(&s_tracer, 3, 1, 0, trace_string("folder %s left out: deeper than %d folders\n", osPath.charArray(), int(MAX_DEPTH)));
        return ITEM_DONE;
    }
    if (leadsBackIntoWalk(osPath)) {
        ++m_foldersLeftOut;
        trace_output(&s_tracer, 3, 1, 0, trace_string("folder %s left out: it leads back into the walk\n", osPath.charArray()));
        return ITEM_DONE;
    }
    // The record keeps the parent's open search, paths and identity, so that resumeParent can go
    // on with the entry after this folder.
    FileStackData* record = new (std::nothrow) FileStackData{m_handle, m_path, m_osPath, m_device, m_inode};
    if (record == nullptr) return ITEM_DONE;
    UString path = joined(m_path, m_find.longName);
    MediaFileQueryRequestMessage* request = new (std::nothrow) MediaFileQueryRequestMessage(osPath, path, m_walk);
    ++m_depth;
    m_stack.push_back(record);
    // The handle now belongs to the record; left here as well, it would be closed twice by
    // closeAll.
    m_handle = nullptr;
    changeState(STARTING);
    if (request == nullptr || !postToSelf(request)) {
        // Without the sub-folder's request the walk cannot go on: it ends here, announced.
        delete request;
        trace_output(&s_tracer, 3, 1, 0, trace_string("sub-folder request for %s refused: the walk ends\n", osPath.charArray()));
        closeAll();
        handOff();
        m_listed = 0;
        m_lastHandOff = 0;
        m_walk = 0;
        changeState(IDLE);
        announceCompletion();
        // ITEM_ENDED keeps startFolder from asking for LISTING after the walk is over.
        return ITEM_ENDED;
    }
    return ITEM_DESCENDED;
}

// Needs a record on the stack; both callers check that first.
void MediaFileReader::resumeParent() {
    --m_depth;
    FileStackData* record = m_stack.back();
    m_stack.pop_back();
    m_handle = record->handle;
    m_osPath = record->osPath;
    m_path = record->path;
    m_device = record->device;
    m_inode = record->inode;
    delete record;
}

UString MediaFileReader::childOsPath(const char* shortName, bool singleCharacterRule) const {
    // Under this rule a one-byte folder path gets no separator: "a" and "x" give "ax" instead of
    // "a/x". Only the path for the audio tags asks for it.
    if (singleCharacterRule && m_osPath.byteLength() == 1) {
        UString result(m_osPath);
        result.append(shortName);
        return result;
    }
    return joined(m_osPath, shortName);
}

// Finds the device and inode behind a specification, which stay the same whatever path or link
// leads to the folder. Returns false without touching either value when the path is too long,
// cannot be converted or cannot be examined.
bool MediaFileReader::identify(const UString& osPath, uint64_t& device, uint64_t& inode) {
    char platform[ZAZ_FS_PATH_SIZE];
    if (osPath.byteLength() >= sizeof platform) return false;
    // A drive's top folder is named with its "/".
    UString specification(osPath);
    if (!endsWith(specification, '/')) specification.append("/");
    if (ZAZ_FsFilespecToPlatformPath(specification.charArray(), platform) != ZAZ_FS_OK) return false;
    struct stat info;
    if (::stat(platform, &info) != 0) return false;
    device = uint64_t(info.st_dev);
    inode = uint64_t(info.st_ino);
    return true;
}

bool MediaFileReader::leadsBackIntoWalk(const UString& osPath) const {
    uint64_t device = 0, inode = 0;
    // A folder that cannot be identified is walked; the limits on depth and path length still end
    // a loop through it.
    if (!identify(osPath, device, inode)) return false;
    if (m_inode != 0 && device == m_device && inode == m_inode) return true;
    // Only the folders above are compared, so a link to a folder already finished elsewhere is
    // walked again.
    for (const FileStackData* record : m_stack) {
        if (record->inode != 0 && record->device == device && record->inode == inode) return true;
    }
    return false;
}

void MediaFileReader::addItem(MediaFileType kind) {
    CoreAnyFileInfo* info = nullptr;
    if (kind == MEDIA_FILE_PICTURE && m_image != nullptr) {
        UString path = childOsPath(m_find.shortName, false);
        // Starts each picture with empty details, so that nothing carries over from the one
        // before.
        m_exif = EXIFDetails();
        if (m_image->decodeEXIF(path.charArray(), &m_exif)) info = new (std::nothrow) CorePictureFileInfo(m_exif);
    } else if (kind == MEDIA_FILE_AUDIO) {
        UString path = childOsPath(m_find.shortName, true);
        m_mplib.setAudioFile(path.charArray());
        UString artist = taken(m_mplib.artist(m_characterTable));
        UString title = taken(m_mplib.title(m_characterTable));
        UString album = taken(m_mplib.album(m_characterTable));
        UString genre = taken(m_mplib.genre(m_characterTable));
        unsigned duration = m_mplib.duration();
        m_mplib.setAudioFile(nullptr);
        // A genre in parentheses is the number of a version 1 genre.
        if (genre.byteLength() >= 2 && genre.charArray()[0] == '(') {
            std::string digits(genre.charArray() + 1, genre.byteLength() - 2);
            const char* name = mp_genre_name(unsigned(std::atoi(digits.c_str())) & 0xFF);
            if (name != nullptr) genre = name;
        }
        // Duration alone is not enough for file details; an untagged file is still listed, with a
        // null fileInfo.
        if (!title.isEmpty() || !artist.isEmpty() || !album.isEmpty() || !genre.isEmpty())
            info = new (std::nothrow) CoreAudioFileInfo(title, artist, album, genre, duration);
    }
    // The reader owns the details and the entries only point to them. They must outlive every
    // batch that refers to them, so only clearResults frees them.
    if (info != nullptr) m_fileInfos.push_back(info);
    CoreDirectoryListEntry entry;
    entry.path = m_path;
    entry.osPath = m_osPath;
    entry.name = m_find.longName;
    entry.shortName = m_find.shortName;
    entry.kind = kind;
    // Whole KiB, rounded down: 1536 bytes give 1, and 1023 give 0. The high half is widened before
    // the shift, so sizes from 4 GiB up are kept.
    entry.sizeKiB = kind == MEDIA_FILE_FOLDER ? 0 : (((uint64_t(m_find.sizeHigh) << 32) | m_find.sizeLow) >> 10);
    entry.reserved1 = m_find.reserved1;
    entry.fileInfo = info;
    entry.reserved2 = m_find.reserved3;
    m_collect.push_back(entry);
    ++m_listed;
    // With a count of 10 and 23 entries, batches go out at 10 and 20, and the closing step hands
    // off the last 3.
    if (m_listed % m_informCount == 0) handOff();
}

void MediaFileReader::handOff() {
    // Must be raised before the count of stops is read; stopQuery relies on this order.
    m_waitingForConsumer = true;
    // A stop posted before this wait began releases it as one posted during it would.
    if (m_stopsPending.load() > 0) m_waitingForConsumer = false;
    else m_semaphore.wait();
    bool waiting = true;
    // A stop released the wait: nothing is handed off.
    if (!m_waitingForConsumer.compare_exchange_strong(waiting, false)) return;
    {
        std::lock_guard<std::mutex> hold(m_handOffLock);
        // Entries added since the last batch. It can be 0 at the end of a walk, for example after
        // exactly 20 entries with a count of 10; the progress event is sent all the same.
        m_batchSize = m_listed - m_lastHandOff;
        m_handOff.clear();
        size_t count = size_t(m_batchSize) < m_collect.size() ? size_t(m_batchSize) : m_collect.size();
        m_handOff.assign(m_collect.begin(), m_collect.begin() + long(count));
    }
    m_lastHandOff = m_listed;
    m_collect.clear();
    ZIDAD_Sleep(5);
    // The lock is released by now, so an observer can call getBuffer from within the event without
    // blocking on it.
    for (AnyMediaFileReaderEventsObserver* observer : m_observers) {
        if (observer != nullptr) observer->mediaFileReadProgressEvent();
    }
}

void MediaFileReader::announceCompletion() {
    for (AnyMediaFileReaderEventsObserver* observer : m_observers) {
        if (observer != nullptr) observer->mediaFileReadCompletedEvent();
    }
}

void MediaFileReader::clearResults() {
    m_collect.clear();
    {
        std::lock_guard<std::mutex> hold(m_handOffLock);
        m_handOff.clear();
        m_batchSize = 0;
    }
    // Entries in both lists point to these details, so the lists are emptied first.
    for (CoreAnyFileInfo* info : m_fileInfos) delete info;
    m_fileInfos.clear();
}
