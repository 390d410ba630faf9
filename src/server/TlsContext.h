#pragma once
// HTTPS for the server: the TLS settings of its connections (OpenSSL through asio), loaded from
// a certificate chain and a private key in PEM files and loaded again when they are renewed.

#include <memory>
#include <string>

namespace asio::ssl {
class context;
}

namespace hr::server {

// A server context holding the certificate chain and key; throws std::runtime_error naming
// the file that cannot be used. TLS 1.2 and newer only.
std::shared_ptr<asio::ssl::context> makeTlsContext(const std::string& certificateFile, const std::string& keyFile);

// Puts the certificate and key of the files into `context` for the connections made from now
// on, once a fresh context has shown that they load and belong together; throws (leaving
// `context` as it was) otherwise.
void reloadTlsContext(asio::ssl::context& context, const std::string& certificateFile, const std::string& keyFile);

}  // namespace hr::server
