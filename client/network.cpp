#include "client/network.h"

void finish_threads()
{
}
