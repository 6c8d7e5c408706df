// Gives a constant 0 and calls no other code.
int layer_slx_core() { return 0; }
