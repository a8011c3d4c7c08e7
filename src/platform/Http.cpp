#include "platform/Http.h"

#include "platform/Overrides.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace platform {

namespace {

constexpr int kConnectTimeoutMs = 30 * 1000;
constexpr int kTransferTimeoutMs = 60 * 1000;
constexpr qsizetype kMaxBodyBytes = qsizetype{16} * 1024 * 1024;

struct Outcome {
    QByteArray body;
    QString error; // empty on success
};

// The trusted CA set: the file of the CA override (Overrides.h), alone, or the system's.
bool configureTls(QNetworkRequest& request, QString* error) {
    const QString caFile = overrideValue(Override::CaFile);
    if (caFile.isEmpty())
        return true;
    QFile file(caFile);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the CA certificate file %1: %2")
                     .arg(caFile, file.errorString());
        return false;
    }
    const QList<QSslCertificate> cas = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    if (cas.isEmpty()) {
        *error = QStringLiteral("no CA certificate in %1").arg(caFile);
        return false;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(cas);
    request.setSslConfiguration(tls);
    return true;
}

// Runs on a thread of its own, so the caller's thread serves no events while it waits.
Outcome fetch(const QUrl& url) {
    Outcome outcome;
    QNetworkRequest request(url);
    if (!configureTls(request, &outcome.error))
        return outcome;
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // Ends a connection attempt or a transfer that stalls.
    request.setTransferTimeout(kConnectTimeoutMs);

    QNetworkAccessManager manager;
    QEventLoop loop;
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    // Chunked replies carry no length up front, so the limit is enforced on what arrives.
    auto take = [&] {
        if (!outcome.error.isEmpty())
            return;
        if (outcome.body.size() + reply->bytesAvailable() > kMaxBodyBytes) {
            outcome.error = QStringLiteral("response body larger than %1 bytes").arg(kMaxBodyBytes);
            reply->abort();
            return;
        }
        outcome.body += reply->readAll();
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        outcome.error = QStringLiteral("timed out after %1 seconds").arg(kTransferTimeoutMs / 1000);
        reply->abort();
    });
    deadline.start(kTransferTimeoutMs);
    if (!reply->isFinished())
        loop.exec();
    take();

    // A reply with a status is a document, whatever the status says.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() &&
                          (reply->error() == QNetworkReply::NoError ||
                           reply->error() >= QNetworkReply::ContentAccessDenied);
    if (outcome.error.isEmpty() && !answered)
        outcome.error =
            reply->errorString().isEmpty() ? QStringLiteral("network error") : reply->errorString();
    return outcome;
}

bool fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool httpGet(const QString& url, QByteArray* body, QString* error) {
    if (body)
        body->clear();
    if (error)
        error->clear();

    const QUrl target(url, QUrl::StrictMode);
    // Keep a server-supplied URL from reaching file:, data: and the like.
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || target.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return fail(error, QStringLiteral("unsupported URL: %1").arg(url));
    if (!QCoreApplication::instance())
        return fail(error, QStringLiteral("no application object for the network"));

    Outcome outcome;
    std::unique_ptr<QThread> worker(QThread::create([&] { outcome = fetch(target); }));
    worker->start();
    worker->wait();
    if (!outcome.error.isEmpty())
        return fail(error, outcome.error);
    if (body)
        *body = std::move(outcome.body);
    return true;
}

} // namespace platform
