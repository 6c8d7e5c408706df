// Direct access to serial devices: opens any serial device by path in raw 8-bit mode and works on
// the caller's handle (a system descriptor). No state is kept between calls.
#ifndef PORTING_SYSTEM_ZAZ_UART_H
#define PORTING_SYSTEM_ZAZ_UART_H

#include <termios.h>

// The system speed for a baud rate: the standard rates from 0 to 230400 map to themselves, every
// other value (1800 included) to 115200.
speed_t zaz_uart_speed(unsigned baud);

// Opens the device read-write (not as controlling terminal) in raw 8N1 mode at the baud rate.
// 1 and the handle, or 0 and handle -1.
int ZAZ_UartOpen(const char* path, unsigned baud, int* handle);
// -1 for handle -1, else the system's close result.
int ZAZ_UartClose(int handle);
// Bytes read (size taken as 16 bits); 0 on failure.
int ZAZ_UartRead(int handle, void* buffer, unsigned size);
// Waits up to timeoutMs for input: -1 when interrupted by a signal or on an error or hang-up
// condition, 0 when nothing arrived, else the read's result.
int ZAZ_UartReadTimeOut(int handle, void* buffer, unsigned size, unsigned timeoutMs);
// Bytes written (length taken as 16 bits); 0 on failure.
int ZAZ_UartWrite(int handle, const void* data, unsigned length);
// Waits until the device accepts output, at most timeoutMs and never more than 10000 ms; 0 when
// interrupted, timed out or not writable, else the write's result (0 on failure).
int ZAZ_UartWriteTimeOut(int handle, const void* data, unsigned length, unsigned timeoutMs);

// The longest wait of ZAZ_UartWriteTimeOut.
enum { ZAZ_UART_MAX_WRITE_WAIT_MS = 10000 };

#endif
