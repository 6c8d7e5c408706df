/*
 * Builds a list of one kind of file from a folder's contents and steps through it. An entry holds
 * an index into those contents and its two neighbours in the shuffled ring, so names, paths and
 * playable marks are looked up through the entry when asked for. The playing index, the shuffle
 * beginning and the ring links are positions in the list, which updateAfterDelete has to shift
 * when an entry goes. Stepping returns an index without making it current; that takes
 * setPlayingFile.
 */
#include "app/mediabrowser/PlayList.h"

#include "app/mediabrowser/MBFolderNavigator.h"
#include "utilities/QuoltTracer.h"

#include <cstdlib>
#include <ctime>

namespace {
QuoltTracer s_tracer("app/mediabrowser/playlist", true);
}

void PlayList::create(MBFolderNavigator* navigator, int onlyIndex) {
    CountedPointerOfMBAnyFolderContents contents;
    // The null contents empty the list and clear the OS path. m_displayPath only fills the
    // parameter here: the assignment is not reached, so the old display path stays.
    if (navigator == nullptr) {
        create(contents, IVRAFilePath(), m_displayPath, onlyIndex);
        return;
    }
    navigator->getCurrentFolderContents(contents);
    create(contents, navigator->getCurrentOsDirectory(), navigator->getCurrentPathForDisplay(), onlyIndex);
}

void PlayList::create(const CountedPointerOfMBAnyFolderContents& contents, const IVRAFilePath& osPath, const UString& displayPath, int onlyIndex) {
    m_entries.list.clear();
    m_osPath = IVRAFilePath();
    m_entries.contents = contents;
    if (!m_entries.contents.isNull() && m_entries.contents->size() > 0) {
        m_osPath = osPath;
        m_displayPath = displayPath;
        int n = m_entries.contents->size();
        for (int i = 0; i < n; ++i) {
            if (m_entries.contents->getFileType(i) != m_kind) continue;
            // Index 0 is the parent entry and never a file to play, so 0 is free to mean no
            // restriction. With onlyIndex 7 the list gets one entry, or none when entry 7 is of
            // another kind.
            if (onlyIndex != 0 && i != onlyIndex) continue;
            m_entries.list.push_back(PlayListEntry{-1, -1, i});
        }
        randomizeShuffledList();
    }
    m_playing = -1;
    trace_output(&s_tracer, 3, 1, 0, trace_string("play list of kind %d: %d files of \"%s\"\n", int(m_kind), size(), m_osPath.getRawPath()));
}

// Shuffles the list positions and links them into one closed ring; the list itself stays in folder
// order. For three files and the order 2, 0, 1 the ring is 2 to 0 to 1 and back to 2. A single
// file becomes its own neighbour on both sides.
void PlayList::randomizeShuffledList() {
    srand(static_cast<unsigned>(time(nullptr)));
    int n = size();
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i;
    for (int i = 0; i + 1 < n; ++i) std::swap(order[i], order[i + rand() % (n - i)]);
    for (int i = 0; i < n; ++i) {
        int a = order[i], b = order[(i + 1) % n];
        m_entries.list[a].next = b;
        m_entries.list[b].previous = a;
    }
}

void PlayList::setShuffleProperly(bool on) {
    if (m_shuffle == on) return;
    m_shuffle = on;
    // The ring has no end of its own, so the file now playing marks where a round starts and
    // stops; it is -1 when nothing plays.
    if (on) m_shuffleBeginning = m_playing;
}

int PlayList::getPlayingFile() const { return m_playing >= -1 && m_playing < size() ? m_playing : -1; }

void PlayList::setPlayingFile(int p) { m_playing = p >= -1 && p < size() ? p : -1; }

void PlayList::setPlayingFileByOsName(const IVRAFilePath& path) {
    m_playing = -1;
    for (int p = 0; p < size(); ++p) {
        if (getOSFilePath(p) == path) {
            m_playing = p;
            return;
        }
    }
}

// Steps first and tests afterwards, so without wrap the walk ends on arriving at the start again.
// The budget bounds a walk in which nothing is playable: with 3 files and file 0 playing, wrap
// tries 1, 2 and 0, and the fourth step uses up the budget and gives -1.
int PlayList::getNextInternal(bool wrap) {
    int p = getPlayingFile();
    if (p == -1) return -1;
    int start = m_shuffle ? m_shuffleBeginning : 0;
    // No position equals -1, so without this test the walk would never meet its start and would
    // run on round the ring.
    if (m_shuffle && !wrap && m_shuffleBeginning == -1) return -1;
    for (int budget = size() + 1;;) {
        p = m_shuffle ? m_entries.list[p].next : (p + 1 >= size() ? 0 : p + 1);
        --budget;
        if (!wrap && p == start) return -1;
        if (budget <= 0) return -1;
        if (isFilePlayable(p)) return p;
    }
}

// Tests for the start before stepping, the reverse of getNextInternal: the start itself can still
// be returned, but nothing before it.
int PlayList::getPreviousInternal(bool wrap) {
    int p = getPlayingFile();
    if (p == -1) return -1;
    int start = m_shuffle ? m_shuffleBeginning : 0;
    for (int budget = size() + 1;;) {
        --budget;
        if (!wrap && p == start) return -1;
        if (budget <= 0) return -1;
        p = m_shuffle ? m_entries.list[p].previous : (p - 1 < 0 ? size() - 1 : p - 1);
        if (p < 0) return -1;
        if (isFilePlayable(p)) return p;
    }
}

// A valid index also implies contents that are not null, since entries are added only from such
// contents and create clears the list before replacing them. The accessors below therefore check
// the index alone.
UString PlayList::getFileName(int p) { return valid(p) ? m_entries.contents->getFileName(m_entries.list[p].folderIndex) : UString(); }

bool PlayList::isFilePlayable(int p) { return valid(p) && m_entries.contents->isFilePlayable(m_entries.list[p].folderIndex); }

void PlayList::setFilePlayable(int p, bool playable) {
    if (valid(p)) m_entries.contents->setFilePlayable(m_entries.list[p].folderIndex, playable);
}

bool PlayList::isFileOnLocalDisk(int p) { return valid(p) && m_entries.contents->isFileOnLocalDisk(m_entries.list[p].folderIndex); }

IVRAFilePath PlayList::getOSFilePath(int p) { return valid(p) ? m_entries.contents->getFilePath(m_entries.list[p].folderIndex) : IVRAFilePath(); }

IVRADlnaMediaObjectPtr PlayList::getDlnaMediaObject(int p) {
    return valid(p) ? m_entries.contents->getDlnaMediaObject(m_entries.list[p].folderIndex) : IVRADlnaMediaObjectPtr();
}

int PlayList::folderIndexToPlaylistIndex(int f) {
    if (f < 0 || m_entries.contents.isNull() || f >= m_entries.contents->size() || m_entries.list.empty()) return -1;
    // Plain subtraction, which relies on the listed files standing side by side in the folder:
    // with the first entry at folder index 4, folder index 6 is list position 2.
    int d = f - m_entries.list[0].folderIndex;
    return d >= 0 && d < size() ? d : -1;
}

int PlayList::playlistIndexToFolderIndex(int p) const { return valid(p) ? m_entries.list[p].folderIndex : -1; }

void PlayList::updateAfterDelete(int p, int f) {
    ArrayOfPlayListEntry& list = m_entries.list;
    if (valid(p)) {
        // Must come before the unlinking and the erase, while the entry's next is still at hand.
        // An entry that is its own next is the last one left, so no beginning remains.
        if (p == m_shuffleBeginning) {
            m_shuffleBeginning = list[p].next;
            if (m_shuffleBeginning == p) m_shuffleBeginning = -1;
        }
        int next = list[p].next, previous = list[p].previous;
        if (previous >= 0 && previous < size()) list[previous].next = next;
        if (next >= 0 && next < size()) list[next].previous = previous;
        list.erase(list.begin() + p);
        // Links past p now point one place too far. In the ring 0, 2, 1, deleting 1 first joins 2
        // and 0; then old position 2 becomes 1 and the links to it follow.
        for (PlayListEntry& entry : list) {
            if (entry.next > p) --entry.next;
            if (entry.previous > p) --entry.previous;
        }
        if (m_playing == p)
            m_playing = -1;
        else if (m_playing > p)
            --m_playing;
        if (m_shuffleBeginning > p) --m_shuffleBeginning;
    }
    // Runs for p = -1 too: deleting a file of another kind still moves the later folder entries up
    // by one.
    for (PlayListEntry& entry : list)
        if (entry.folderIndex > f) --entry.folderIndex;
}
