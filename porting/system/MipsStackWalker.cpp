#include "porting/system/MipsStackWalker.h"

namespace {

const uint32_t kSelfBranch = 0x1000FFFF;

bool savesReturnAddress(uint32_t word) {
    uint32_t upper = word >> 16;
    return upper == 0xAFBF || upper == 0xFFBF;
}

bool adjustsStackPointer(uint32_t word) {
    uint32_t upper = word >> 16;
    return upper == 0x27BD || upper == 0x23BD;
}

int32_t immediate(uint32_t word) { return static_cast<int16_t>(word & 0xFFFFu); }

}  // namespace

unsigned MipsStackWalker::walk(uint32_t pc, uint32_t sp, uint32_t ra, Frame* frames, unsigned max) const {
    uint32_t word = 0;
    if (max == 0 || !m_memory.readWord(pc, &word)) return 0;
    unsigned count = 0;
    frames[count++] = Frame{pc, 0};
    bool haveSlot = false;
    int32_t slot = 0;
    uint32_t address = pc;
    while (count < max && m_memory.readWord(address, &word)) {
        if (word == kSelfBranch) break;
        if (savesReturnAddress(word)) {
            haveSlot = true;
            slot = immediate(word);
        } else if (adjustsStackPointer(word)) {
            int32_t size = immediate(word);
            uint32_t frameSize = static_cast<uint32_t>(size < 0 ? -size : size);
            bool faultingFrame = count == 1;
            if (!faultingFrame && (!haveSlot || frameSize == 0)) break;
            frames[count - 1].functionStart = address;
            uint32_t returnAddress = ra;
            if (haveSlot && !m_memory.readWord(sp + static_cast<uint32_t>(slot), &returnAddress)) break;
            sp += frameSize;
            frames[count++] = Frame{returnAddress, 0};
            haveSlot = false;
            address = returnAddress;
            continue;
        }
        address -= 4;
    }
    return count;
}
