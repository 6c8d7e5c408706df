// Takes no input, keeps no state and gives back 0.
int layer_porting_media() { return 0; }
