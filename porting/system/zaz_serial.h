// The production serial port: one process-wide connection to "/dev/ttyS0" (in the root folder),
// the line on which factory and service tools talk to the receiver, with a background task
// "UartReadTask" that copies every received byte into a receive ring of 10240 bytes; the ring
// readers and writers the X-Modem transfer and the serial self-test use; and the serial-port
// functions of the factory pairing-data protocol, with their enable switch.
//
// The ring has one writer (the read task) and one reader at a time: the serial functions, an
// X-Modem transfer or a self-test, never two at once. A reader that falls 10240 bytes behind
// loses data.
//
// While the port is not open (it could not be opened, or was never asked for) the read task
// reads nothing: in particular it never reads standard input, which belongs to the console.
#ifndef PORTING_SYSTEM_ZAZ_SERIAL_H
#define PORTING_SYSTEM_ZAZ_SERIAL_H

#include <cstdint>

enum { ZAZ_UART_RING_SIZE = 10240 };

// The ring-read time-out value that waits practically without limit (about 50 days).
const uint32_t ZAZ_UART_WAIT_FOREVER = 0xFFFFFFFFu;

// Opens "/dev/ttyS0" at the baud rate when it is not open, flushes it, and starts the read task
// on the first call of the run. Non-zero when the read task runs, 0 when it could not be started.
int InitialiseUartParam(uint32_t baud);
// InitialiseUartParam(115200); returns 0.
int UARTOpen(void* unused);
// Does nothing.
void UARTClose(void);
int ZAZ_DiagnosticInitialiseUartRx(uint32_t baud);
void ZAZ_DiagnosticEnableUartRx(void);
// Always 1.
int ZAZ_DiagnosticIsUartRxEnabled(void);

// Copies up to length bytes from the ring, waiting (polling every 10 ms) until length bytes are
// there, the time-out passes or zaz_UartStopRead is called. The time-out t allows
// (3*t mod 2^32)/10 + 2 polls; t below 4 does not wait. 0 when bytes were copied, 1 when none.
int zaz_UartRead(unsigned char* destination, uint32_t length, uint32_t* count, uint32_t timeout);
// Writes to the open port (length taken as 16 bits), waiting for room in the line for at most
// timeout ms (0: the bytes' time at the line's speed plus a second); the count is the bytes
// written, fewer when the far end stopped reading, 0 when the port is not open. Returns 0.
int zaz_UartWrite(const unsigned char* data, uint32_t length, uint32_t* count, uint32_t timeout);
// Discards the system's pending input and everything in the ring (takes at least about 50 ms).
void zaz_UartFlush(void);
int zaz_UartStartRead(uint32_t, uint32_t, uint32_t);
// Makes a waiting ring read give up with nothing copied; returns 0.
int zaz_UartStopRead(void);
// 1 when at least one byte went out / arrived.
int uartSendBytes(const unsigned char* data, uint32_t length, uint32_t* count);
int uartReceiveBytes(unsigned char* destination, uint32_t length, uint32_t* count, uint32_t timeout);

// Stops the read task and closes the port, back to the state before the first
// InitialiseUartParam: for the end of the process and for tests, which each use their own line.
void zaz_UartShutdown(void);

// The ring's indexes moved to the same position, for tests that read across the ring's end.
// Only while the port is open, idle and the ring empty.
void zaz_UartSetRingPositionForTest(uint32_t position);

// Serial-port functions of the pairing-data protocol.
enum { ZAZ_SERIAL_COMPLETE = 0, ZAZ_SERIAL_TIMEOUT = 1, ZAZ_SERIAL_FAILED = 2 };

// Enables the functions (does not open the port); 1.
int ZAZ_SerialInit(void);
// Stops a waiting read and disables the functions; 1.
int ZAZ_SerialTerminate(void);
// Sends the bytes one at a time; length 0 sends data as a text. 0 when disabled (also between two
// bytes), else 1.
int ZAZ_SerialWrite(const char* data, uint32_t length);
// Reads into buffer (at most capacity bytes) after discarding what arrived before the call: up to
// and including the terminator text when one is given (an empty terminator counts as none), else
// capacity bytes. The first byte waits t (t = 0: without limit for a terminator, not at all
// without one); ZAZ_SERIAL_COMPLETE, _TIMEOUT or _FAILED.
int ZAZ_SerialRead(char* buffer, uint32_t capacity, const char* terminator, uint32_t timeout,
                   uint32_t* received);
// 1 while a serial read waits for its bytes, that is after it discarded what came before it.
int zaz_SerialReadListening(void);

#endif
