// Hands back the fixed number 20 and depends on nothing else.
int ivra_layer() { return 20; }
