#include "server/TlsContext.h"

#include <asio/ssl.hpp>
#include <stdexcept>

namespace hr::server {

namespace {

void load(asio::ssl::context& context, const std::string& certificateFile, const std::string& keyFile) {
    asio::error_code error;
    context.use_certificate_chain_file(certificateFile, error);
    if (error) throw std::runtime_error("cannot use TLS certificate " + certificateFile + ": " + error.message());
    context.use_private_key_file(keyFile, asio::ssl::context::pem, error);
    if (error) throw std::runtime_error("cannot use TLS key " + keyFile + ": " + error.message());
    if (SSL_CTX_check_private_key(context.native_handle()) != 1)
        throw std::runtime_error("TLS key " + keyFile + " does not belong to certificate " + certificateFile);
}

// A connection's TLS state is made before its accept (RESTinio keeps one ready), so it would
// keep the certificate of that moment; at its handshake it takes the context's certificate as
// it is now instead, the one a reload put there. Contexts change only on their own network
// thread, where their handshakes run too.
int useCurrentCertificate(SSL* ssl, void*) {
    SSL_CTX* context = SSL_get_SSL_CTX(ssl);
    STACK_OF(X509)* chain = nullptr;
    SSL_CTX_get0_chain_certs(context, &chain);
    return SSL_use_certificate(ssl, SSL_CTX_get0_certificate(context)) == 1 &&
                   SSL_use_PrivateKey(ssl, SSL_CTX_get0_privatekey(context)) == 1 && SSL_set1_chain(ssl, chain) == 1
               ? 1
               : 0;
}

}  // namespace

std::shared_ptr<asio::ssl::context> makeTlsContext(const std::string& certificateFile, const std::string& keyFile) {
    auto context = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_server);
    context->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                         asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                         asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
    load(*context, certificateFile, keyFile);
    SSL_CTX_set_cert_cb(context->native_handle(), useCurrentCertificate, nullptr);
    return context;
}

void reloadTlsContext(asio::ssl::context& context, const std::string& certificateFile, const std::string& keyFile) {
    makeTlsContext(certificateFile, keyFile);  // throws before `context` is touched
    load(context, certificateFile, keyFile);
}

}  // namespace hr::server
