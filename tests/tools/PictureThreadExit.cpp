// A process whose first use of OpenSSL is a picture job, as the app's is when
// its first need of it is a picture looked up in the disk cache (whose files
// are named by a digest), and which exits while the picture thread lives. The
// job makes a digest, and the thread makes it again as it ends, once the exit
// has begun; each is printed, empty where OpenSSL failed to make it:
//   first: HEX
//   as it ends: HEX
// It links the network library alone: a test program that also links the
// https stand-in's library has OpenSSL started as that library loads.
#include <openssl/evp.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/net/ImageDecodeQueue.h"

namespace {

std::string md5Hex(const std::string& text)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), md, &length, EVP_md5(), nullptr) != 1)
        return {};
    std::string hex;
    char digits[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", md[i]);
        hex += digits;
    }
    return hex;
}

} // namespace

int main()
{
    static std::atomic<bool> digested{false};
    platform::ImageDecodeQueue::shared().post([] {
        static thread_local const struct AtThreadEnd {
            ~AtThreadEnd()
            {
                std::printf("as it ends: %s\n", md5Hex("first-picture").c_str());
                std::fflush(stdout);
            }
        } atEnd;
        std::printf("first: %s\n", md5Hex("first-picture").c_str());
        std::fflush(stdout);
        digested = true;
    });
    while (!digested)
        std::this_thread::yield();
    return 0;
}
