#include "Http.h"

#include <curl/curl.h>
#include <memory>

namespace platform {

namespace {

constexpr long kConnectTimeoutSeconds = 30;
constexpr long kTransferTimeoutSeconds = 60;
constexpr qsizetype kMaxBodyBytes = 16 * 1024 * 1024;

void ensureCurlInitialised() {
    // curl_global_init is not guaranteed thread-safe on every libcurl; a function-local static
    // makes the first caller do it exactly once.
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)result;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

struct Sink {
    QByteArray data;
    bool tooLarge = false;
};

size_t writeBody(char* ptr, size_t size, size_t count, void* userdata) {
    auto* sink = static_cast<Sink*>(userdata);
    const size_t bytes = size * count;
    // Chunked replies carry no length up front, so the limit is also enforced here.
    if (bytes > size_t(kMaxBodyBytes - sink->data.size())) {
        sink->tooLarge = true;
        return 0;
    }
    sink->data.append(ptr, qsizetype(bytes));
    return bytes;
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

    ensureCurlInitialised();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return fail(error, QStringLiteral("cannot initialise libcurl"));
    CURL* h = curl.get();

    const QByteArray urlUtf8 = url.toUtf8();
    const QByteArray caFile = qgetenv("SMK_CA_FILE");
    char curlError[CURL_ERROR_SIZE] = {};
    Sink sink;

    curl_easy_setopt(h, CURLOPT_URL, urlUtf8.constData());
    // Keep a server-supplied URL from reaching file://, smb:// and the like.
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(h, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, kTransferTimeoutSeconds);
    // Signals for DNS time-outs are unsafe when called from worker threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
        // Otherwise the system directory would still be trusted next to the given file.
        curl_easy_setopt(h, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxBodyBytes));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, curlError);

    const CURLcode rc = curl_easy_perform(h);
    if (rc != CURLE_OK) {
        if (sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
            return fail(error,
                        QStringLiteral("response body larger than %1 bytes").arg(kMaxBodyBytes));
        return fail(error, QString::fromUtf8(curlError[0] ? curlError : curl_easy_strerror(rc)));
    }
    if (body)
        *body = std::move(sink.data);
    return true;
}

} // namespace platform
