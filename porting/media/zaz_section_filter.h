// The section filter bank of the media porting layer: per input source a bank of 25 filters that
// turns a request for the sections of one PID, table id, table id extension and version into a
// message filter of the chip, collects the sections the chip delivers and hands each one to the
// requester through the call-backs of its request.
//
// Banks: source 0 uses bank 0, source 1 bank 1, source 8 bank 2, any other source bank 0. Each
// bank has its own 1 MiB section partition, a section-ready thread ("SA_SectionReadyTask", which
// copies what the chip holds into partition blocks) and a distribution thread ("filterbank task",
// which cuts blocks into sections and calls the requesters). Filters on one PID share one chip
// filter, which takes every section of the PID once a second filter joins; every filter on the
// PID receives, from whichever holds it, the sections its own request selects, and the chip filter
// passes to another filter of the PID when its holder is cancelled. Diagnostics are printed with
// the tag "ZAZ_SECTION_ACQUISITION".
//
// The requester's call-backs (requestBuffer, then sectionReady for the same section) run on the
// bank's distribution thread, with the bank's lock and the filter's own lock held; for a shared
// PID the filters of the chain are called in turn, each under its own lock. Lock order is bank,
// then filter; no other lock of this layer is held. From a call-back a requester may copy the
// section or post it to a queue of its own, and may cancel filters of the bank
// (ZAZ_CancelFilter, zaz_cancel_all_filters): a filter cancelled there gets no further section
// at once, and its slot is freed as soon as the block being handed out is done. Requesting a
// filter, resetting or restarting the bank from one of its call-backs would wait for the lock
// the thread holds: it is refused (null, 1 for a restart) with an error line. A call-back must
// not wait for another thread that itself requests or cancels on the same bank. The buffer
// requestBuffer lends belongs to the requester again once sectionReady hands it over; this layer
// never calls releaseBuffer.
#ifndef PORTING_MEDIA_ZAZ_SECTION_FILTER_H
#define PORTING_MEDIA_ZAZ_SECTION_FILTER_H

#include "porting/media/zaz_device_source.h"

#include <cstdint>

typedef void* ZAZ_FilterBankHandle;
typedef void* ZAZ_FilterHandle;

// The requester's call-backs; each receives the request's user data first.
// Returns a buffer of at least size bytes, or null (the section is then lost).
typedef void* (*ZAZ_RequestBufferCallback)(void* userData, uint32_t size);
// Hands a filled buffer over; from then on it belongs to the requester.
typedef void (*ZAZ_SectionReadyCallback)(void* userData, uint32_t pid, void* buffer);
// Recorded with the request; this layer never calls it.
typedef void (*ZAZ_ReleaseBufferCallback)(void* userData, void* buffer);

// A request for the sections of a PID (fields in this order).
struct ZAZ_SectionFilterRequest {
    uint32_t pid;
    uint32_t anyTableId;    // non-zero: any table id
    uint32_t tableId;
    uint32_t anyExtension;  // non-zero: any table id extension
    uint32_t extension;
    uint32_t anyVersion;    // non-zero: no version test
    uint32_t version;       // sections of this version are excluded
    void* userData;
    ZAZ_RequestBufferCallback requestBuffer;
    ZAZ_SectionReadyCallback sectionReady;
    ZAZ_ReleaseBufferCallback releaseBuffer;
};

// A conditional-access request: a filter of its own with match bytes in compact order (byte 0
// the table id, byte i >= 1 section byte i + 2), masks with a 1 bit where a bit is compared.
struct ZAZ_CaFilterRequest {
    uint32_t pid;             // the low 16 bits are used
    uint8_t filterLength;     // 1 to 16
    uint32_t word;            // kept with the filter
    uint8_t coefficient[16];
    uint8_t mask[16];
    uint8_t flag;             // the chip's CRC check of the filter
    uint32_t anyTableId;
    uint32_t tableId;
    uint32_t anyExtension;
    uint32_t extension;
    uint32_t anyVersion;
    uint32_t version;
    void* userData;
    ZAZ_RequestBufferCallback requestBuffer;
    ZAZ_SectionReadyCallback sectionReady;
    ZAZ_ReleaseBufferCallback releaseBuffer;
};

// A positive/negative request: a filter of its own that matches the positive bytes and refuses a
// section when any compared negative byte is equal. Bytes in section order (byte k is section
// byte k; bytes 1 and 2 are not matched), masks with a 1 bit where a bit is compared.
struct ZAZ_PosNegFilterRequest {
    uint32_t pid;
    uint8_t positiveCoefficient[12];
    uint8_t positiveMask[12];
    uint8_t negativeCoefficient[12];
    uint8_t negativeMask[12];
    uint32_t unused;
    void* userData;
    ZAZ_RequestBufferCallback requestBuffer;
    ZAZ_SectionReadyCallback sectionReady;
    ZAZ_ReleaseBufferCallback releaseBuffer;
};

enum { ZAZ_FILTERS_PER_BANK = 25, ZAZ_FILTER_BANKS = 3 };

// The bank of a source, built on first use (an initialised bank is returned unchanged); null when
// its queues or threads cannot be made.
ZAZ_FilterBankHandle ZAZ_FilterBankInit(ZAZ_DeviceSource source);
// A filter for the request on the bank, or null (PID 8192 or more, no free filter, the chip
// refused).
ZAZ_FilterHandle ZAZ_RequestFilter(ZAZ_FilterBankHandle bank, const ZAZ_SectionFilterRequest* request);
// The same on the bank of a source, with the given message format for the chip.
ZAZ_FilterHandle ZAZ_RequestFilterBySource(ZAZ_DeviceSource source, const ZAZ_SectionFilterRequest* request, int format);
// Stops and frees a filter; the second argument is not used. A null filter is ignored.
void ZAZ_CancelFilter(ZAZ_FilterHandle filter, void* handle);
// Stops and cancels every active filter of the source's bank.
void zaz_cancel_all_filters(ZAZ_DeviceSource source);
// Tears the source's bank down (its filters, threads, queues and partition); ZAZ_FilterBankInit
// builds it again.
void ZAZ_FilterBankReset(ZAZ_DeviceSource source);
// Stops every active filter of the bank and starts each again; 1 for a bank never initialised.
int ZAZ_FilterBankRestart(ZAZ_DeviceSource source);
ZAZ_FilterHandle ZAZ_RequestCaFilter(ZAZ_FilterBankHandle bank, const ZAZ_CaFilterRequest* request);
ZAZ_FilterHandle ZAZ_RequestPosNegFilter(ZAZ_FilterBankHandle bank, const ZAZ_PosNegFilterRequest* request);

// The chip's PID-channel index that packet capture, the audio or the video decoder uses for the
// PID, in that order of preference; 0xFFFF when none does.
uint16_t ZAZ_GetPidChannel(uint16_t pid);
// Opens a PID channel for the PID on the source and writes its index; false when it cannot.
bool ZAZ_GetPidChannelIndex(ZAZ_DeviceSource source, uint16_t pid, unsigned* index);

// Diagnostics of all banks: blocks and bytes in the partitions now, the largest block ever asked
// for, and the filters in use per bank. Safe on any thread, a bank's call-back included: the
// filters are read under their bank's lock, and no bank is built or torn down meanwhile.
struct ZAZ_FilterBankCounters {
    unsigned blocksInUse;
    unsigned bytesInUse;
    unsigned largestBlock;
    unsigned filtersInUse[ZAZ_FILTER_BANKS];
    bool initialised[ZAZ_FILTER_BANKS];
    // Since the bank was built: sections lost because a filter's chip ring was full (fed faster
    // than the bank reads it), and blocks of sections read from the chip that found the bank's
    // partition or distribution queue full.
    unsigned sectionsLost[ZAZ_FILTER_BANKS];
    unsigned blocksLost[ZAZ_FILTER_BANKS];
};
void zaz_filter_bank_counters(ZAZ_FilterBankCounters* counters);
// Waits until the demux has run every call-back raised, no chip ring holds a section and no bank
// holds a block (everything fed so far has been handed to the requesters), up to timeoutMs;
// false when that did not happen in time. Woken by the banks' threads, not polling (tests and
// benchmarks).
bool zaz_filter_bank_wait_idle(unsigned timeoutMs);

#endif
