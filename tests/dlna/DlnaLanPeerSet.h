// The peers of the DLNA tests' home network, on one interface of a namespace: gmediarender
// playing into fakesinks, gerbera ("QuoltTestGerbera") and minidlna ("QuoltTestMinidlna")
// serving a folder of media. Each starts once the one before it is up: two libupnp peers that
// start at the same moment fight over their sockets.
#ifndef TESTS_DLNA_DLNALANPEERSET_H
#define TESTS_DLNA_DLNALANPEERSET_H

#include "tests/dlna/DlnaPeerProcess.h"
#include "tests/dlna/DlnaPeerTools.h"

#include <fstream>
#include <string>

struct DlnaLanPeerSet {
    DlnaPeerProcess render, gerbera, minidlna;

    // Starts the three in `netns` on `iface`, their files below `dir`; the renderer named
    // `renderName` with the UUID `renderUuid`. Empty when all are up, else what went wrong.
    std::string start(const std::string& dir, const std::string& media, const std::string& iface, const std::string& netns,
                      const std::string& renderName, const std::string& renderUuid) {
        using dlnapeers::waitUntil;
        if (!dlnapeers::run("mkdir -p '" + dir + "/minidlna' '" + dir + "/gerbera'")) return "no folder " + dir;
        if (!render.start({"/usr/bin/gmediarender", "-I", iface, "-p", "49500", "-f", renderName, "-u", renderUuid,
                           "--gstout-audiopipe=fakesink sync=true", "--gstout-videopipe=fakesink sync=true", "--logfile=stdout"},
                          dir + "/gmediarender.txt", netns))
            return "gmediarender did not start";
        waitUntil(60, [&] { return render.log().find("Ready for rendering.") != std::string::npos || !render.running(); });
        if (!render.running()) return "gmediarender ended: " + render.log();
        std::ofstream(dir + "/gerbera/config.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config version=\"2\" xmlns=\"http://mediatomb.cc/config/2\">\n"
            << " <server><ui enabled=\"no\"/><name>QuoltTestGerbera</name><udn>uuid:9d1e2b5c-0c2f-4a59-9a44-5a0b6f0c1d01</udn>"
            << "<home>" << dir << "/gerbera</home><webroot>/usr/share/gerbera/web</webroot>"
            << "<storage><sqlite3 enabled=\"yes\"><database-file>gerbera.db</database-file></sqlite3></storage></server>\n"
            << " <import hidden-files=\"no\"><scripting script-charset=\"UTF-8\"><virtual-layout type=\"disabled\"/></scripting>"
            << "<mappings><mimetype-upnpclass><map from=\"audio/*\" to=\"object.item.audioItem.musicTrack\"/>"
            << "<map from=\"video/*\" to=\"object.item.videoItem\"/><map from=\"image/*\" to=\"object.item.imageItem\"/>"
            << "</mimetype-upnpclass></mappings></import>\n</config>\n";
        if (!gerbera.start({"/usr/bin/gerbera", "-e", iface, "-p", "49200", "-c", dir + "/gerbera/config.xml", "-a", media},
                           dir + "/gerbera.txt", netns))
            return "gerbera did not start";
        waitUntil(60, [&] { return gerbera.log().find("Server bound to") != std::string::npos || !gerbera.running(); });
        if (!gerbera.running()) return "gerbera ended: " + gerbera.log();
        std::ofstream(dir + "/minidlna/minidlna.conf") << "media_dir=" << media << "\nfriendly_name=QuoltTestMinidlna\n"
                                                       << "network_interface=" << iface << "\nport=8200\ndb_dir=" << dir
                                                       << "/minidlna\nlog_dir=" << dir << "/minidlna\ninotify=no\nnotify_interval=5\n";
        return startMinidlna(dir, netns);
    }
    // (Re)starts minidlna with the settings start() wrote; empty once it has read its folder.
    std::string startMinidlna(const std::string& dir, const std::string& netns) {
        if (!minidlna.start({"/usr/sbin/minidlnad", "-f", dir + "/minidlna/minidlna.conf", "-P", dir + "/minidlna/pid", "-d"},
                            dir + "/minidlna.txt", netns))
            return "minidlna did not start";
        dlnapeers::waitUntil(60, [&] { return minidlna.log().find("finished") != std::string::npos || !minidlna.running(); });
        if (!minidlna.running()) return "minidlna ended: " + minidlna.log();
        return std::string();
    }
    void stop() {
        for (DlnaPeerProcess* p : {&minidlna, &gerbera, &render}) p->stop();
    }
};

#endif
