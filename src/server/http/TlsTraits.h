#pragma once
// The HTTPS variant of the network threads' server, chosen at start when a certificate is
// given: RESTinio's TLS stream (OpenSSL through asio) under the same connection cap and
// accept-again limiter as plain HTTP. The guards that read the raw bytes of a connection (the
// budget of bodies still arriving, the protocol's answer to a request the parser refuses) sit
// on the plain socket only; a server facing the open internet is best put behind a reverse
// proxy that terminates TLS, which keeps them all (see the operator guide).

#include <restinio/all.hpp>
#include <restinio/tls.hpp>

#include "server/http/ConnectionGuards.h"

namespace hr::server::http {

struct TlsTraits : restinio::traits_t<restinio::asio_timer_manager_t, restinio::null_logger_t,
                                      restinio::default_request_handler_t, restinio::noop_strand_t,
                                      restinio::tls_socket_t> {
    static constexpr bool use_connection_count_limiter = true;
};

}  // namespace hr::server::http

namespace restinio {

template <>
struct connection_count_limit_types<hr::server::http::TlsTraits> {
    using limiter_t = hr::server::http::ConnectionLimiter;
    using lifetime_monitor_t = connection_count_limits::connection_lifetime_monitor_t<limiter_t>;
};

}  // namespace restinio
