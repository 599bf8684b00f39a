// The client program.

#include "client/stretch/vudavir_evod.h"

int main(int argc, char** argv) { return programMain(argc, argv); }
