// What the AIT hub tells its clients, on "AitHub Thread": the current service's AIT sub-table
// (complete true) or that there is none (complete false, the sub-table then may be null).
#ifndef AIT_HUB_ANYAITCLIENT_H
#define AIT_HUB_ANYAITCLIENT_H

class CountedPointerOfAitSubtable;

class AnyAitClient {
public:
    virtual void aitUpdated(const CountedPointerOfAitSubtable& subtable, bool complete) = 0;
    virtual ~AnyAitClient() {}
};

#endif
