#pragma once

#include <string>

namespace platform {

// Settings of the HTTP client for the whole process.
class NetSettings {
public:
    // Every request time-out is multiplied by this factor (default 1.0), so that
    // tests of time-outs and retries run in a fraction of a second.
    static double timeoutScale();
    static void setTimeoutScale(double scale);

    // A file of certificates that https requests trust instead of the
    // system's, so tests can speak to a local secure server; empty (the
    // default) for the system's own.
    static std::string certificateAuthorityFile();
    static void setCertificateAuthorityFile(std::string path);
};

} // namespace platform
