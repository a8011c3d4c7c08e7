#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Blocking HTTP(S) GET of one URL with the client's defaults (redirects not followed, connect
// time-out 30 s, whole transfer at most 60 s, body at most 16 MiB).
// The body is returned whatever the status code; false on any transport failure (refused,
// time-out, TLS/certificate error, oversized body), with a short reason in *error when given.
// HTTPS is always verified against the system's CAs; off Windows, the CA override (SMK_CA_FILE,
// Overrides.h) can name a PEM file that is then the whole trusted set (how the Linux tests and
// demo trust their own CA).
bool httpGet(const QString& url, QByteArray* body, QString* error = nullptr);

} // namespace platform
