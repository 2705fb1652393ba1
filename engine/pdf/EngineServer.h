// The helper's side of the engine protocol.
#pragma once

namespace quillon {

// Answers requests read from inFd on outFd, one after another, until the program closes its end
// or sends something that is not a request, or a request without the descriptors it names.
// Needs a CEngineGlobals.
void ServeEngineRequests(int inFd, int outFd);

} // namespace quillon
