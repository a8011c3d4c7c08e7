// smk_bench_bare_client.exe <database port> <database> <https url>
//
// The Windows launcher benchmark's baseline, run under Wine: a bare Qt program with the
// launcher's start-up I/O. It fetches the URL, trusting the CAs of the machine's certificate store
// as the launcher does, runs one query on 127.0.0.1 as SMK_BENCH_DB_USER (password
// SMK_BENCH_DB_PASSWORD), and once the answer has come shows one window of Japanese text.
// Exit code 1 when either fails.
#include <QApplication>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace {

int fail(const QString& text) {
    QTextStream(stderr) << "smk_bench_bare_client: " << text << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4)
        return fail(QStringLiteral("usage: smk_bench_bare_client <port> <database> <url>"));

    const QNetworkRequest request{QUrl(arguments[3])};
    QNetworkAccessManager manager;
    // Sent first, so the server answers while the database is asked, as in the launcher.
    QNetworkReply* reply = manager.get(request);

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"));
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setPort(arguments[1].toInt());
    db.setDatabaseName(arguments[2]);
    db.setUserName(qEnvironmentVariable("SMK_BENCH_DB_USER"));
    db.setPassword(qEnvironmentVariable("SMK_BENCH_DB_PASSWORD"));
    if (!db.open())
        return fail(db.lastError().text());
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES "
                                   "WHERE TABLE_SCHEMA = DATABASE()")) ||
        !query.next())
        return fail(query.lastError().text());
    const int tables = query.value(0).toInt();

    QLabel window;
    window.setWindowTitle(QStringLiteral("ソラメク"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(784, 511);
    // The answer arrives through the message loop, never before it runs.
    QObject::connect(reply, &QNetworkReply::finished, &window, [&] {
        if (reply->error() != QNetworkReply::NoError) {
            fail(reply->errorString());
            QCoreApplication::exit(1);
            return;
        }
        window.setText(QStringLiteral("データベースのテーブル %1 件、サーバーの応答 %2 バイト")
                           .arg(tables)
                           .arg(reply->readAll().size()));
        window.show();
    });
    return QApplication::exec();
}
