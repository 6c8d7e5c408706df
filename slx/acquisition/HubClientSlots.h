// HubClientSlots: the fixed client store of an SI hub: N slots, each empty or holding one client
// (not owned), filled in slot order. The hub's lock guards it.
#ifndef SLX_HUBCLIENTSLOTS_H
#define SLX_HUBCLIENTSLOTS_H

template <class Client, unsigned N>
class HubClientSlots {
public:
    HubClientSlots() {
        for (Client*& slot : m_slots) slot = nullptr;
    }

    bool holds(const Client* client) const {
        for (Client* slot : m_slots) {
            if (slot == client) return true;
        }
        return false;
    }
    // True when the client holds a slot, already or now; false when every slot holds another.
    bool add(Client* client) {
        if (holds(client)) return true;
        for (Client*& slot : m_slots) {
            if (slot == nullptr) {
                slot = client;
                return true;
            }
        }
        return false;
    }
    // Frees the client's slot.
    void remove(const Client* client) {
        for (Client*& slot : m_slots) {
            if (slot == client) {
                slot = nullptr;
                return;
            }
        }
    }
    // Calls f on every client, in slot order.
    template <class F>
    void forEach(F f) const {
        for (Client* slot : m_slots) {
            if (slot != nullptr) f(*slot);
        }
    }

private:
    Client* m_slots[N];
};

#endif
