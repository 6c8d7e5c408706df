/*
 * Walks a PMT with two bounded loop helpers, turns its entries into a list of elementary streams
 * and compares that list with the one in use. For the current service, extraction fills the new
 * list and marks the boot stream; the merge relies on those marks and therefore runs second,
 * reducing the differences to unchanged, boot PID moved or different. Results that outlive a call
 * go to the session through the context: its network boot information and its SSU state. The
 * search for software update signalling uses the same walkers without that state.
 */
#include "slx/dsmcc/DsmccPmtProcessor.h"

#include "slx/dsmcc/AnyDiruHost.h"
#include "slx/dsmcc/AnyDsmccPmtContext.h"
#include "slx/dsmcc/DsmccCarouselSelectionOptions.h"
#include "slx/dsmcc/NetworkBootInfo.h"
#include "slx/dsmcc/PreferredBootPidSelector.h"
#include "slx/dsmcc/ServiceLevelSignal.h"
#include "slx/dsmcc/UkMhegPmtProcessor.h"
#include "utilities/QuoltTracer.h"

#include <cstring>
#include <new>

static QuoltTracer s_tracer("dsmcc_pmt", false);

namespace {

// PIDs have 13 bits, so 0x2000 is one above the highest, 0x1FFF, and cannot collide with one read
// from a PMT.
const unsigned kNoPid = 0x2000;

// The bounds of a PMT: the program info loop and the elementary stream loop, both ending before
// the CRC and within the bytes present. False for anything but a PMT section with its header.
struct PmtLoops {
    const unsigned char* infoStart = nullptr;
    const unsigned char* infoEnd = nullptr;
    const unsigned char* streamsEnd = nullptr;

    bool read(const std::vector<unsigned char>& pmt) {
        // 16 bytes are the 12 up to and including the program info length plus the 4 of the CRC;
        // the reads of bytes 10 and 11 below depend on it.
        if (pmt.size() < 16 || pmt[0] != 0x02) return false;
        unsigned sectionLength = ((unsigned(pmt[1]) & 0x0F) << 8) | pmt[2];
        // The smaller of the claimed and the present size counts. A section length of 0x0D gives
        // 13 + 3 = 16, which puts streamsEnd at byte 12, equal to infoStart, so both loops are
        // empty.
        unsigned total = sectionLength + 3 < pmt.size() ? sectionLength + 3 : unsigned(pmt.size());
        // Needed besides the size check, as a long buffer may hold a short section length. It
        // keeps streamsEnd from falling before infoStart, where the unsigned difference below
        // would wrap.
        if (total < 16) return false;
        const unsigned char* data = pmt.data();
        streamsEnd = data + total - 4;
        unsigned infoLength = ((unsigned(pmt[10]) & 0x0F) << 8) | pmt[11];
        infoStart = data + 12;
        // An overlong program info loop is cut at the CRC, which leaves the stream loop empty.
        infoEnd = infoLength > unsigned(streamsEnd - infoStart) ? streamsEnd : infoStart + infoLength;
        return true;
    }
};

// Calls f(streamType, pid, descriptorsStart, descriptorsEnd) for each entry of the elementary
// stream loop until f returns false; an entry that runs past the loop ends it.
template <typename F>
void forEachStream(const PmtLoops& loops, F f) {
    const unsigned char* p = loops.infoEnd;
    // Five bytes are the fixed part of an entry: stream type, PID and descriptor length.
    while (loops.streamsEnd - p >= 5) {
        unsigned streamType = p[0];
        unsigned pid = ((unsigned(p[1]) & 0x1F) << 8) | p[2];
        unsigned infoLength = ((unsigned(p[3]) & 0x0F) << 8) | p[4];
        const unsigned char* start = p + 5;
        if (infoLength > unsigned(loops.streamsEnd - start)) {
            trace_output(&s_tracer, 4, 1, 0, trace_string("PMT entry of PID 0x%x overruns the loop\n", pid));
            return;
        }
        // Advanced before the call because p is both the end of this entry's descriptors and the
        // start of the next entry.
        p = start + infoLength;
        if (!f(streamType, pid, start, p)) return;
    }
}

// Calls f(descriptor) for each descriptor of [p, end) whose body lies within; one that runs past
// the end ends the walk.
template <typename F>
void forEachDescriptor(const unsigned char* p, const unsigned char* end, F f) {
    while (end - p >= 2) {
        unsigned length = p[1];
        // The loop condition guarantees two bytes, so the subtraction cannot wrap. The callback
        // gets only a descriptor whose body is present, but must still check d[1] before it reads
        // a particular body byte.
        if (length > unsigned(end - p) - 2) return;
        if (!f(p)) return;
        p += 2 + length;
    }
}

// Compares slot by slot, so the same tags in another order count as different.
bool sameTags(const ElementaryStream& a, const ElementaryStream& b) {
    return std::memcmp(a.tags(), b.tags(), sizeof(int) * ElementaryStream::kTagSlots) == 0;
}

}  // namespace

// The pointers are borrowed and must outlive this object. A null context also makes the result
// false.
bool DsmccPmtProcessor::initialise(AnyDsmccPmtContext* context, const PreferredBootPidSelector* selector,
                                   const UkMhegPmtProcessor* mhegProcessor) {
    m_context = context;
    m_selector = selector;
    m_mhegProcessor = mhegProcessor;
    return context && selector && mhegProcessor;
}

int DsmccPmtProcessor::processPmtForCurrentService(const std::vector<unsigned char>& pmt,
                                                   DsmccElementaryStreamList& currentList,
                                                   DsmccElementaryStreamList& newList, unsigned& bootPid,
                                                   bool& bootSelectionMade, ServiceBootInfo& serviceBootInfo,
                                                   bool& mhegBootFound, bool& mhegCarouselIdFound,
                                                   unsigned& carouselId, ServiceLevelSignal* sls) {
    // A section too short for these bytes counts as program 0, version 0; the extraction then
    // rejects it and adds no stream. For the version, a byte 5 of 0xC7 gives 0x63, masked to 3.
    unsigned programNumber = pmt.size() >= 6 ? (unsigned(pmt[3]) << 8) | pmt[4] : 0;
    unsigned version = pmt.size() >= 6 ? (pmt[5] >> 1) & 0x1F : 0;
    // Set before the extraction, which copies this information as the starting point for each
    // stream.
    m_context->networkBootInfo().setServiceId(programNumber);
    bootSelectionMade =
        extractDataPidsFromPmt(version, pmt, newList, serviceBootInfo, mhegBootFound, mhegCarouselIdFound, carouselId);
    int comparison = mergeElementaryStreamLists(currentList, newList, bootPid, sls);
    // The session reads this flag before it calls here, to tell the first PMT after a clear from a
    // later one.
    m_pmtProcessed = true;
    return comparison;
}

// Makes one pass over the streams. The descriptors of a stream first settle its type, priority and
// carousel id, then the stream is kept or skipped, and the boot stream is chosen once the list is
// complete. The flags declared outside the callback carry over from stream to stream, so the order
// of the entries matters.
bool DsmccPmtProcessor::extractDataPidsFromPmt(unsigned version, const std::vector<unsigned char>& pmt,
                                               DsmccElementaryStreamList& newList, ServiceBootInfo& serviceBootInfo,
                                               bool& mhegBootFound, bool& mhegCarouselIdFound, unsigned& carouselId) {
    // Reset before the section is checked, so that a rejected PMT does not leave the caller with
    // old answers.
    mhegBootFound = false;
    mhegCarouselIdFound = false;
    NetworkBootInfo& sessionInfo = m_context->networkBootInfo();
    sessionInfo.checkingNewPmt();
    // Holds what goes back to the session at the end. It is replaced only by the copy belonging to
    // the best MHEG boot stream, so candidates that lose leave no trace in the session.
    NetworkBootInfo working = sessionInfo;
    PmtLoops loops;
    if (!loops.read(pmt)) return false;

    if (loops.infoEnd > loops.infoStart)
        m_firstLoop.process(version, loops.infoStart, unsigned(loops.infoEnd - loops.infoStart));

    const DsmccCarouselSelectionOptions& options = m_context->selectionOptions();
    const bool download = m_context->isDownloadInProgress();
    const bool servesMheg = m_context->servesMhegFileSystem();
    unsigned bestPriority = 0;
    ElementaryStream* mhegBootStream = nullptr;
    ServiceBootInfo mhegBootServiceInfo;
    bool bootCandidateSeen = false, ssuSeen = false, specificMatched = false, result = false;

    forEachStream(loops, [&](unsigned streamType, unsigned pid, const unsigned char* start, const unsigned char* end) {
        int tags[ElementaryStream::kTagSlots];
        for (int& t : tags) t = -1;
        int type = kNoCarousel;
        unsigned priority = 0;
        unsigned streamCarouselId = ElementaryStream::kNoCarouselId;
        bool carouselIdFound = false, mhegData = false, oadBoot = false;
        // Types 0x0B and 0x0D are candidates from the start, though a descriptor may still rule
        // them out. Type 0x0C alone does not make a boot candidate.
        bool dataStream = streamType == 0x0B || streamType == 0x0D;
        bool streamDescriptors = streamType == 0x0C;
        if (dataStream) bootCandidateSeen = true;
        ServiceBootInfo streamServiceInfo;
        NetworkBootInfo streamNetworkInfo = sessionInfo;

        // Called when the component tag or carousel id asked for turns up. With a client for the
        // specific carousel only the match is noted. Otherwise the stream becomes the MHEG boot
        // candidate at priority 0xFF, and mhegData makes later 0x0106 descriptors of this stream
        // be passed over.
        auto specificMatch = [&] {
            specificMatched = true;
            if (options.hasSpecificCarouselClient()) return;
            mhegBootFound = mhegData = bootCandidateSeen = true;
            type = kUkMheg;
            priority = bestPriority = 0xFF;
        };

        forEachDescriptor(start, end, [&](const unsigned char* d) {
            unsigned tag = d[0], length = d[1];
            if (tag == 0x52 && length >= 1) {
                // The tag goes into the first free slot, marked by -1. When the slots are full it
                // is not stored, but it is still compared with the tag asked for.
                for (int& slot : tags) {
                    if (slot < 0) {
                        slot = d[2];
                        break;
                    }
                }
                if (options.isSpecificCarouselTag(d[2])) specificMatch();
            } else if (tag == 0x13 && length >= 4) {
                // The id is big-endian: the bytes 00 00 01 2C give 300.
                streamCarouselId = (unsigned(d[2]) << 24) | (unsigned(d[3]) << 16) | (unsigned(d[4]) << 8) | d[5];
                carouselIdFound = true;
                // A stream already typed as HbbTV by an earlier descriptor keeps that type.
                if (options.isSpecificCarouselId(streamCarouselId) && type != kHbbTV) specificMatch();
            } else if (tag == 0x66 && length >= 2) {
                unsigned id = (unsigned(d[2]) << 8) | d[3];
                if (id == 0x0106 && !mhegData) {
                    if (download || !servesMheg) {
                        mhegBootFound = false;
                        dataStream = false;
                    } else if (m_mhegProcessor->processMhegDataBroadcast(pid, d + 4, d + 2 + length, priority,
                                                                         streamNetworkInfo, streamServiceInfo)) {
                        mhegData = true;
                        type = kUkMheg;
                        // A tie goes to the later stream: with priorities 3, 5, 5 the third entry
                        // ends up as the best.
                        if (bestPriority == 0 || bestPriority <= priority) {
                            bestPriority = priority;
                            mhegBootFound = true;
                            bootCandidateSeen = true;
                        }
                    }
                } else if (id == 0x0007) {
                    if (!download && servesMheg)
                        type = kDvbObjectCarousel;
                    else
                        dataStream = false;
                } else if (id == 0x000A) {
                    int ssuType = 0;
                    // The callback takes the whole descriptor, hence 2 more bytes for tag and
                    // length. It may return true with type 0, in which case the stream keeps the
                    // type it had.
                    if (m_context->ssuDataBroadcastIdFound(pid, d, length + 2, ssuType)) {
                        if (ssuType != 0) type = ssuType;
                        // Outside a download only type 2 is marked, so a plain type 1 stream fails
                        // the keep test further down.
                        if (download || ssuType == kDvbSsuWithUnt) oadBoot = ssuSeen = true;
                    }
                } else if (id == 0x0111) {
                    type = kUkOverAirDownload;
                    ssuSeen = true;
                    // Sets dataStream as well, so that during a download the stream is kept
                    // whatever its stream type.
                    if (download) oadBoot = dataStream = true;
                } else if (id == 0x0123) {
                    if (download) {
                        dataStream = false;
                    } else {
                        type = kHbbTV;
                        // Counts as a specific match too, which keeps the check after the loop
                        // from ending the application on this service.
                        dataStream = specificMatched = true;
                    }
                }
            }
            return true;
        });

        bool keep;
        if (type == kDvbSsu || type == kDvbSsuWithUnt) {
            keep = oadBoot;
            // Once true, result stays true; later streams can only raise it.
            if (!result) result = ssuSeen;
        } else if (type == kHbbTV || type == kDvbObjectCarousel) {
            keep = dataStream;
            if (!result) result = bootCandidateSeen;
        } else {
            keep = dataStream || streamDescriptors;
            if (ssuSeen) {
                if (!result) result = bootCandidateSeen;
            } else if (mhegBootFound && !result && bootCandidateSeen) {
                // An MHEG boot without SSU signalling seen so far asks for a selection only at a
                // stream that has a carousel id of its own.
                result = carouselIdFound;
            }
        }
        if (!keep) return true;
        std::unique_ptr<ElementaryStream> stream(new (std::nothrow) ElementaryStream(
            pid, carouselIdFound, streamCarouselId, type, tags, false, oadBoot, streamDescriptors, priority));
        if (!stream || !stream->initialise()) return true;
        // The carousel id is required as well. If stream A has priority 5 and an id, and stream B
        // has priority 7 but no id, B raises bestPriority while A remains the boot stream.
        if (priority >= bestPriority && mhegData && carouselIdFound) {
            // The raw pointer stays good after the move below, as moving a unique_ptr does not
            // move the object.
            mhegBootStream = stream.get();
            mhegBootServiceInfo = streamServiceInfo;
            working = streamNetworkInfo;
            mhegCarouselIdFound = true;
            carouselId = streamCarouselId;
            bestPriority = priority;
        }
        if (streamServiceInfo.isValid()) stream->serviceBootInfoFound(streamServiceInfo);
        newList.push_back(std::move(stream));
        return true;
    });

    if (options.usingSpecificCarousel() && !specificMatched) m_context->mhegTerminateApplication(false, false);
    if (mhegBootStream) {
        // Marked before the selection, because mhegBootFound is then taken from the stream chosen:
        // it stays true only if the boot stream is the MHEG one as well.
        mhegBootStream->setMhegBootPid(true);
        mhegBootStream->getServiceBootInfo(serviceBootInfo);
    }
    if (result) {
        ElementaryStream* chosen = m_selector->findBootPid(newList);
        if (chosen) {
            chosen->setBootPid(true);
            mhegBootFound = chosen->isMhegBootPid();
        }
    }
    // Without an MHEG boot stream this writes back the copy taken at the start.
    sessionInfo = working;
    sessionInfo.checkState();
    return result;
}

// Rates one stream in use against the whole new list: 0 the same, 1 the same stream with another
// boot mark, 2 the boot carousel on a new PID, 4 no counterpart. The values are bits, so the
// caller can OR them. A later match overwrites an earlier one.
int DsmccPmtProcessor::mergeElementaryStreamEntry(ElementaryStream& e, DsmccElementaryStreamList& newList,
                                                  unsigned& bootPid, ServiceLevelSignal* sls) {
    int result = kDifferent;
    for (auto& entry : newList) {
        ElementaryStream& n = *entry;
        // Two boot streams of one type are judged by carousel id and PID alone, without their
        // tags. If the ids differ, the rating so far stands and the second test is not tried.
        if (e.isBootPid() && n.isBootPid() && e.carouselType() == n.carouselType()) {
            if (e.carouselId() == n.carouselId()) {
                if (e.GetPid() == n.GetPid()) {
                    result = 0;
                } else {
                    result = 2;
                    bootPid = n.GetPid();
                }
            }
        } else if (e.GetPid() == n.GetPid() && e.isOadBootPid() == n.isOadBootPid() &&
                   e.isStreamDescriptorStream() == n.isStreamDescriptorStream() && sameTags(e, n)) {
            result = e.isBootPid() != n.isBootPid() ? 1 : 0;
            ServiceBootInfo ei, ni;
            e.getServiceBootInfo(ei);
            n.getServiceBootInfo(ni);
            if (ei != ni) {
                if (sls) sls->cancelServiceLevelSignalFilter();
                n.serviceBootInfoFound(ei);
            }
        }
    }
    return result;
}

int DsmccPmtProcessor::mergeElementaryStreamLists(DsmccElementaryStreamList& current,
                                                  DsmccElementaryStreamList& newList, unsigned& bootPid,
                                                  ServiceLevelSignal* sls) {
    if (current.size() != newList.size()) return kDifferent;
    bootPid = kNoPid;
    int combined = 0;
    for (auto& e : current) {
        combined |= mergeElementaryStreamEntry(*e, newList, bootPid, sls);
        // A single stream without a counterpart settles the comparison.
        if (combined & 4) return kDifferent;
    }
    // A moved boot PID outranks a changed boot mark. With the boot stream going from 0x100 to
    // 0x102 and a second stream unchanged, the ratings 2 and 0 combine to 2.
    if (!(combined & 2)) return (combined & 1) ? kDifferent : kUnchanged;
    ElementaryStream* boot = nullptr;
    for (auto& e : current)
        if (e->isBootPid()) boot = e.get();
    if (!boot) return kUnchanged;
    // The list in use is corrected in place, so the caller can keep it and drop the new one.
    boot->setPid(bootPid);
    return kBootPidMoved;
}

bool DsmccPmtProcessor::processSSUinfoStruct(AnyDiruHost& host, const unsigned char* descriptor,
                                             unsigned descriptorLength, int& type) {
    type = 0;
    if (!descriptor || descriptorLength < 5) return false;
    const unsigned char* end = descriptor + descriptorLength;
    unsigned ouiDataLength = descriptor[4];
    const unsigned char* p = descriptor + 5;
    // The entries follow five bytes: tag, length, the two id bytes and the OUI data length. A
    // length beyond the descriptor is cut at its end.
    const unsigned char* ouiEnd = ouiDataLength > unsigned(end - p) ? end : p + ouiDataLength;
    // Six bytes are the fixed part of an entry: three of OUI, one with the update type in its low
    // four bits, one that is not read here and the selector length.
    while (ouiEnd - p >= 6) {
        unsigned selectorLength = p[5];
        if (selectorLength > unsigned(ouiEnd - p) - 6) {
            trace_output(&s_tracer, 4, 1, 0, trace_string("SSU OUI entry overruns its loop\n"));
            break;
        }
        unsigned oui = (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
        unsigned updateType = p[3] & 0x0F;
        // Moved on before the tests, so that each continue goes to the next entry.
        p += 6 + selectorLength;
        if (updateType != 1 && updateType != 2) continue;
        // This OUI is accepted without asking the host; for others the host decides. The entry 00
        // 01 5A F2 C0 00 therefore gives type 2 at once.
        if (oui != 0x00015A) {
            DIRU_SsuSignallingDescription description;
            description.oui = oui;
            if (!host.softwareUpdateIsDescriptionApplicable(description)) continue;
        }
        type = int(updateType);
        return true;
    }
    return false;
}

// Needs no initialised processor. programNumber is left untouched when the section is not a PMT,
// while pid and type are reset in either case.
bool DsmccPmtProcessor::searchForSoftwareUpdateSignalling(AnyDiruHost& host, const std::vector<unsigned char>& pmt,
                                                          unsigned& programNumber, int& type, unsigned& pid) {
    pid = kNoPid;
    type = 0;
    PmtLoops loops;
    if (!loops.read(pmt)) return false;
    programNumber = (unsigned(pmt[3]) << 8) | pmt[4];
    forEachStream(loops, [&](unsigned, unsigned streamPid, const unsigned char* start, const unsigned char* end) {
        forEachDescriptor(start, end, [&](const unsigned char* d) {
            if (d[0] != 0x66 || d[1] < 2) return true;
            unsigned id = (unsigned(d[2]) << 8) | d[3];
            int ssuType = 0;
            if (id == 0x000A && processSSUinfoStruct(host, d, d[1] + 2u, ssuType)) {
                pid = streamPid;
                type = ssuType;
            } else if (id == 0x0111) {
                pid = streamPid;
                type = kUkOverAirDownload;
            }
            // pid doubles as the found mark: once it is set, this stops the descriptor walk and
            // the same test below stops the stream walk.
            return pid == kNoPid;
        });
        return pid == kNoPid;
    });
    return pid != kNoPid;
}
