#include "slx/descriptors/NetworkChangeNotifyDescriptor.h"

std::vector<NetworkChangeNotifyDescriptor::Cell> NetworkChangeNotifyDescriptor::cells() const {
    std::vector<Cell> out;
    if (tag() != TAG || tagExtension() != EXTENSION) return out;
    BitReader reader = readerFrom(3);
    while (reader.remaining() >= 3) {
        Cell cell;
        cell.cellIdentifier = reader.getUInt16();
        BitReader loop = reader.getReaderWithLength(reader.getUInt8());
        if (reader.error()) break;
        while (loop.remaining() >= CHANGE_SIZE) {
            Change c;
            c.networkChangeId = loop.getUInt8();
            c.networkChangeVersion = loop.getUInt8();
            unsigned mjd = loop.getUInt16();
            unsigned bcd = loop.getUInt24();
            c.startTimeOfChange = DateTime(static_cast<unsigned short>(mjd), bcd);
            convertFromBCDTime(loop.getUInt24(), c.changeDuration);
            c.receiverCategory = loop.getBits(3);
            c.invariantTSIDPresent = loop.getBit();
            c.changeType = loop.getBits(4);
            c.messageId = loop.getUInt8();
            if (c.invariantTSIDPresent) {
                if (loop.remaining() < INVARIANT_CHANGE_SIZE - CHANGE_SIZE) break;
                c.tsid = loop.getUInt16();
                c.onid = loop.getUInt16();
            }
            cell.changes.push_back(c);
        }
        out.push_back(cell);
    }
    return out;
}
