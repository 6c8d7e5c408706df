// Transport packet data capture: the packetised data of one PID for a client that parses it
// itself (the DVB subtitle decoder takes its subtitle PES through it). Two devices (device 1 for
// source 1, device 0 for any other source), each with 12 capture slots, a queue of 250 notices and
// a delivery thread "TPData_DataReadyTask". A capture opens a chip message of the PES kind on the
// PID (form 1: whole PES packets, ZAZ_TPDataStart; form 3: every payload byte,
// ZAZ_TPDataStartCA) and hands each block of data the chip delivers to the client's call-back on
// the device's thread. Captures of the same PID in the same form on one device share one chip
// message: each block goes to every call-back of the chain, the first started first.
//
// The call-back runs with the slot's lock held: it must not start or stop a capture of the same
// slot. The data belongs to the chip and is valid only during the call.
#ifndef PORTING_MEDIA_ZAZ_TPDATA_H
#define PORTING_MEDIA_ZAZ_TPDATA_H

#include "porting/media/zaz_device_source.h"
#include "porting/media/zaz_pid_channel.h"

#include <cstdint>

typedef void* ZAZ_TPDataDeviceHandle;
typedef void* ZAZ_TPDataHandle;

// (user data, data, byte count, 0).
typedef void (*ZAZ_TPDataCallback)(void* userData, const uint8_t* data, uint32_t size, uint32_t reserved);

enum { ZAZ_TPDATA_DEVICES = 2, ZAZ_TPDATA_SLOTS = 12, ZAZ_TPDATA_QUEUE = 250, ZAZ_TPDATA_BUFFER = 0x10000 };

// Creates the devices' queues, slot locks and threads once; 1.
int ZAZ_TPDataInit();
// Device 1 for source 1, device 0 for any other; remembers the source.
ZAZ_TPDataDeviceHandle ZAZ_TPDataDeviceOpen(ZAZ_DeviceSource source);
// A capture in form 1 (whole PES packets) or 3 (every payload byte): the slot, or null when the
// device is null, all 12 slots are in use, or the chip message cannot be opened.
ZAZ_TPDataHandle ZAZ_TPDataStart(ZAZ_TPDataDeviceHandle device, uint32_t pid, ZAZ_TPDataCallback callBack, void* userData,
                                 uint32_t reserved = 0);
ZAZ_TPDataHandle ZAZ_TPDataStartCA(ZAZ_TPDataDeviceHandle device, uint32_t pid, ZAZ_TPDataCallback callBack, void* userData);
// Stops a capture; false for a null slot.
bool ZAZ_TPDataStop(ZAZ_TPDataHandle slot);
// Stops every capture of the device; false for a null device.
bool ZAZ_TPDataDeviceClose(ZAZ_TPDataDeviceHandle device);
// The PID channel the last capture opened (PID ZAZ_NO_PID after a stop).
ZAZ_PidChannelRecord* ZAZ_TPData_GetPidChannel();
// The chip index of that channel when its PID is pid, else 0xFFFF (read under the module's lock,
// for ZAZ_GetPidChannel).
uint16_t zaz_tpdata_channel_index(uint16_t pid);

// Test hook: every capture stopped.
void zaz_tpdata_reset_for_test();

#endif
