// Hands back the fixed number 19 and depends on nothing else.
int network_layer() { return 19; }
