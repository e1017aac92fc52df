#include "tests/net/TlsStandIn.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace {

// Builds an extension from its config text and appends it after any existing ones; X509_add_ext
// keeps its own copy, so the local one is freed.
void addExtension(X509* certificate, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is both issuer and subject here, matching the self-signed certificate being
    // built.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

} // namespace

TlsStandIn::TlsStandIn(const std::filesystem::path& folder)
    : certificateFile_(folder / "stand-in-ca.pem")
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    // Version value 2 means an X.509 v3 certificate, which the extensions below need.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Valid from an hour before creation to a day after: made at 12:00, it holds from 11:00 until
    // 12:00 the next day.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                               -1, 0);
    // An issuer name equal to the subject name makes the certificate self-issued.
    X509_set_issuer_name(certificate, name);
    X509_set_pubkey(certificate, key);
    addExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(certificate, NID_subject_alt_name, "IP:127.0.0.1");
    X509_sign(certificate, key, EVP_sha256());

    // If the file cannot be opened, nothing is raised; the server still runs, but there is no
    // certificate file to trust.
    if (FILE* file = std::fopen(certificateFile_.c_str(), "w")) {
        PEM_write_X509(file, certificate);
        std::fclose(file);
    }
    context_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context_, certificate);
    SSL_CTX_use_PrivateKey(context_, key);
    // The context holds its own references, so the local key and certificate can be freed.
    X509_free(certificate);
    EVP_PKEY_free(key);

    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The zeroed address leaves port 0, so bind picks a free port, which getsockname reads back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the https stand-in could not listen");
    port_ = ntohs(address.sin_port);
    // Started last, once the context, listener and port are all set.
    thread_ = std::thread([this] { serve(); });
}

TlsStandIn::~TlsStandIn()
{
    // serve notices this within one 50 ms poll, so join returns soon after.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
    SSL_CTX_free(context_);
}

std::string TlsStandIn::url(const std::string& path) const
{
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void TlsStandIn::serve()
{
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 50 ms timeout makes the loop recheck stopping_; timeouts and poll errors just loop
        // again.
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        answer(connection);
        ::close(connection);
    }
}

void TlsStandIn::answer(int connection)
{
    // A two-second receive limit makes SSL_read fail for a silent client, so serve and the
    // destructor's join cannot hang on it.
    timeval limit{2, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    SSL* ssl = SSL_new(context_);
    SSL_set_fd(ssl, connection);
    if (SSL_accept(ssl) == 1) {
        std::string request;
        char buffer[4096];
        // Reads until the blank line that ends the headers; any body is ignored, and a closed or
        // failed read stops early.
        while (request.find("\r\n\r\n") == std::string::npos) {
            int got = SSL_read(ssl, buffer, sizeof buffer);
            if (got <= 0)
                break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        // "GET /path HTTP/1.1": the path lies between the first two blanks.
        std::size_t start = request.find(' ') + 1;
        // The path keeps any query, so "GET /a?x=1 HTTP/1.1" looks up "/a?x=1" exactly.
        std::string path = request.substr(start, request.find(' ', start) - start);
        auto found = replies_.find(path);
        std::string reply = found != replies_.end()
                                ? found->second
                                : "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
        SSL_shutdown(ssl);
    }
    // Freed whether or not the handshake succeeded.
    SSL_free(ssl);
}
