// The kit's handles: devices found by the control point, the media objects of browse results
// and play requests, each counted (the kit and the host each hold their share).
#ifndef PLATFORM_DLNAKIT_KITOBJECTS_H
#define PLATFORM_DLNAKIT_KITOBJECTS_H

#include <libgupnp/gupnp.h>

#include <map>
#include <string>
#include <vector>

namespace dlnakit {

class KitPlayer;

struct KitHandle {
    enum Kind { Device, Object };
    explicit KitHandle(Kind k) : kind(k) {}
    virtual ~KitHandle() {}
    void ref() { ++references; }
    void unref() {
        if (--references == 0) delete this;
    }
    const char* property(const char* name) const {
        auto it = properties.find(name);
        return it == properties.end() ? nullptr : it->second.c_str();
    }
    Kind kind;
    int references = 1;
    std::map<std::string, std::string> properties;
};

struct KitDevice : KitHandle {
    KitDevice() : KitHandle(Device) {}
    ~KitDevice() override {
        for (GUPnPDeviceProxy* proxy : proxies) g_object_unref(proxy);
    }
    // The proxy of a service of the device (the first context's), or null.
    GUPnPServiceProxy* service(const char* typePrefix) const;
    std::vector<GUPnPDeviceProxy*> proxies;  // one per context that sees the device
    std::string udn;
    int type = 1;
    bool hostHolds = false;  // the host holds one share since it was first listed
};

struct KitResource {
    std::string protocolInfo, uri, resolution, duration, size;
};

struct KitObject : KitHandle {
    explicit KitObject(KitDevice* d) : KitHandle(Object), device(d) { device->ref(); }
    ~KitObject() override { device->unref(); }
    KitDevice* device;
    std::string id;
    std::string upnpClass;
    bool container = false;
    std::string didl;  // the object's own DIDL-Lite document (metadata for renderers)
    std::vector<KitResource> resources;
};

}  // namespace dlnakit

#endif
