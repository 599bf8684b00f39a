#include "patcher/run.h"

#include "patcher/frame.h"

namespace patcher {

void runUpdate() { shutdownPatcher(false); }

} // namespace patcher
