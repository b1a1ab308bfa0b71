#pragma once

#include "centre/centre_options.h"

// The centre's service: its routes over HTTP, or HTTPS when a certificate
// is given (without one it listens on the loopback address alone, for a
// proxy in front of it). Runs until the process is ended; the exit status.
namespace centre {

int serve(const CentreOptions& options);

}  // namespace centre
