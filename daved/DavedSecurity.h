// The engine's access check before it gives a page an object that reaches the broadcast or the
// settings (native_SecurityAllowAccess, OipfNatives.h): allowed for the receiver's own file:
// pages, pages of the customer portal's scheme and host, and the broadcast-related application
// that the current AIT signals while its page stays within its site and boundaries; refused to
// every other page.
#ifndef DAVED_DAVEDSECURITY_H
#define DAVED_DAVEDSECURITY_H

// Keeps the check in the program (the core's start-up calls it).
extern "C" void davedSecurityAnchor();

#endif
