// Date and time text from a small pattern language, used for on-screen dates, network-change
// messages and log time stamps. Codes: %Y year (4 digits at least), %y year mod 100, %X/%x
// month 1-12, %D/%d day of month, %H/%h hour 0-23, %I/%i hour on the 12-hour clock (0 shown
// as 12), %M/%m minute, %S/%s second (upper case two digits, lower case no padding), %A
// AM/PM, %a am/pm, %b month name, %e weekday name, %% a percent sign. "%" with any other
// character gives that character; a "%" ending the pattern gives nothing.
#ifndef UTILITIES_DATETIMEFORMAT_H
#define UTILITIES_DATETIMEFORMAT_H

#include "utilities/DateTime.h"

// The text of t for pattern: a new array the caller releases with delete[], or null when out
// of memory.
char* formatDateTime(const DateTime& t, const char* pattern);
// The same for a Modified Julian Date and seconds since midnight. Seconds above 86400 are
// taken mod 86400; exactly 86400 stays and shows as hour 24.
char* formatDateTime(int mjd, unsigned int seconds, const char* pattern);

#endif
