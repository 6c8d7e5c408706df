// XMLServiceListFileParser: reads "channelTable.xml", a service list in the vocabulary of DVB-IP
// service discovery, with libxml2. Elements are matched by their names as written ("dvb:SI",
// whether or not the prefix is declared). Only the elements below are read:
//
//   root element (any name)
//     dvb:BroadcastDiscovery  Version, DomainName
//       dvb:ServiceList
//         dvb:SingleService                 one record each, in document order
//           dvb:ServiceLocation  Network    and its first dvb:TunerConfiguration or
//                                           dvb:IPMulticastAddress, by the network
//           dvb:IPMulticastAddress  Address, Port
//           dvb:TunerConfiguration  Frequency, Polarisation, SymbolRate, DiSEqC, Satelite,
//                                   Modulation, Band, TVSystem
//           dvb:TextualIdentifier  ServiceName  (sets the name)
//           dvb:LogicalChannelNumber  ChannelNumber
//           dvb:DVBTriplet  ServiceId, OrigNetId, TSId
//           dvb:SI  ServiceType, ServiceLocked, and its first dvb:Name and dvb:ContentGenre
//           dvb:Name  text (sets the name only while it is empty)
//           dvb:ContentGenre  text, a decimal number
//
// A numeric attribute that is absent or not a number reads 0 (leading digits count, as "12a" is
// 12); a text attribute that is absent reads empty. Texts are the file's bytes as they are,
// whatever encoding it declares (the predefined entities and character references resolved; a
// reference beyond one byte in UTF-8); a leading UTF-8 byte order mark is passed over. The domain
// name is kept once for all records.
//
// Refused, reported (trace "xmlservicelistfileparser") and giving nothing: a file that does not
// parse, one larger than MAX_FILE_BYTES (not read at all), one that declares entities (which
// would expand a few bytes into any amount of text; none are expanded), and one whose domain name
// is longer than MAX_DOMAIN_NAME bytes (it becomes every service's provider name). No network
// access, no external entities.
#ifndef SLX_XMLSERVICELISTFILEPARSER_H
#define SLX_XMLSERVICELISTFILEPARSER_H

#include "slx/servicelist/AnyServiceListFileParser.h"

class XMLServiceListFileParser : public AnyServiceListFileParser {
public:
    enum { MAX_FILE_BYTES = 4 << 20, MAX_DOMAIN_NAME = 255 };

    XMLServiceListFileParser();

    bool getFileVersion(const UString& path, int& version) override;
    bool parse(const UString& path, VectorOfServiceListFileData& records) override;
};

#endif
