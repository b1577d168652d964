// Asio (with its TLS layer) and Beast compiled once for the whole build:
// with their separate-compilation switches on (zq_asio's compile
// definitions), the translation units that use them include declarations
// and templates only, and these non-template parts are built here alone.
#include <boost/asio/impl/src.hpp>
#include <boost/asio/ssl/impl/src.hpp>
#include <boost/beast/src.hpp>
