// Yields 0 on each call, reading and changing no state.
int layer_platform_browser_engine() { return 0; }
