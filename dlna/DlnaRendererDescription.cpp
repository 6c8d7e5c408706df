#include "dlna/DlnaRendererDescription.h"

#include <atomic>
#include <vector>

namespace DlnaRendererDescription {

namespace {
std::atomic<int> s_port{PORT};
}  // namespace

int port() { return s_port.load(); }

bool setPort(int port) {
    if (port < 0 || port > 65535) return false;
    s_port.store(port);
    return true;
}

const char* const kDirectory = "/dmrconfig";
const char* const kDescriptionFile = "dmr.xml";
const char* const kDescriptionPath = "/dmrconfig/dmr.xml";
const char* const kTransportPath = "/dmrconfig/dmr_avts.xml";
const char* const kConnectionManagerPath = "/dmrconfig/dmr_cms.xml";
const char* const kRenderingControlPath = "/dmrconfig/dmr_rcs.xml";
const char* const kSinkProtocolPath = "/dmrconfig/sink_proto_info.xml";

namespace {

const char* const kSinks[] = {
    "http-get:*:audio/mp4:DLNA.ORG_PN=AAC_ISO_320",
    "http-get:*:audio/3gp:DLNA.ORG_PN=AAC_ISO_320",
    "http-get:*:audio/wav:DLNA.ORG_PN=LPCM",
    "http-get:*:audio/L16;rate=44100;channels=1:DLNA.ORG_PN=LPCM",
    "http-get:*:audio/L16;rate=44100;channels=2:DLNA.ORG_PN=LPCM",
    "http-get:*:audio/L16;rate=48000;channels=1:DLNA.ORG_PN=LPCM",
    "http-get:*:audio/L16;rate=48000;channels=2:DLNA.ORG_PN=LPCM",
    "http-get:*:audio/L16;rate=8000;channels=1:DLNA.ORG_PN=LPCM_low",
    "http-get:*:audio/L16;rate=8000;channels=2:DLNA.ORG_PN=LPCM_low",
    "http-get:*:audio/L16;rate=11025;channels=1:DLNA.ORG_PN=LPCM_low",
    "http-get:*:audio/L16;rate=11025;channels=2:DLNA.ORG_PN=LPCM_low",
    "http-get:*:audio/L16;rate=12000;channels=1:DLNA.ORG_PN=LPCM_low",
    "http-get:*:audio/L16;rate=12000;channels=2:DLNA.ORG_PN=LPCM_low",
    "http-get:*:audio/L16;rate=16000;channels=1:DLNA.ORG_PN=LPCM_low",
    "http-get:*:audio/L16;rate=16000;channels=2:DLNA.ORG_PN=LPCM_low",
    "http-get:*:audio/L16;rate=22050;channels=1:DLNA.ORG_PN=LPCM_low",
    "http-get:*:audio/L16;rate=22050;channels=2:DLNA.ORG_PN=LPCM_low",
    "http-get:*:audio/L16;rate=24000;channels=1:DLNA.ORG_PN=LPCM_low",
    "http-get:*:audio/L16;rate=24000;channels=2:DLNA.ORG_PN=LPCM_low",
    "http-get:*:audio/L16;rate=32000;channels=1:DLNA.ORG_PN=LPCM_low",
    "http-get:*:audio/L16;rate=32000;channels=2:DLNA.ORG_PN=LPCM_low",
    "http-get:*:audio/mpeg:DLNA.ORG_PN=MP3",
    "http-get:*:audio/mp4:DLNA.ORG_PN=HEAAC_L2_ISO",
    "http-get:*:audio/mp4:DLNA.ORG_PN=HEAAC_MULT5_ISO",
    "http-get:*:audio/x-ms-wma:DLNA.ORG_PN=WMABASE",
    "http-get:*:image/jpeg:DLNA.ORG_PN=JPEG_LRG",
    "http-get:*:image/jpeg:DLNA.ORG_PN=JPEG_MED",
    "http-get:*:image/jpeg:DLNA.ORG_PN=JPEG_SM",
    "http-get:*:video/mpeg:DLNA.ORG_PN=MPEG_PS_NTSC",
    "http-get:*:video/mpeg:DLNA.ORG_PN=MPEG_PS_NTSC_XAC3",
    "http-get:*:video/mpeg:DLNA.ORG_PN=MPEG_PS_PAL_XAC3",
    "http-get:*:video/mpeg:DLNA.ORG_PN=MPEG_PS_PAL",
    "http-get:*:video/vnd.dlna.mpeg-tts:DLNA.ORG_PN=MPEG_TS_HD_KO",
    "http-get:*:video/mpeg:DLNA.ORG_PN=MPEG_TS_HD_KO_ISO",
    "http-get:*:video/vnd.dlna.mpeg-tts:DLNA.ORG_PN=MPEG_TS_HD_KO_T",
    "http-get:*:video/vnd.dlna.mpeg-tts:DLNA.ORG_PN=MPEG_TS_HD_NA",
    "http-get:*:video/mpeg:DLNA.ORG_PN=MPEG_TS_HD_NA_ISO",
    "http-get:*:video/vnd.dlna.mpeg-tts:DLNA.ORG_PN=MPEG_TS_HD_NA_T",
    "http-get:*:video/vnd.dlna.mpeg-tts:DLNA.ORG_PN=MPEG_TS_JP_T",
    "http-get:*:video/vnd.dlna.mpeg-tts:DLNA.ORG_PN=MPEG_TS_SD_EU",
    "http-get:*:video/mpeg:DLNA.ORG_PN=MPEG_TS_SD_EU_ISO",
    "http-get:*:video/vnd.dlna.mpeg-tts:DLNA.ORG_PN=MPEG_TS_SD_EU_T",
    "http-get:*:video/vnd.dlna.mpeg-tts:DLNA.ORG_PN=MPEG_TS_SD_KO",
    "http-get:*:video/mpeg:DLNA.ORG_PN=MPEG_TS_SD_KO_ISO",
    "http-get:*:video/vnd.dlna.mpeg-tts:DLNA.ORG_PN=MPEG_TS_SD_KO_T",
    "http-get:*:video/vnd.dlna.mpeg-tts:DLNA.ORG_PN=MPEG_TS_SD_NA",
    "http-get:*:video/mpeg:DLNA.ORG_PN=MPEG_TS_SD_NA_ISO",
    "http-get:*:video/vnd.dlna.mpeg-tts:DLNA.ORG_PN=MPEG_TS_SD_NA_T",
    "http-get:*:video/mp4:DLNA.ORG_PN=AVC_MP4_BL_CIF30_AAC_MULT5",
    "http-get:*:video/mp4:DLNA.ORG_PN=AVC_MP4_BL_CIF15_AAC_520",
    "http-get:*:video/mp4:DLNA.ORG_PN=AVC_MP4_BL_CIF15_HEAAC",
    "http-get:*:video/mp4:DLNA.ORG_PN=AVC_MP4_BL_L3_SD_AAC",
    "http-get:*:video/mp4:DLNA.ORG_PN=AVC_MP4_MP_SD_AAC_MULT5",
    "http-get:*:video/vnd.dlna.mpeg-tts:DLNA.ORG_PN=AVC_TS_HD_50_AC3_T",
    "http-get:*:video/vnd.dlna.mpeg-tts:DLNA.ORG_PN=AVC_TS_HD_60_AC3_T",
    "http-get:*:video/x-ms-asf:DLNA.ORG_PN=VC1_ASF_AP_L1_WMA",
    "http-get:*:video/x-ms-asf:DLNA.ORG_PN=VC1_ASF_AP_L2_WMA",
    "http-get:*:video/3gpp:DLNA.ORG_PN=MPEG4_H263_MP4_P0_L10_AAC",
    "http-get:*:video/x-msvideo:DLNA.ORG_PN=PV_DIVX_DX50",
    "http-get:*:video/x-msvideo:DLNA.ORG_PN=PV_DIVX_DIVX",
};

struct Variable {
    const char* name;
    const char* type;
    bool evented;
    std::vector<const char*> allowed;
    const char* defaultValue;
    const char* range;  // "min max step" or null
};

struct Argument {
    const char* name;
    bool out;
    const char* related;
};

struct Action {
    const char* name;
    std::vector<Argument> arguments;
};

void line(std::string& text, int level, const std::string& content) {
    text.append(static_cast<size_t>(level) * 2, ' ');
    text += content;
    text += "\n";
}

std::string service(const std::vector<Variable>& variables, const std::vector<Action>& actions) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    line(text, 0, "<scpd xmlns=\"urn:schemas-upnp-org:service-1-0\">");
    line(text, 1, "<specVersion>");
    line(text, 2, "<major>1</major>");
    line(text, 2, "<minor>0</minor>");
    line(text, 1, "</specVersion>");
    line(text, 1, "<serviceStateTable>");
    for (const Variable& v : variables) {
        line(text, 2, std::string("<stateVariable sendEvents=\"") + (v.evented ? "yes" : "no") + "\">");
        line(text, 3, std::string("<name>") + v.name + "</name>");
        line(text, 3, std::string("<dataType>") + v.type + "</dataType>");
        if (v.defaultValue != nullptr) line(text, 3, std::string("<defaultValue>") + v.defaultValue + "</defaultValue>");
        if (!v.allowed.empty()) {
            line(text, 3, "<allowedValueList>");
            for (const char* a : v.allowed) line(text, 4, std::string("<allowedValue>") + a + "</allowedValue>");
            line(text, 3, "</allowedValueList>");
        }
        if (v.range != nullptr) {
            std::string minimum, maximum, step;
            std::string r = v.range;
            size_t a = r.find(' ');
            size_t b = r.find(' ', a + 1);
            line(text, 3, "<allowedValueRange>");
            line(text, 4, "<minimum>" + r.substr(0, a) + "</minimum>");
            line(text, 4, "<maximum>" + r.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1) + "</maximum>");
            if (b != std::string::npos) line(text, 4, "<step>" + r.substr(b + 1) + "</step>");
            line(text, 3, "</allowedValueRange>");
        }
        line(text, 2, "</stateVariable>");
    }
    line(text, 1, "</serviceStateTable>");
    line(text, 1, "<actionList>");
    for (const Action& action : actions) {
        line(text, 2, "<action>");
        line(text, 3, std::string("<name>") + action.name + "</name>");
        if (!action.arguments.empty()) {
            line(text, 3, "<argumentList>");
            for (const Argument& a : action.arguments) {
                line(text, 4, "<argument>");
                line(text, 5, std::string("<name>") + a.name + "</name>");
                line(text, 5, std::string("<direction>") + (a.out ? "out" : "in") + "</direction>");
                line(text, 5, std::string("<relatedStateVariable>") + a.related + "</relatedStateVariable>");
                line(text, 4, "</argument>");
            }
            line(text, 3, "</argumentList>");
        }
        line(text, 2, "</action>");
    }
    line(text, 1, "</actionList>");
    line(text, 0, "</scpd>");
    return text;
}

const Argument kInstance{"InstanceID", false, "A_ARG_TYPE_InstanceID"};

}  // namespace

std::string escaped(const std::string& text) {
    std::string result;
    for (char c : text) {
        if (c == '&')
            result += "&amp;";
        else if (c == '<')
            result += "&lt;";
        else if (c == '>')
            result += "&gt;";
        else
            result += c;
    }
    return result;
}

std::string deviceDescription(const IVRADlnaDeviceIdentification& id, const std::string& udn) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    text += "<root xmlns=\"urn:schemas-upnp-org:device-1-0\"\n      xmlns:dlna=\"urn:schemas-dlna-org:device-1-0\">\n";
    line(text, 1, "<specVersion>");
    line(text, 2, "<major>1</major>");
    line(text, 2, "<minor>0</minor>");
    line(text, 1, "</specVersion>");
    line(text, 1, "<device>");
    line(text, 2, "<dlna:X_DLNADOC>DMR-1.50</dlna:X_DLNADOC>");
    line(text, 2, "<deviceType>urn:schemas-upnp-org:device:MediaRenderer:1</deviceType>");
    struct Field {
        const char* name;
        std::string value;
        bool optional;
    };
    const Field fields[] = {
        {"friendlyName", id.friendlyName.charArray(), false},
        {"manufacturer", id.manufacturer.charArray(), false},
        {"manufacturerURL", id.manufacturerUrl.charArray(), true},
        {"modelDescription", id.modelDescription.charArray(), true},
        {"modelName", id.modelName.charArray(), false},
        {"modelNumber", id.modelNumber.charArray(), true},
        {"modelURL", id.modelUrl.charArray(), true},
        {"serialNumber", id.serialNumber.charArray(), true},
        {"UDN", udn, false},
        {"UPC", id.upc.charArray(), true},
    };
    for (const Field& f : fields) {
        if (f.optional && f.value.empty()) continue;
        text += std::string("<") + f.name + ">" + escaped(f.value) + "</" + f.name + ">\n";
    }
    line(text, 2, "<serviceList>");
    struct ServiceEntry {
        const char* type;
        const char* id;
        const char* scpd;
        const char* name;
    };
    const ServiceEntry services[] = {
        {"urn:schemas-upnp-org:service:RenderingControl:1", "urn:upnp-org:serviceId:RenderingControl", "/dmr_rcs.xml", "RenderingControl"},
        {"urn:schemas-upnp-org:service:ConnectionManager:1", "urn:upnp-org:serviceId:ConnectionManager", "/dmr_cms.xml", "ConnectionManager"},
        {"urn:schemas-upnp-org:service:AVTransport:1", "urn:upnp-org:serviceId:AVTransport", "/dmr_avts.xml", "AVTransport"},
    };
    for (const ServiceEntry& s : services) {
        line(text, 3, "<service>");
        line(text, 4, std::string("<serviceType>") + s.type + "</serviceType>");
        line(text, 4, std::string("<serviceId>") + s.id + "</serviceId>");
        line(text, 4, std::string("<SCPDURL>") + s.scpd + "</SCPDURL>");
        line(text, 4, std::string("<controlURL>control/") + s.name + "</controlURL>");
        line(text, 4, std::string("<eventSubURL>event/") + s.name + "</eventSubURL>");
        line(text, 3, "</service>");
    }
    line(text, 2, "</serviceList>");
    line(text, 1, "</device>");
    line(text, 0, "</root>");
    return text;
}

const std::string& transportDescription() {
    static const std::string text = service(
        {
            {"TransportState", "string", false, {"STOPPED", "PAUSED_PLAYBACK", "PLAYING", "TRANSITIONING", "NO_MEDIA_PRESENT"}, nullptr, nullptr},
            {"TransportStatus", "string", false, {"OK", "ERROR_OCCURRED"}, nullptr, nullptr},
            {"PlaybackStorageMedium", "string", false, {"NONE", "NETWORK"}, nullptr, nullptr},
            {"RecordStorageMedium", "string", false, {"NOT_IMPLEMENTED"}, nullptr, nullptr},
            {"PossiblePlaybackStorageMedia", "string", false, {}, nullptr, nullptr},
            {"PossibleRecordStorageMedia", "string", false, {}, nullptr, nullptr},
            {"CurrentPlayMode", "string", false, {"NORMAL"}, "NORMAL", nullptr},
            {"TransportPlaySpeed", "string", false, {"1", "2", "4", "8", "16", "-2", "-4", "-8", "-16"}, nullptr, nullptr},
            {"X_DLNA_RelativeBytePosition", "string", false, {}, nullptr, nullptr},
            {"X_DLNA_AbsoluteBytePosition", "string", false, {}, nullptr, nullptr},
            {"X_DLNA_CurrentTrackSize", "string", false, {}, nullptr, nullptr},
            {"RecordMediumWriteStatus", "string", false, {"NOT_IMPLEMENTED"}, nullptr, nullptr},
            {"CurrentRecordQualityMode", "string", false, {"NOT_IMPLEMENTED"}, nullptr, nullptr},
            {"PossibleRecordQualityModes", "string", false, {}, nullptr, nullptr},
            {"NumberOfTracks", "ui4", false, {}, nullptr, "0 65535"},
            {"CurrentTrack", "ui4", false, {}, nullptr, "0 65535 1"},
            {"CurrentTrackDuration", "string", false, {}, nullptr, nullptr},
            {"CurrentMediaDuration", "string", false, {}, nullptr, nullptr},
            {"CurrentTrackMetaData", "string", false, {}, nullptr, nullptr},
            {"CurrentTrackURI", "string", false, {}, nullptr, nullptr},
            {"AVTransportURI", "string", false, {}, nullptr, nullptr},
            {"AVTransportURIMetaData", "string", false, {}, nullptr, nullptr},
            {"NextAVTransportURI", "string", false, {}, nullptr, nullptr},
            {"NextAVTransportURIMetaData", "string", false, {}, nullptr, nullptr},
            {"RelativeTimePosition", "string", false, {}, nullptr, nullptr},
            {"AbsoluteTimePosition", "string", false, {}, nullptr, nullptr},
            {"RelativeCounterPosition", "i4", false, {}, nullptr, nullptr},
            {"AbsoluteCounterPosition", "i4", false, {}, nullptr, nullptr},
            {"LastChange", "string", true, {}, nullptr, nullptr},
            {"A_ARG_TYPE_SeekMode", "string", false, {"ABS_TIME", "REL_TIME", "ABS_COUNT", "REL_COUNT", "TRACK_NR"}, nullptr, nullptr},
            {"A_ARG_TYPE_SeekTarget", "string", false, {}, nullptr, nullptr},
            {"A_ARG_TYPE_InstanceID", "ui4", false, {}, nullptr, nullptr},
            {"CurrentTransportActions", "string", false, {}, nullptr, nullptr},
        },
        {
            {"SetAVTransportURI", {kInstance, {"CurrentURI", false, "AVTransportURI"}, {"CurrentURIMetaData", false, "AVTransportURIMetaData"}}},
            {"GetMediaInfo",
             {kInstance, {"NrTracks", true, "NumberOfTracks"}, {"MediaDuration", true, "CurrentMediaDuration"},
              {"CurrentURI", true, "AVTransportURI"}, {"CurrentURIMetaData", true, "AVTransportURIMetaData"},
              {"NextURI", true, "NextAVTransportURI"}, {"NextURIMetaData", true, "NextAVTransportURIMetaData"},
              {"PlayMedium", true, "PlaybackStorageMedium"}, {"RecordMedium", true, "RecordStorageMedium"},
              {"WriteStatus", true, "RecordMediumWriteStatus"}}},
            {"GetTransportInfo",
             {kInstance, {"CurrentTransportState", true, "TransportState"}, {"CurrentTransportStatus", true, "TransportStatus"},
              {"CurrentSpeed", true, "TransportPlaySpeed"}}},
            {"GetPositionInfo",
             {kInstance, {"Track", true, "CurrentTrack"}, {"TrackDuration", true, "CurrentTrackDuration"},
              {"TrackMetaData", true, "CurrentTrackMetaData"}, {"TrackURI", true, "CurrentTrackURI"},
              {"RelTime", true, "RelativeTimePosition"}, {"AbsTime", true, "AbsoluteTimePosition"},
              {"RelCount", true, "RelativeCounterPosition"}, {"AbsCount", true, "AbsoluteCounterPosition"}}},
            {"GetDeviceCapabilities",
             {kInstance, {"PlayMedia", true, "PossiblePlaybackStorageMedia"}, {"RecMedia", true, "PossibleRecordStorageMedia"},
              {"RecQualityModes", true, "PossibleRecordQualityModes"}}},
            {"GetTransportSettings", {kInstance, {"PlayMode", true, "CurrentPlayMode"}, {"RecQualityMode", true, "CurrentRecordQualityMode"}}},
            {"GetCurrentTransportActions", {kInstance, {"Actions", true, "CurrentTransportActions"}}},
            {"Stop", {kInstance}},
            {"Pause", {kInstance}},
            {"Next", {kInstance}},
            {"Previous", {kInstance}},
            {"Play", {kInstance, {"Speed", false, "TransportPlaySpeed"}}},
            {"Seek", {kInstance, {"Unit", false, "A_ARG_TYPE_SeekMode"}, {"Target", false, "A_ARG_TYPE_SeekTarget"}}},
            {"X_DLNA_GetBytePositionInfo",
             {kInstance, {"TrackSize", true, "X_DLNA_CurrentTrackSize"}, {"RelByte", true, "X_DLNA_RelativeBytePosition"},
              {"AbsByte", true, "X_DLNA_AbsoluteBytePosition"}}},
        });
    return text;
}

const std::string& connectionManagerDescription() {
    static const std::string text = service(
        {
            {"SourceProtocolInfo", "string", true, {}, nullptr, nullptr},
            {"SinkProtocolInfo", "string", true, {}, nullptr, nullptr},
            {"CurrentConnectionIDs", "string", true, {}, nullptr, nullptr},
            {"A_ARG_TYPE_ConnectionStatus", "string", false, {"OK", "ContentFormatMismatch", "InsufficientBandwidth", "UnreliableChannel", "Unknown"},
             nullptr, nullptr},
            {"A_ARG_TYPE_ConnectionManager", "string", false, {}, nullptr, nullptr},
            {"A_ARG_TYPE_Direction", "string", false, {"Input", "Output"}, nullptr, nullptr},
            {"A_ARG_TYPE_ProtocolInfo", "string", false, {}, nullptr, nullptr},
            {"A_ARG_TYPE_ConnectionID", "i4", false, {}, nullptr, nullptr},
            {"A_ARG_TYPE_AVTransportID", "i4", false, {}, nullptr, nullptr},
            {"A_ARG_TYPE_RcsID", "i4", false, {}, nullptr, nullptr},
        },
        {
            {"GetProtocolInfo", {{"Source", true, "SourceProtocolInfo"}, {"Sink", true, "SinkProtocolInfo"}}},
            {"GetCurrentConnectionIDs", {{"ConnectionIDs", true, "CurrentConnectionIDs"}}},
            {"GetCurrentConnectionInfo",
             {{"ConnectionID", false, "A_ARG_TYPE_ConnectionID"}, {"RcsID", true, "A_ARG_TYPE_RcsID"},
              {"AVTransportID", true, "A_ARG_TYPE_AVTransportID"}, {"ProtocolInfo", true, "A_ARG_TYPE_ProtocolInfo"},
              {"PeerConnectionManager", true, "A_ARG_TYPE_ConnectionManager"}, {"PeerConnectionID", true, "A_ARG_TYPE_ConnectionID"},
              {"Direction", true, "A_ARG_TYPE_Direction"}, {"Status", true, "A_ARG_TYPE_ConnectionStatus"}}},
        });
    return text;
}

const std::string& renderingControlDescription() {
    static const std::string text = service(
        {
            {"PresetNameList", "string", false, {}, nullptr, nullptr},
            {"LastChange", "string", true, {}, nullptr, nullptr},
            {"Mute", "boolean", false, {}, nullptr, nullptr},
            {"Volume", "ui2", false, {}, nullptr, "0 100 1"},
            {"A_ARG_TYPE_Channel", "string", false, {"Master"}, nullptr, nullptr},
            {"A_ARG_TYPE_InstanceID", "ui4", false, {}, nullptr, nullptr},
            {"A_ARG_TYPE_PresetName", "string", false, {"FactoryDefaults"}, nullptr, nullptr},
        },
        {
            {"ListPresets", {kInstance, {"CurrentPresetNameList", true, "PresetNameList"}}},
            {"SelectPreset", {kInstance, {"PresetName", false, "A_ARG_TYPE_PresetName"}}},
            {"GetMute", {kInstance, {"Channel", false, "A_ARG_TYPE_Channel"}, {"CurrentMute", true, "Mute"}}},
            {"SetMute", {kInstance, {"Channel", false, "A_ARG_TYPE_Channel"}, {"DesiredMute", false, "Mute"}}},
            {"GetVolume", {kInstance, {"Channel", false, "A_ARG_TYPE_Channel"}, {"CurrentVolume", true, "Volume"}}},
            {"SetVolume", {kInstance, {"Channel", false, "A_ARG_TYPE_Channel"}, {"DesiredVolume", false, "Volume"}}},
        });
    return text;
}

const std::string& sinkProtocolList() {
    static const std::string text = [] {
        std::string t = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SinkProtocolInfo>\n";
        for (const char* entry : kSinks) line(t, 1, std::string("<protocolInfo>") + entry + "</protocolInfo>");
        t += "</SinkProtocolInfo>\n";
        return t;
    }();
    return text;
}

const char* const* sinkEntries(int* count) {
    if (count != nullptr) *count = static_cast<int>(sizeof kSinks / sizeof kSinks[0]);
    return kSinks;
}

}  // namespace DlnaRendererDescription
