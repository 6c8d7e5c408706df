#include "porting/media/zaz_section_filter.h"

#include "platform/chip/Demux.h"
#include "platform/kernel/plat_refusal.h"
#include "porting/media/zaz_audio.h"
#include "porting/media/zaz_section_partition.h"
#include "porting/media/zaz_tpdata.h"
#include "porting/media/zaz_ts_player.h"
#include "porting/media/zaz_video.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_guard.h"
#include "utilities/os/zidad_memory.h"
#include "utilities/os/zidad_os.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <cstring>
#include <utility>

#define SA_INFO() ZIDAD_DebugPrintf("ZAZ_SECTION_ACQUISITION INFO: %4d : %s() ", __LINE__, __func__)

namespace {

enum {
    FILTERS = ZAZ_FILTERS_PER_BANK,
    BANKS = ZAZ_FILTER_BANKS,
    CHIP_BUFFER_SIZE = 8192,
    LARGEST_CONTIGUOUS_MESSAGE = 4096,
    REASSEMBLY_SIZE = 4096,
    PARTITION_SIZE = 0x100000,
    READY_QUEUE_SIZE = 250,
    DISTRIBUTION_QUEUE_SIZE = 500,
    THREAD_STACK = 1024,
    THREAD_PRIORITY = 2,
    DISTRIBUTION_WAIT_MS = 10800000,
    NOTICE_RETRIES = 10,
    NOTICE_RETRY_MS = 100
};

// Message types of the two bank queues.
enum { MSG_DATA = 1, MSG_OVERFLOW = 2, MSG_END = 3 };

// Filter states.
enum { STATE_FREE = 0, STATE_ACTIVE = 1, STATE_STOPPED = 2 };

// What kind of request a filter serves.
enum { KIND_ORDINARY = 0, KIND_CA = 1, KIND_POS_NEG = 2 };

struct Bank;
struct FilterRecord;

// The call-back context of a chip message: the filter that holds the message now. A running
// message moves to another filter of its chain when its holder is cancelled.
struct MessageContext {
    std::atomic<FilterRecord*> owner;
    // Of the message's overflows, those already counted as lost (its bank's section-ready thread).
    uint64_t overflowsCounted;
};

// One of the 25 filters of a bank.
struct FilterRecord {
    int state;
    unsigned slot;
    unsigned bankIndex;
    unsigned chipBufferSize;
    unsigned delivered;
    // A section the chip handed over in two pieces.
    unsigned expected;
    unsigned held;
    unsigned char partial[REASSEMBLY_SIZE];
    ZAZ_SectionFilterRequest request;
    ZIDAD_Semaphore lock;
    SectionFilter* lastMessage;  // the chip message last opened for this slot, kept for reuse
    MessageContext* lastContext; // its call-back context
    SectionFilter* message;      // the chip message in use; null when another filter holds the PID
    SectionFilter::StartSettings startSettings;
    ZAZ_DeviceSource pidChannelSource;
    PidChannel* pidChannel;
    unsigned pending;  // blocks waiting in the distribution queue
    ZIDAD_MessageQueue* readyQueue;
    ZIDAD_MessageQueue* distributionQueue;
    FilterRecord* previous;  // the chain of filters on the same PID
    FilterRecord* next;
    ZIDAD_Time_t requestTime;
    // Counts the requests this slot has served; stamped on each block so that blocks of an
    // earlier request are never handed to a later one.
    uint32_t sequence;
    // A filter cancelled while it held the chip filter of a chain: its blocks still queued (of
    // the retired request) go to the chain it left, and the slot waits for them before it is
    // taken again.
    uint32_t retiredSequence;
    unsigned retiredPending;
    unsigned retiredPid;
    FilterRecord* heir;
    int kind;
    // The filter bytes the request itself asks for, applied to every section handed to this
    // filter whoever holds the chip filter of its PID.
    SectionFilter::FilterBytes ownBytes;
    uint8_t negativeCoefficient[12];
    uint8_t negativeMask[12];
    uint32_t caWord;
    Bank* bank;
    // Set when the requester cancelled the filter from inside one of its own call-backs: no
    // section reaches it any more, and the distribution thread frees it once the block it was
    // handing out is done.
    std::atomic<bool> cancelRequested;
    // The at-once data-ready notice found the section-ready queue full (the delivering thread);
    // the call-back that follows on the demux's call-back thread retries one time fewer.
    std::atomic<bool> noticeRefused;
};

struct Bank {
    ZAZ_DeviceSource source;
    unsigned index;
    SectionPartition partition;
    ZIDAD_Semaphore lock;
    FilterRecord filters[FILTERS];
    ZIDAD_Thread readyThread;
    ZIDAD_MessageQueue* readyQueue;
    ZIDAD_Thread distributionThread;
    ZIDAD_MessageQueue* distributionQueue;
    std::atomic<bool> closing;
    // A requester cancelled a filter from a call-back (see FilterRecord::cancelRequested).
    std::atomic<bool> deferredCancels;
    // Sections the chip refused because a filter's ring was full, and blocks read from the chip
    // that found no room in the partition or the distribution queue.
    std::atomic<unsigned> sectionsLost;
    std::atomic<unsigned> blocksLost;
};

Bank g_banks[BANKS];
bool g_bankInitialised[BANKS];
// Held while a bank is built or torn down, and while the counters hook looks at the banks.
std::mutex g_bankLife;

// The bank whose distribution thread this is (null on every other thread): requesters' call-backs
// run there, holding the bank's lock.
thread_local Bank* t_distributingBank = nullptr;

// The banks' threads tell their progress here (a notice served, a block handed out), for
// zaz_filter_bank_wait_idle.
std::mutex g_idleMutex;
std::condition_variable g_progress;
// Callers inside zaz_filter_bank_wait_idle. A waiter counts itself before it looks at the state,
// and a bank thread changes the state before it looks at the count, so a waiter the count misses
// sees the change itself.
std::atomic<unsigned> g_idleWaiters{0};

// Told only once no bank holds a block, and only when somebody waits: a waiter wants nothing less,
// and the threads need not take the lock after every block when nobody does.
void tellProgress() {
    if (SectionPartition::blocksInUse() != 0 || g_idleWaiters.load() == 0) return;
    { std::lock_guard<std::mutex> lock(g_idleMutex); }
    g_progress.notify_all();
}

unsigned bankIndexFor(ZAZ_DeviceSource source) {
    if (source == 1) return 1;
    if (source == ZAZ_SOURCE_TS_FILE_PLAYER) return 2;
    return 0;
}

Bank* bankFor(ZAZ_DeviceSource source) { return &g_banks[bankIndexFor(source)]; }

bool bankInitialised(const Bank* bank) { return bank->partition.exists(); }

// The demux input whose PID channels a source uses.
DemuxInput* inputFor(ZAZ_DeviceSource source) {
    Demux& demux = Demux::instance();
    if (source == ZAZ_SOURCE_TS_FILE_PLAYER) return demux.playback(ZAZ_PLAYBACK_INPUT_TS_PLAYER);
    if (source == ZAZ_SOURCE_RECORDING_PLAYBACK || source == ZAZ_SOURCE_MEDIA_PLAYER) {
        return demux.playback(ZAZ_PLAYBACK_INPUT_RECORDING);
    }
    return demux.parserBand(get_parser_band_handle(source));
}

// The transport-stream player's channels are opened and closed through it.
PidChannel* openPidChannel(ZAZ_DeviceSource source, unsigned pid) {
    if (source == ZAZ_SOURCE_TS_FILE_PLAYER) return get_pid_channel_ts_player(pid, nullptr);
    return Demux::instance().openPidChannel(inputFor(source), pid);
}

void closePidChannel(PidChannel* channel) {
    if (channel != nullptr && &channel->input() == inputFor(ZAZ_SOURCE_TS_FILE_PLAYER)) {
        close_pid_channel_ts_player(channel);
        return;
    }
    Demux::instance().closePidChannel(channel);
}

void lockFilter(FilterRecord* f) { ZIDAD_SemaphoreWait(f->lock); }
void unlockFilter(FilterRecord* f) { ZIDAD_SemaphoreSignal(f->lock); }

unsigned roundUp4(unsigned n) { return (n + 3u) & ~3u; }

// --- filter bytes ---------------------------------------------------------------------------

// The chip bytes of an ordinary request: table id, extension, excluded version.
void requestBytes(const ZAZ_SectionFilterRequest& r, SectionFilter::FilterBytes* bytes) {
    SectionFilter::getDefaultFilterBytes(bytes);
    bytes->mask[0] = r.anyTableId ? 0xFF : 0x00;
    bytes->coefficient[0] = r.anyTableId ? 0 : static_cast<unsigned char>(r.tableId);
    bytes->mask[2] = r.anyExtension ? 0xFF : 0x00;
    bytes->coefficient[2] = r.anyExtension ? 0 : static_cast<unsigned char>(r.extension >> 8);
    bytes->mask[3] = r.anyExtension ? 0xFF : 0x00;
    bytes->coefficient[3] = r.anyExtension ? 0 : static_cast<unsigned char>(r.extension);
    bytes->coefficient[4] = r.anyVersion ? 0 : static_cast<unsigned char>((r.version & 0x1F) << 1);
    bytes->exclusion[4] = r.anyVersion ? 0xFF : 0xC1;
}

// The bytes of the catch-all filter that a filter holding a shared PID uses.
void catchAllBytes(SectionFilter::FilterBytes* bytes) {
    SectionFilter::getDefaultFilterBytes(bytes);
    bytes->mask[0] = bytes->mask[2] = bytes->mask[3] = 0xFF;
    bytes->coefficient[0] = bytes->coefficient[2] = bytes->coefficient[3] = 0;
    bytes->exclusion[4] = 0xFF;
    bytes->coefficient[4] = 0;
}

bool isCatchAll(const FilterRecord* f) {
    return f->request.anyTableId != 0 && f->request.anyExtension != 0 && f->request.anyVersion != 0;
}

// Whether the filter's chip filter runs with the catch-all bytes.
bool holdsCatchAll(const FilterRecord* f) {
    SectionFilter::FilterBytes bytes;
    catchAllBytes(&bytes);
    return std::memcmp(&bytes, &f->startSettings.filter, sizeof bytes) == 0;
}

// --- chip call-backs (the demux's call-back thread; the at-once notice: the delivering one) ---

// attempted: refusals already met (the at-once notice's).
void postNotice(FilterRecord* f, int type, unsigned attempted = 0) {
    ZIDAD_Message message = {{static_cast<uintptr_t>(type), reinterpret_cast<uintptr_t>(f), 0}};
    for (unsigned attempt = attempted; attempt < NOTICE_RETRIES; ++attempt) {
        if (f->bank->closing.load()) return;
        if (ZIDAD_MessageSend(f->readyQueue, &message, 0)) return;
        ZIDAD_Sleep(NOTICE_RETRY_MS);
    }
}

// The chip has sections for the filter: a notice for the section-ready thread, retried for about
// a second when its queue is full.
FilterRecord* ownerOf(void* context) { return static_cast<MessageContext*>(context)->owner.load(); }

void SA_SectionReadyCallback(void* context, int) {
    FilterRecord* f = ownerOf(context);
    postNotice(f, MSG_DATA, f->noticeRefused.exchange(false) ? 1 : 0);
}

// The same notice given at once on the thread that delivers the chip's packets, when the queue
// takes it without waiting; a full queue leaves it to the call-back above, whose retries count
// this refusal as their first.
bool SA_SectionReadyAtOnce(void* context, int) {
    FilterRecord* f = ownerOf(context);
    if (f->bank->closing.load()) return true;
    ZIDAD_Message message = {{static_cast<uintptr_t>(MSG_DATA), reinterpret_cast<uintptr_t>(f), 0}};
    if (ZIDAD_MessageSend(f->readyQueue, &message, 0)) return true;
    f->noticeRefused = true;
    return false;
}

// The chip's buffer overflowed: a notice for the section-ready thread, waiting as long as the
// bank runs.
void SA_BufferOverflowCallback(void* context, int) {
    FilterRecord* f = ownerOf(context);
    ZIDAD_Message message = {{static_cast<uintptr_t>(MSG_OVERFLOW), reinterpret_cast<uintptr_t>(f), 0}};
    while (!f->bank->closing.load()) {
        if (ZIDAD_MessageSend(f->readyQueue, &message, NOTICE_RETRY_MS)) return;
    }
}

// The chip's length and CRC reports: the system takes sections as the message filter delivers them.
void SA_IgnoredCallback(void*, int) {}

// Closes the slot's chip message and frees its context (no call-back of it runs afterwards).
void closeMessage(FilterRecord* f) {
    if (f->lastMessage != nullptr) Demux::instance().closeSectionFilter(f->lastMessage);
    delete f->lastContext;
    f->lastMessage = nullptr;
    f->lastContext = nullptr;
}

// Opens the slot's chip message, or reuses the one it has when its buffer size still matches.
SectionFilter* openMessage(FilterRecord* f) {
    if (f->lastMessage != nullptr && f->lastMessage->openSettings().bufferSize == f->chipBufferSize) return f->lastMessage;
    closeMessage(f);
    MessageContext* context = new (std::nothrow) MessageContext;
    if (context == nullptr) return nullptr;
    context->owner = f;
    context->overflowsCounted = 0;
    SectionFilter::OpenSettings settings;
    SectionFilter::getDefaultOpenSettings(&settings);
    settings.bufferSize = f->chipBufferSize;
    settings.largestContiguousSection = LARGEST_CONTIGUOUS_MESSAGE;
    settings.dataReady = SectionFilter::Callback{SA_SectionReadyCallback, context, 0};
    settings.dataReadyAtOnce = SectionFilter::AtOnceCallback{SA_SectionReadyAtOnce, context, 0};
    settings.overflow = SectionFilter::Callback{SA_BufferOverflowCallback, context, 0};
    settings.psiLengthError = SectionFilter::Callback{SA_IgnoredCallback, context, 0};
    settings.crcError = SectionFilter::Callback{SA_IgnoredCallback, context, 0};
    settings.pesLengthError = SectionFilter::Callback{SA_IgnoredCallback, context, 0};
    settings.pesStartCodeError = SectionFilter::Callback{SA_IgnoredCallback, context, 0};
    f->lastMessage = Demux::instance().openSectionFilter(settings);
    if (f->lastMessage == nullptr) {
        delete context;
        return nullptr;
    }
    f->lastContext = context;
    return f->lastMessage;
}

// The chip's start settings of a filter: the kit's defaults with its PID channel, the format,
// the filter group 2 and any hardware bank (-1), the buffer size and the given filter bytes.
void fillStartSettings(FilterRecord* f, PidChannel* channel, int format, const SectionFilter::FilterBytes& bytes) {
    SectionFilter::getDefaultStartSettings(&f->startSettings);
    f->startSettings.pidChannel = channel;
    f->startSettings.format = format;
    f->startSettings.filterGroup = 2;
    f->startSettings.bank = -1;
    f->startSettings.bufferSize = f->chipBufferSize;
    f->startSettings.filter = bytes;
}

void clearReassembly(FilterRecord* f) {
    f->expected = 0;
    f->held = 0;
}

// --- PID chains -------------------------------------------------------------------------------

FilterRecord* chainHead(FilterRecord* f) {
    while (f->previous != nullptr) f = f->previous;
    return f;
}

void unlink(FilterRecord* f) {
    if (f->previous != nullptr) f->previous->next = f->next;
    if (f->next != nullptr) f->next->previous = f->previous;
    f->previous = nullptr;
    f->next = nullptr;
}

// Prints every active filter of the bank.
void printActiveFilters(Bank* bank) {
    for (FilterRecord& f : bank->filters) {
        if (f.state != STATE_ACTIVE) continue;
        ZIDAD_DebugPrintf("%p: %2d - PID:%04x, (%p - %p), AnyTID:%d, TID:%08x, AnyTIDExt:%d, TIDExt:%08x, AnyVersion:%d, Version:%08x\n",
                          static_cast<void*>(&f), f.slot, f.request.pid, static_cast<void*>(f.previous), static_cast<void*>(f.next),
                          f.request.anyTableId, f.request.tableId, f.request.anyExtension, f.request.extension, f.request.anyVersion,
                          f.request.version);
    }
}

// --- delivery -------------------------------------------------------------------------------

// Hands one whole section to one filter: counted, checked against the filter's own request
// (positive/negative bytes, table id, extension, version) and copied into the requester's buffer.
void deliverSection(FilterRecord* f, const unsigned char* section, unsigned length) {
    if (f == nullptr || section == nullptr || f->cancelRequested.load()) return;
    ++f->delivered;
    if (f->kind == KIND_POS_NEG) {
        unsigned count = 0;
        for (unsigned i = 0; i < 12; ++i) {
            if (f->negativeCoefficient[i] != 0) count = i + 1;
        }
        for (unsigned i = 0; i < count && i < length; ++i) {
            if (f->negativeMask[i] == 0) continue;
            if ((f->negativeCoefficient[i] & f->negativeMask[i]) == (section[i] & f->negativeMask[i])) return;
        }
    }
    if (f->request.anyTableId == 0 && section[0] != static_cast<unsigned char>(f->request.tableId)) return;
    if (!SectionFilter::matches(f->ownBytes, section, length)) return;
    if (f->request.requestBuffer == nullptr) return;
    void* buffer = f->request.requestBuffer(f->request.userData, length);
    if (buffer == nullptr) return;
    std::memcpy(buffer, section, length);
    if (f->request.sectionReady != nullptr) f->request.sectionReady(f->request.userData, f->request.pid, buffer);
}

// Hands a section to every active filter of the chain that member belongs to (locked is the
// record whose lock the caller holds; the others are taken in turn; the bank lock keeps the chain
// as it is).
void deliverToChain(FilterRecord* locked, FilterRecord* member, const unsigned char* section, unsigned length) {
    for (FilterRecord* m = chainHead(member); m != nullptr; m = m->next) {
        if (m == locked) {
            if (m->state == STATE_ACTIVE) deliverSection(m, section, length);
            continue;
        }
        lockFilter(m);
        if (m->state == STATE_ACTIVE) deliverSection(m, section, length);
        unlockFilter(m);
    }
}

// Cuts one block of f's chip buffer into sections for the chain of member: first completes a
// section split over the previous block, then walks the sections (each padded by the chip to 4
// bytes) and keeps a section that runs past the block's end for the next block.
void distributeBlock(FilterRecord* f, FilterRecord* member, const unsigned char* bytes, unsigned count) {
    unsigned position = 0;
    if (f->expected != 0) {
        unsigned missing = f->expected - f->held;
        unsigned take = missing < count ? missing : count;
        std::memcpy(f->partial + f->held, bytes, take);
        f->held += take;
        if (f->held < f->expected) return;
        unsigned length = f->expected;
        clearReassembly(f);
        deliverToChain(f, member, f->partial, length);
        position = roundUp4(missing);
    }
    while (position + 3 <= count) {
        const unsigned char* section = bytes + position;
        unsigned length = 3u + (((section[1] & 0x0Fu) << 8) | section[2]);
        if (position + length <= count) {
            deliverToChain(f, member, section, length);
            position += roundUp4(length);
            continue;
        }
        if (length <= REASSEMBLY_SIZE) {
            f->held = count - position;
            f->expected = length;
            std::memcpy(f->partial, section, f->held);
        }
        break;
    }
}

// The chain a retired filter's blocks go to: its heir's, or while the heir is gone any ordinary
// filter's on the same PID; null when the PID has none left.
FilterRecord* retiredChain(Bank* bank, FilterRecord* f) {
    if (f->heir != nullptr && f->heir->state == STATE_ACTIVE && f->heir->request.pid == f->retiredPid && f->heir->kind == KIND_ORDINARY) {
        return f->heir;
    }
    for (FilterRecord& other : bank->filters) {
        if (other.state == STATE_ACTIVE && other.kind == KIND_ORDINARY && other.request.pid == f->retiredPid) return &other;
    }
    return nullptr;
}

// --- bank threads -----------------------------------------------------------------------------

// Copies what the chip holds for a filter into partition blocks for the distribution thread.
void readChipData(Bank* bank, FilterRecord* f) {
    while (f->message != nullptr) {
        const void* data = nullptr;
        unsigned size = 0;
        if (f->message->getBuffer(&data, &size) != SectionFilter::OK || size == 0) return;
        ++f->pending;
        void* block = bank->partition.store(f->sequence, data, size);
        f->message->readComplete(size);
        if (block == nullptr) {
            --f->pending;
            ++bank->blocksLost;
            continue;
        }
        ZIDAD_Message message = {{static_cast<uintptr_t>(MSG_DATA), reinterpret_cast<uintptr_t>(f), reinterpret_cast<uintptr_t>(block)}};
        if (!ZIDAD_MessageSend(bank->distributionQueue, &message, 0)) {
            --f->pending;
            ++bank->blocksLost;
            bank->partition.release(block);
        }
    }
}

// Serves one notice of the chip; false for the end of the thread.
bool serveNotice(Bank* bank, const ZIDAD_Message& message) {
    if (message.word[0] == MSG_END) return false;
    FilterRecord* f = reinterpret_cast<FilterRecord*>(message.word[1]);
    if (f == nullptr) return true;
    lockFilter(f);
    if (f->state == STATE_ACTIVE) {
        if (message.word[0] == MSG_OVERFLOW) {
            // The sections the full ring refused are counted as lost. The ring holds whole
            // sections only (the chip refuses a section that does not fit rather than writing
            // part of it), so what it holds is good and is delivered, not discarded.
            if (f->message != nullptr) {
                MessageContext* context = static_cast<MessageContext*>(f->message->openSettings().overflow.context);
                uint64_t overflows = f->message->status().overflows;
                bank->sectionsLost += static_cast<unsigned>(overflows - context->overflowsCounted);
                context->overflowsCounted = overflows;
            }
            readChipData(bank, f);
        } else if (message.word[0] == MSG_DATA) {
            readChipData(bank, f);
        }
    }
    unlockFilter(f);
    tellProgress();
    return true;
}

// "SA_SectionReadyTask": serves the chip's notices of one bank. The notices queued together (a
// round of the chip's call-backs) are served as one batch, which wakes the distribution thread
// once for all the blocks it read (the bank's own queue, alive as long as this thread).
void SA_SectionReadyTask(void* argument) {
    Bank* bank = static_cast<Bank*>(argument);
    ZIDAD_Message message;
    for (;;) {
        if (!ZIDAD_MessageGet(bank->readyQueue, &message, -1)) continue;
        ZidadWakeupBatch batch;
        bool running = serveNotice(bank, message);
        while (running && ZIDAD_MessageGet(bank->readyQueue, &message, 0)) running = serveNotice(bank, message);
        if (!running) return;
    }
}

void runDeferredCancels(Bank* bank);

// Cuts one block into sections for the filter it was read for (or, for a block of a retired
// request, for the chain that filter left) and frees it. The requesters' call-backs run here,
// with the bank lock and the filter's lock held.
void distributeMessage(Bank* bank, FilterRecord* f, void* block) {
    lockFilter(f);
    const unsigned char* bytes = SectionPartition::bytesOf(block);
    unsigned count = SectionPartition::countOf(block);
    uint32_t sequence = SectionPartition::sequenceOf(block);
    if (sequence == f->sequence) {
        if (f->state == STATE_ACTIVE) distributeBlock(f, f, bytes, count);
        if (f->pending > 0) --f->pending;
    } else if (f->retiredPending > 0 && sequence == f->retiredSequence) {
        FilterRecord* chain = retiredChain(bank, f);
        if (chain != nullptr) distributeBlock(f, chain, bytes, count);
        if (--f->retiredPending == 0) {
            f->heir = nullptr;
            clearReassembly(f);
        }
    }
    bank->partition.release(block);
    unlockFilter(f);
}

// Hands out the block of message and those queued behind it (a chunk whose bytes wrapped the
// chip's ring comes as two blocks), up to BLOCKS_PER_ROUND, under one hold of the bank lock. The
// sections of the round wake each requester's thread once, when the round is done (within the
// bank lock, which a requester cancelling its filters before it ends its queue waits for). The
// round ends early after a block whose call-backs cancelled a filter, so that its slot is freed
// as soon as that block is done. False once the end message has been taken.
bool distributeRound(Bank* bank, ZIDAD_Message message) {
    enum { BLOCKS_PER_ROUND = 16 };
    ZidadSemaphoreGuard bankLock(bank->lock);
    ZidadWakeupBatch batch;
    for (unsigned taken = 1;; ++taken) {
        if (message.word[0] == MSG_END) return false;
        FilterRecord* f = reinterpret_cast<FilterRecord*>(message.word[1]);
        void* block = reinterpret_cast<void*>(message.word[2]);
        if (f != nullptr && block != nullptr) distributeMessage(bank, f, block);
        if (taken == BLOCKS_PER_ROUND || bank->deferredCancels.load()) return true;
        if (!ZIDAD_MessageGet(bank->distributionQueue, &message, 0)) return true;
    }
}

// "filterbank task": cuts the blocks of one bank into sections and calls the requesters; after
// each round, frees the filters their requesters cancelled from a call-back.
void SA_distribute_task(void* argument) {
    Bank* bank = static_cast<Bank*>(argument);
    t_distributingBank = bank;
    ZIDAD_Message message;
    for (;;) {
        if (!ZIDAD_MessageGet(bank->distributionQueue, &message, DISTRIBUTION_WAIT_MS)) continue;
        bool running = distributeRound(bank, message);
        if (running && bank->deferredCancels.exchange(false)) runDeferredCancels(bank);
        tellProgress();
        if (!running) return;
    }
}

// Whether the caller is a requester's call-back of this bank (running on its distribution thread
// with the bank lock held): such a caller can cancel (the cancel is deferred), nothing else.
bool inCallbackOf(const Bank* bank) { return t_distributingBank == bank; }

void refuseFromCallback(const char* function) {
    ZIDAD_DebugPrintf("ZAZ_SECTION_ACQUISITION ERROR: %s() called from a section call-back of the same bank: refused\n", function);
}

// --- requests -------------------------------------------------------------------------------

// Takes the lowest free slot of the bank under its lock (the bank lock is held); null when all
// 25 are in use. The slot starts clean for a new request.
FilterRecord* takeFreeSlot(Bank* bank) {
    for (FilterRecord& f : bank->filters) {
        if (f.state != STATE_FREE) continue;
        lockFilter(&f);
        if (f.retiredPending > 0) {
            unlockFilter(&f);
            continue;
        }
        f.delivered = 0;
        clearReassembly(&f);
        f.pending = 0;
        f.previous = nullptr;
        f.next = nullptr;
        f.message = nullptr;
        f.pidChannel = nullptr;
        f.pidChannelSource = bank->source;
        f.kind = KIND_ORDINARY;
        f.caWord = 0;
        f.cancelRequested = false;
        f.noticeRefused = false;
        std::memset(f.negativeCoefficient, 0, sizeof f.negativeCoefficient);
        std::memset(f.negativeMask, 0, sizeof f.negativeMask);
        ++f.sequence;
        return &f;
    }
    return nullptr;
}

// Frees a slot that could not be set up (its lock is held).
void clearSlot(FilterRecord* f) {
    std::memset(&f->request, 0, sizeof f->request);
    SectionFilter::getDefaultStartSettings(&f->startSettings);
    SectionFilter::getDefaultFilterBytes(&f->ownBytes);
    f->message = nullptr;
    f->pidChannel = nullptr;
    f->state = STATE_FREE;
    f->cancelRequested = false;
    ++f->sequence;
}

// Starts a filter of its own (no PID sharing) with the given chip bytes: the CA and
// positive/negative requests. The bank lock and the slot's lock are held.
bool startOwnFilter(Bank* bank, FilterRecord* f, unsigned pid, const SectionFilter::FilterBytes& bytes, bool checkCrc) {
    SectionFilter* message = openMessage(f);
    PidChannel* channel = message != nullptr ? openPidChannel(bank->source, pid) : nullptr;
    if (channel == nullptr) return false;
    fillStartSettings(f, channel, SectionFilter::FORMAT_PSI, bytes);
    f->startSettings.checkCrc = checkCrc;
    if (Demux::instance().startSectionFilter(message, f->startSettings) != Demux::OK) {
        closePidChannel(channel);
        return false;
    }
    f->message = message;
    f->pidChannel = channel;
    return true;
}

// The one way a filter is requested: claims the lowest free slot under the bank lock, lets
// start() set the request up and start its chip filter (slot locked), then commits the slot as
// active, or frees it again when start() fails. Null when the bank is not there, the caller is a
// call-back of the bank, no slot is free or start() fails.
template <class Start>
ZAZ_FilterHandle claimStartCommit(Bank* bank, const char* function, Start start) {
    if (bank == nullptr || !bankInitialised(bank)) return nullptr;
    if (inCallbackOf(bank)) {
        refuseFromCallback(function);
        return nullptr;
    }
    ZidadSemaphoreGuard bankLock(bank->lock);
    FilterRecord* f = takeFreeSlot(bank);
    if (f == nullptr) return nullptr;
    bool started = start(f);
    if (started) {
        f->state = STATE_ACTIVE;
        f->requestTime = ZIDAD_Time();
    } else {
        unlink(f);
        clearSlot(f);
    }
    unlockFilter(f);
    return started ? f : nullptr;
}

// Sets up an ordinary request in a claimed slot. A filter on a PID that others already receive
// joins their chain: the filter holding the PID's chip filter keeps it, set to the catch-all bytes
// in place if it had its own (nothing streaming meanwhile is lost), and hands every section to
// the chain, so the new filter needs no chip filter of its own. Otherwise the filter starts its
// own chip filter with its request's bytes.
bool startOrdinaryFilter(Bank* bank, FilterRecord* f, const ZAZ_SectionFilterRequest& request, int format) {
    FilterRecord* onPid = nullptr;
    for (FilterRecord& other : bank->filters) {
        if (&other != f && other.state != STATE_FREE && other.request.pid == request.pid) {
            onPid = &other;
            break;
        }
    }
    bool catchAllHolder = false;
    if (onPid != nullptr) {
        FilterRecord* tail = nullptr;
        for (FilterRecord* member = chainHead(onPid); member != nullptr; member = member->next) {
            tail = member;
            if (member->message == nullptr || member->pidChannel == nullptr) continue;
            if (!isCatchAll(member) && !holdsCatchAll(member)) {
                lockFilter(member);
                catchAllBytes(&member->startSettings.filter);
                Demux::instance().startSectionFilter(member->message, member->startSettings);
                unlockFilter(member);
            }
            catchAllHolder = true;
        }
        tail->next = f;
        f->previous = tail;
    }
    f->request = request;
    requestBytes(request, &f->ownBytes);
    if (catchAllHolder) {
        std::memset(&f->startSettings, 0, sizeof f->startSettings);
        return true;
    }
    SectionFilter* message = openMessage(f);
    PidChannel* channel = message != nullptr ? openPidChannel(bank->source, request.pid) : nullptr;
    if (channel == nullptr) return false;
    SectionFilter::FilterBytes bytes;
    if (onPid != nullptr) {
        catchAllBytes(&bytes);
    } else {
        bytes = f->ownBytes;
    }
    fillStartSettings(f, channel, format, bytes);
    if (Demux::instance().startSectionFilter(message, f->startSettings) != Demux::OK) {
        closePidChannel(channel);
        SA_INFO();
        ZIDAD_DebugPrintf("\n");
        printActiveFilters(bank);
        return false;
    }
    f->message = message;
    f->pidChannel = channel;
    return true;
}

// A filter for an ordinary request on the bank with the given message format.
ZAZ_FilterHandle zaz_request_filter(Bank* bank, const ZAZ_SectionFilterRequest* request, int format) {
    if (request == nullptr || request->pid >= 8192) return nullptr;
    return claimStartCommit(bank, "ZAZ_RequestFilter",
                            [&](FilterRecord* f) { return startOrdinaryFilter(bank, f, *request, format); });
}

// Cancels a filter (bank lock and its lock held): its chip filter stops and it leaves its PID
// chain. When it held the chain's chip filter (with the catch-all bytes, as a chain's holder
// has) and others remain, the running chip filter passes to the head of the rest instead: what it
// captured before (already in blocks, read out now) still goes to the chain, and nothing
// streaming meanwhile is lost.
void cancelLocked(Bank* bank, FilterRecord* f) {
    FilterRecord* rest = f->previous != nullptr ? f->previous : f->next;
    bool handOver = f->message != nullptr && f->pidChannel != nullptr && rest != nullptr;
    unlink(f);
    if (handOver) {
        FilterRecord* head = chainHead(rest);
        readChipData(bank, f);
        if (f->pending > 0) {
            f->retiredSequence = f->sequence;
            f->retiredPending = f->pending;
            f->retiredPid = f->request.pid;
            f->heir = head;
            f->pending = 0;
        }
        lockFilter(head);
        if (!holdsCatchAll(f)) {
            catchAllBytes(&f->startSettings.filter);
            Demux::instance().startSectionFilter(f->message, f->startSettings);
        }
        std::swap(f->lastMessage, head->lastMessage);
        std::swap(f->lastContext, head->lastContext);
        if (head->lastContext != nullptr) head->lastContext->owner = head;
        if (f->lastContext != nullptr) f->lastContext->owner = f;
        head->message = head->lastMessage;
        head->pidChannel = f->pidChannel;
        head->startSettings = f->startSettings;
        clearReassembly(head);
        f->message = nullptr;
        f->pidChannel = nullptr;
        // A notice of what arrived since the read may have gone to the old holder.
        ZIDAD_Message notice = {{static_cast<uintptr_t>(MSG_DATA), reinterpret_cast<uintptr_t>(head), 0}};
        ZIDAD_MessageSend(bank->readyQueue, &notice, 0);
        unlockFilter(head);
    } else {
        if (f->message != nullptr) Demux::instance().stopSectionFilter(f->message);
        if (f->pidChannel != nullptr) closePidChannel(f->pidChannel);
    }
    clearSlot(f);
}

// Frees the filters that their requesters cancelled from a call-back (distribution thread, no
// lock held). A slot cancelled again meanwhile by another thread, or taken by a new request, has
// lost its mark and is left alone.
void runDeferredCancels(Bank* bank) {
    ZidadSemaphoreGuard bankLock(bank->lock);
    for (FilterRecord& f : bank->filters) {
        if (!f.cancelRequested.load()) continue;
        lockFilter(&f);
        if (f.cancelRequested.load() && f.state != STATE_FREE) cancelLocked(bank, &f);
        f.cancelRequested = false;
        unlockFilter(&f);
    }
}

}  // namespace

unsigned get_parser_band_handle(ZAZ_DeviceSource source) { return source; }

// Builds the bank of a source once: its partition, lock, queues and two threads, and its 25 free
// filters. An initialised bank is returned as it is. A platform that refuses the bank (on a PC,
// its switch in the root folder) gives null.
ZAZ_FilterBankHandle ZAZ_FilterBankInit(ZAZ_DeviceSource source) {
    std::lock_guard<std::mutex> life(g_bankLife);
    Bank* bank = bankFor(source);
    if (bankInitialised(bank)) return bank;
    if (plat_call_refused("ZAZ_FilterBankInit", static_cast<long>(source))) return nullptr;
    unsigned index = bankIndexFor(source);
    g_bankInitialised[index] = true;
    bank->source = source;
    bank->index = index;
    bank->closing = false;
    bank->readyThread = nullptr;
    bank->distributionThread = nullptr;
    bank->lock = ZIDAD_SemaphoreCreate(1);
    bank->deferredCancels = false;
    bank->sectionsLost = 0;
    bank->blocksLost = 0;
    bool partitionMade = bank->partition.create(PARTITION_SIZE);
    bank->readyQueue = ZIDAD_MessageQueueCreate(READY_QUEUE_SIZE);
    if (bank->readyQueue == nullptr) return nullptr;
    bank->distributionQueue = ZIDAD_MessageQueueCreate(DISTRIBUTION_QUEUE_SIZE);
    if (bank->distributionQueue == nullptr) return nullptr;
    for (unsigned i = 0; i < FILTERS; ++i) {
        FilterRecord& f = bank->filters[i];
        f.slot = i;
        f.bankIndex = index;
        f.state = STATE_FREE;
        f.chipBufferSize = CHIP_BUFFER_SIZE;
        f.lastMessage = nullptr;
        f.lastContext = nullptr;
        f.message = nullptr;
        f.pidChannel = nullptr;
        f.previous = nullptr;
        f.next = nullptr;
        f.retiredPending = 0;
        f.heir = nullptr;
        f.readyQueue = bank->readyQueue;
        f.distributionQueue = bank->distributionQueue;
        f.bank = bank;
        clearReassembly(&f);
        std::memset(&f.request, 0, sizeof f.request);
        SectionFilter::getDefaultFilterBytes(&f.ownBytes);
        f.cancelRequested = false;
        f.noticeRefused = false;
        if (f.lock == nullptr) f.lock = ZIDAD_SemaphoreCreate(1);
    }
    bank->readyThread = ZIDAD_ThreadCreate(SA_SectionReadyTask, bank, THREAD_STACK, THREAD_PRIORITY, "SA_SectionReadyTask");
    bank->distributionThread = ZIDAD_ThreadCreate(SA_distribute_task, bank, THREAD_STACK, THREAD_PRIORITY, "filterbank task");
    if (bank->readyThread == nullptr || bank->distributionThread == nullptr || !partitionMade) return nullptr;
    return bank;
}

ZAZ_FilterHandle ZAZ_RequestFilter(ZAZ_FilterBankHandle bank, const ZAZ_SectionFilterRequest* request) {
    return zaz_request_filter(static_cast<Bank*>(bank), request, SectionFilter::FORMAT_PSI);
}

ZAZ_FilterHandle ZAZ_RequestFilterBySource(ZAZ_DeviceSource source, const ZAZ_SectionFilterRequest* request, int format) {
    return zaz_request_filter(bankFor(source), request, format);
}

// A cancel from a requester's call-back cannot take the bank lock its own thread holds: the
// filter is marked (no further section reaches it) and freed by the distribution thread as soon
// as the block it is handing out is done.
void ZAZ_CancelFilter(ZAZ_FilterHandle filter, void*) {
    FilterRecord* f = static_cast<FilterRecord*>(filter);
    if (f == nullptr) return;
    Bank* bank = f->bank;
    if (bank == nullptr || !bankInitialised(bank)) return;
    if (inCallbackOf(bank)) {
        f->cancelRequested = true;
        bank->deferredCancels = true;
        return;
    }
    ZidadSemaphoreGuard bankLock(bank->lock);
    lockFilter(f);
    // A filter stopped by a failed restart still belongs to its requester and is freed too.
    if (f->state != STATE_FREE) cancelLocked(bank, f);
    unlockFilter(f);
}

void zaz_cancel_all_filters(ZAZ_DeviceSource source) {
    Bank* bank = bankFor(source);
    if (!bankInitialised(bank)) return;
    if (inCallbackOf(bank)) {
        for (FilterRecord& f : bank->filters) {
            if (f.state == STATE_ACTIVE) f.cancelRequested = true;
        }
        bank->deferredCancels = true;
        return;
    }
    ZidadSemaphoreGuard bankLock(bank->lock);
    for (FilterRecord& f : bank->filters) {
        lockFilter(&f);
        if (f.state == STATE_ACTIVE) {
            SA_INFO();
            ZIDAD_DebugPrintf("Killing filter %d\n", f.slot);
            cancelLocked(bank, &f);
        }
        unlockFilter(&f);
    }
}

// Tears a bank down: every chip filter stopped and closed, then both threads ended (each after
// the notices and blocks queued before it), the queues, the partition and the bank lock
// destroyed. The filter locks stay for the next initialisation.
void ZAZ_FilterBankReset(ZAZ_DeviceSource source) {
    Bank* bank = bankFor(source);
    if (!bankInitialised(bank)) return;
    if (inCallbackOf(bank)) {
        refuseFromCallback("ZAZ_FilterBankReset");
        return;
    }
    bank->closing = true;
    {
        ZidadSemaphoreGuard bankLock(bank->lock);
        for (FilterRecord& f : bank->filters) {
            if (f.lock == nullptr) continue;
            lockFilter(&f);
            if (f.message != nullptr) Demux::instance().stopSectionFilter(f.message);
            if (f.pidChannel != nullptr) {
                closePidChannel(f.pidChannel);
                f.pidChannel = nullptr;
                f.state = STATE_STOPPED;
                SA_INFO();
                ZIDAD_DebugPrintf("pid %d [%x]\n", f.request.pid, f.request.pid);
            }
            // Filters that received through another's chip filter stop too: no requester is called
            // while the bank goes.
            if (f.state == STATE_ACTIVE) f.state = STATE_STOPPED;
            closeMessage(&f);
            f.message = nullptr;
            f.chipBufferSize = CHIP_BUFFER_SIZE;
            unlockFilter(&f);
        }
    }

    ZIDAD_Message end = {{MSG_END, 0, 0}};
    if (bank->readyThread != nullptr) {
        ZIDAD_MessageSend(bank->readyQueue, &end, -1);
        ZIDAD_ThreadDelete(bank->readyThread);
        bank->readyThread = nullptr;
    }
    if (bank->distributionThread != nullptr) {
        ZIDAD_MessageSend(bank->distributionQueue, &end, -1);
        ZIDAD_ThreadDelete(bank->distributionThread);
        bank->distributionThread = nullptr;
    }
    ZIDAD_Message left;
    while (bank->distributionQueue != nullptr && ZIDAD_MessageGet(bank->distributionQueue, &left, 0)) {
        if (left.word[0] == MSG_DATA) bank->partition.release(reinterpret_cast<void*>(left.word[2]));
    }
    ZIDAD_MessageQueueDestroy(bank->readyQueue);
    ZIDAD_MessageQueueDestroy(bank->distributionQueue);
    bank->readyQueue = nullptr;
    bank->distributionQueue = nullptr;
    // The threads are gone; what the counters hook reads is torn down under the life lock.
    std::lock_guard<std::mutex> life(g_bankLife);
    for (FilterRecord& f : bank->filters) {
        f.state = STATE_FREE;
        f.previous = nullptr;
        f.next = nullptr;
        f.pending = 0;
        f.retiredPending = 0;
        f.heir = nullptr;
        ++f.sequence;
    }
    bank->partition.destroy();
    ZIDAD_SemaphoreDestroy(bank->lock);
    bank->lock = nullptr;
    g_bankInitialised[bank->index] = false;
}

// Stops every active filter of the bank, then starts again each filter that holds a chip filter;
// the filters that receive through another filter's chip filter become active with their chain.
int ZAZ_FilterBankRestart(ZAZ_DeviceSource source) {
    Bank* bank = bankFor(source);
    if (!bankInitialised(bank)) return 1;
    if (inCallbackOf(bank)) {
        refuseFromCallback("ZAZ_FilterBankRestart");
        return 1;
    }
    ZidadSemaphoreGuard bankLock(bank->lock);
    for (FilterRecord& f : bank->filters) {
        lockFilter(&f);
        if (f.state == STATE_ACTIVE) {
            if (f.message != nullptr) Demux::instance().stopSectionFilter(f.message);
            if (f.pidChannel != nullptr) closePidChannel(f.pidChannel);
            f.pidChannel = nullptr;
            f.state = STATE_STOPPED;
            SA_INFO();
            ZIDAD_DebugPrintf("pid %d [%x]\n", f.request.pid, f.request.pid);
        }
        unlockFilter(&f);
    }
    for (FilterRecord& f : bank->filters) {
        lockFilter(&f);
        if (f.state == STATE_STOPPED) {
            if (f.message != nullptr) {
                PidChannel* channel = openPidChannel(bank->source, f.request.pid);
                if (channel != nullptr) {
                    f.startSettings.pidChannel = channel;
                    clearReassembly(&f);
                    if (Demux::instance().startSectionFilter(f.message, f.startSettings) == Demux::OK) {
                        f.pidChannel = channel;
                        f.state = STATE_ACTIVE;
                    } else {
                        closePidChannel(channel);
                    }
                }
            } else if (f.previous != nullptr || f.next != nullptr) {
                f.state = STATE_ACTIVE;
            } else {
                clearSlot(&f);
            }
        }
        unlockFilter(&f);
    }
    return 0;
}

ZAZ_FilterHandle ZAZ_RequestCaFilter(ZAZ_FilterBankHandle handle, const ZAZ_CaFilterRequest* request) {
    Bank* bank = static_cast<Bank*>(handle);
    if (request == nullptr || request->filterLength < 1 || request->filterLength > 16) return nullptr;
    return claimStartCommit(bank, "ZAZ_RequestCaFilter", [&](FilterRecord* f) {
        SectionFilter::FilterBytes bytes;
        SectionFilter::getDefaultFilterBytes(&bytes);
        for (unsigned i = 0; i < request->filterLength; ++i) {
            unsigned chipIndex = i == 0 ? 0 : i + 1;
            if (chipIndex >= SectionFilter::FILTER_BYTES) break;  // compact byte 15 has no chip byte
            bytes.coefficient[chipIndex] = request->coefficient[i];
            bytes.mask[chipIndex] = static_cast<unsigned char>(~request->mask[i]);
        }
        f->kind = KIND_CA;
        f->caWord = request->word;
        ZAZ_SectionFilterRequest& r = f->request;
        r.pid = request->pid & 0xFFFF;
        r.anyTableId = request->anyTableId;
        r.tableId = request->tableId;
        r.anyExtension = request->anyExtension;
        r.extension = request->extension;
        r.anyVersion = request->anyVersion;
        r.version = request->version;
        r.userData = request->userData;
        r.requestBuffer = request->requestBuffer;
        r.sectionReady = request->sectionReady;
        r.releaseBuffer = request->releaseBuffer;
        f->ownBytes = bytes;
        return r.pid < 8192 && startOwnFilter(bank, f, r.pid, bytes, request->flag != 0);
    });
}

ZAZ_FilterHandle ZAZ_RequestPosNegFilter(ZAZ_FilterBankHandle handle, const ZAZ_PosNegFilterRequest* request) {
    Bank* bank = static_cast<Bank*>(handle);
    if (request == nullptr || request->pid >= 8192) return nullptr;
    return claimStartCommit(bank, "ZAZ_RequestPosNegFilter", [&](FilterRecord* f) {
        // The chip gets as many leading positive bytes as the negative bytes reach.
        unsigned count = 0;
        for (unsigned i = 0; i < 12; ++i) {
            if (request->negativeCoefficient[i] != 0) count = i + 1;
        }
        SectionFilter::FilterBytes bytes;
        SectionFilter::getDefaultFilterBytes(&bytes);
        for (unsigned k = 0; k < count; ++k) {
            if (k == 1 || k == 2) continue;
            unsigned chipIndex = k == 0 ? 0 : k - 1;
            if (chipIndex >= SectionFilter::FILTER_BYTES - 1) continue;  // chip index 15 is never used
            bytes.coefficient[chipIndex] = request->positiveCoefficient[k];
            bytes.mask[chipIndex] = static_cast<unsigned char>(~request->positiveMask[k]);
        }
        f->kind = KIND_POS_NEG;
        std::memcpy(f->negativeCoefficient, request->negativeCoefficient, 12);
        std::memcpy(f->negativeMask, request->negativeMask, 12);
        ZAZ_SectionFilterRequest& r = f->request;
        std::memset(&r, 0, sizeof r);
        r.pid = request->pid;
        r.anyTableId = r.anyExtension = r.anyVersion = 1;
        r.userData = request->userData;
        r.requestBuffer = request->requestBuffer;
        r.sectionReady = request->sectionReady;
        r.releaseBuffer = request->releaseBuffer;
        f->ownBytes = bytes;
        return startOwnFilter(bank, f, r.pid, bytes, false);
    });
}

// Packet capture is asked first, then the audio decoder, then the video decoder.
uint16_t ZAZ_GetPidChannel(uint16_t pid) {
    uint16_t captured = zaz_tpdata_channel_index(pid);
    if (captured != 0xFFFF) return captured;
    const ZAZ_PidChannelRecord* records[] = {ZAZ_Audio_GetPidChannel(), ZAZ_Video_GetPidChannel()};
    for (const ZAZ_PidChannelRecord* record : records) {
        if (record != nullptr && record->channel != nullptr && record->pid == pid) return static_cast<uint16_t>(record->channel->index());
    }
    return 0xFFFF;
}

bool ZAZ_GetPidChannelIndex(ZAZ_DeviceSource source, uint16_t pid, unsigned* index) {
    if (index == nullptr) return false;
    PidChannel* channel = openPidChannel(source, pid);
    if (channel == nullptr) return false;
    *index = channel->index();
    return true;
}

void zaz_filter_bank_counters(ZAZ_FilterBankCounters* counters) {
    if (counters == nullptr) return;
    counters->blocksInUse = SectionPartition::blocksInUse();
    counters->bytesInUse = SectionPartition::bytesInUse();
    counters->largestBlock = SectionPartition::largestBlock();
    // The filters are read under their bank's lock (which a call-back of the bank holds
    // already), the banks kept from being built or torn down meanwhile by the life lock.
    std::lock_guard<std::mutex> life(g_bankLife);
    for (unsigned i = 0; i < BANKS; ++i) {
        Bank* bank = &g_banks[i];
        counters->initialised[i] = bankInitialised(bank);
        counters->filtersInUse[i] = 0;
        counters->sectionsLost[i] = bank->sectionsLost.load();
        counters->blocksLost[i] = bank->blocksLost.load();
        if (!counters->initialised[i]) continue;
        bool held = inCallbackOf(bank);
        if (!held) ZIDAD_SemaphoreWait(bank->lock);
        for (const FilterRecord& f : bank->filters) {
            if (f.state != STATE_FREE) ++counters->filtersInUse[i];
        }
        if (!held) ZIDAD_SemaphoreSignal(bank->lock);
    }
}

bool zaz_filter_bank_wait_idle(unsigned timeoutMs) {
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> lock(g_idleMutex);
    ++g_idleWaiters;
    struct Leave {
        ~Leave() { --g_idleWaiters; }
    } leave;
    for (;;) {
        // In the order the pipeline runs: the demux's call-backs (which post the notices), the
        // chip's bytes (a bank stores a block before it releases the chip's bytes), the blocks.
        // So call-backs done, bytes seen gone and then no block means every section has been
        // handed out. The banks' threads tell once the last block is handed out, so the caller
        // sleeps once per drain, not once per stage.
        if (!Demux::instance().callbacksPending() && Demux::instance().heldBytes() == 0 && SectionPartition::blocksInUse() == 0) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Woken by the banks' progress; looked at again now and then for a notice that never came.
        g_progress.wait_for(lock, std::chrono::milliseconds(20));
    }
}
