// Practice-data queries against baselines measured in the same run on the same server:
// AddInsuhistory against the server's bulk load (LOAD DATA) and one INSERT per row, and
// SearchJyu against the same SQL by a bare QSqlQuery and by the mariadb client.
//
// Environment (scripts/bench.sh sets it): SMK_DRIVE_ROOT with the server's my.ini below
// "C:\Program Files\MariaDB 10.4", SMK_HOME, SMK_BENCH_SCHEMA (practice_schema.sql),
// SMK_BENCH_CLIENT_CNF (client settings of the application account for the mariadb client).

#include "db/DBConnect.h"
#include "db/DBFuncCommon.h"
#include "practicedata/DBCom.h"
#include "practicedata/DBModules.h"
#include "practicedata/OnlineQualification.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace {

// setUp drops and recreates the database of this name on every start, so nothing worth keeping may
// live under it. ClientRun passes the same name to the mariadb client.
constexpr char DATABASE[] = "smk_bench";
// AddInsuhistory and LOAD DATA store this many rows in each run, and checkHistoryRows expects
// exactly this count afterwards.
constexpr int HISTORY_ENTRIES = 100000;
// One INSERT per row commits each row; a subset keeps its runs in minutes. Its rate is per row.
constexpr int ROWWISE_ENTRIES = 10000;
constexpr int INSERT_RUNS = 3;
constexpr int SEARCH_RUNS = 5;
// Must stay in ascending order, because ensurePatients can add rows but not remove them.
// printSummary also compares entry 1 with entry 0 under a label that spells out both numbers.
const int PATIENT_COUNTS[] = {50000, 100000};
constexpr char KANA_KEYWORD[] = "ｻ";      // 2 of the 20 family names: a tenth of the patients
constexpr char TEL_KEYWORD[] = "0450001"; // 1,000 JYUSIN2 numbers, none in memos or HIHOKEN

// Ends the whole benchmark program: main catches the exception, prints the text and returns 1
// without a summary. A failure that should cost only one run goes through SkipWithError instead.
[[noreturn]] void fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

// Gives a plain Qt query on the very connection the application code uses, so the baselines run in
// the same session as the code they are compared with.
QSqlQuery rawQuery(TDBConnection& con) {
    con.ensureOpen();
    return QSqlQuery(con.qtDatabase());
}

void run(TDBConnection& con, const QString& sql) {
    QSqlQuery q = rawQuery(con);
    if (!q.exec(sql))
        fail(q.lastError().text() + QStringLiteral(": ") + sql);
}

// An empty result counts as a failure too, so callers can rely on a value from a real row.
long long scalar(TDBConnection& con, const QString& sql) {
    QSqlQuery q = rawQuery(con);
    if (!q.exec(sql) || !q.next())
        fail(q.lastError().text() + QStringLiteral(": ") + sql);
    return q.value(0).toLongLong();
}

// --- Online qualification history -------------------------------------------------------------

using Entry = TResultOfQualificationConfirmation;

// Pairs of a column name and a pointer to the Entry member it stores. columnList, loadFile and
// InsertPerRowRun all walk it in this order, which keeps values and columns aligned.
// MedicalInstitutionCode comes from the message header, so each of them puts it in front by hand.
const auto& ENTRY_COLUMNS = InsuhistoryEntryColumns();

// Every field set, so that no value becomes NULL and all three ways store the same rows.
TResSearch historyEntries() {
    TResSearch res;
    res.MessageHeader.MedicalInstitutionCode = QStringLiteral("1312345678");
    res.ResultList.reserve(HISTORY_ENTRIES);
    for (int i = 0; i < HISTORY_ENTRIES; ++i) {
        const QString n = QString::number(i);
        Entry e;
        // One hundred consecutive entries share a time: entry 0 gets 20240110000000 and entry
        // 99999 gets 20240110000999.
        e.ProcessExecutionTime = QStringLiteral("202401%1").arg(10000000 + i / 100, 8, 10);
        e.QualificationConfirmationLoginId = QStringLiteral("login") + QString::number(i % 7);
        e.QualificationConfirmationDate = QStringLiteral("20240115");
        e.QualificationValidity = QStringLiteral("1");
        e.InsuredCardClassification = QStringLiteral("01");
        // Gives 06130000 to 06130499. InsurerName below uses the same i % 500, so a number goes
        // with one name throughout.
        e.InsurerNumber = QStringLiteral("%1").arg(6130000 + i % 500, 8, 10, QLatin1Char('0'));
        e.InsuredCardSymbol = QStringLiteral("記号") + QString::number(i % 90);
        // Differs for every entry, from 00000000 to 00099999. The inserts here use IGNORE, so
        // entries that collided on a unique key would vanish without an error and show up only in
        // checkHistoryRows.
        e.InsuredIdentificationNumber = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
        e.InsuredBranchNumber = QStringLiteral("%1").arg(i % 100, 2, 10, QLatin1Char('0'));
        e.PersonalFamilyClassification = QString::number(1 + i % 2);
        e.InsuredName = QStringLiteral("被保険者 ") + n;
        e.Name = QStringLiteral("受診者 ") + n;
        e.NameOfOther = QStringLiteral("通称 ") + n;
        e.NameKana = QStringLiteral("ジュシンシャ ") + n;
        e.NameOfOtherKana = QStringLiteral("ツウショウ ") + n;
        e.Sex1 = QString::number(1 + i % 2);
        e.Sex2 = e.Sex1;
        // The second part runs from 0101 to 0128, which keeps every date valid in any year: entry
        // 0 gives 19400101, entry 59 gives 19990104.
        e.Birthdate =
            QStringLiteral("19%1%2").arg(40 + i % 60).arg(101 + i % 28, 4, 10, QLatin1Char('0'));
        e.Address = QStringLiteral("東京都千代田区千代田%1-%2").arg(1 + i % 9).arg(i % 40);
        e.PostNumber = QStringLiteral("1000001");
        e.QualificationDate = QStringLiteral("20200401");
        e.InsuredCertificateIssuanceDate = QStringLiteral("20200401");
        e.InsuredCardValidDate = QStringLiteral("20200401");
        e.InsuredCardExpirationDate = QStringLiteral("20260331");
        e.InsuredPartialContributionRatio = QStringLiteral("030");
        e.PreschoolClassification = QStringLiteral("0");
        e.InsurerName = QStringLiteral("保険者 ") + QString::number(i % 500);
        e.ElderlyRecipientCertificateDate = QStringLiteral("20230801");
        e.ElderlyRecipientValidStartDate = QStringLiteral("20230801");
        e.ElderlyRecipientValidEndDate = QStringLiteral("20250731");
        e.ElderlyRecipientContributionRatio = QStringLiteral("020");
        e.ReferenceNumber = n;
        e.PublicExpenseFlg = QStringLiteral("0");
        res.ResultList << e;
    }
    return res;
}

// Built on the first call and kept until the program ends, so all three ways of storing read the
// same data.
const TResSearch& entries() {
    static const TResSearch res = historyEntries();
    return res;
}

// The institution code comes first, and whoever supplies the values must put it first as well.
QString columnList() {
    QStringList names{QStringLiteral("MedicalInstitutionCode")};
    for (const auto& column : ENTRY_COLUMNS)
        names << QString::fromLatin1(column.first);
    return names.join(QStringLiteral(", "));
}

// The same rows as a tab-separated file for LOAD DATA (the values hold no tabs or line breaks).
QString loadFile(const QTemporaryDir& dir) {
    // The file lives inside the caller's temporary directory and disappears with it, so the caller
    // has to keep that directory until the last load is done.
    const QString path = dir.filePath(QStringLiteral("insuhistory.tsv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write ") + path);
    for (const Entry& e : entries().ResultList) {
        QStringList values{entries().MessageHeader.MedicalInstitutionCode};
        for (const auto& column : ENTRY_COLUMNS)
            values << e.*column.second;
        // The encoding has to agree with the CHARACTER SET named in LoadDataRun, and the
        // separators with its FIELDS and LINES clauses.
        file.write((values.join(u'\t') + u'\n').toUtf8());
    }
    // Leaving the function destroys the QFile, which flushes and closes it, so the load finds the
    // complete file.
    return path;
}

TDBConnection& onshi() {
    return FTDBConnect->FOnshiCon;
}

// Each run has to start on an empty table: leftover rows would make the inserts meet duplicates
// and would distort the count in checkHistoryRows. Callers pause the timer around it.
void emptyHistory() {
    run(onshi(), QStringLiteral("TRUNCATE TABLE insuhistory"));
}

// Called after the timing loop, so the count costs no measured time. It catches rows lost silently
// to IGNORE; a run marked as an error here is left out of the summary. The counter holds the
// expected number, from which the reporter works out rows per second.
void checkHistoryRows(benchmark::State& state, long long expected) {
    const long long rows = scalar(onshi(), QStringLiteral("SELECT COUNT(*) FROM insuhistory"));
    if (rows != expected)
        state.SkipWithError(QStringLiteral("%1 rows stored, %2 expected")
                                .arg(rows)
                                .arg(expected)
                                .toStdString()
                                .c_str());
    state.counters["rows"] = static_cast<double>(expected);
}

void AddInsuhistoryRun(benchmark::State& state) {
    // The copy is made before the loop so that neither building nor copying the entries is timed.
    TResSearch res = entries();
    for (auto _ : state) {
        state.PauseTiming();
        emptyHistory();
        state.ResumeTiming();
        QString errMsg;
        if (!FTDBCom->AddInsuhistory(res, errMsg))
            state.SkipWithError(errMsg.toStdString().c_str());
    }
    checkHistoryRows(state, HISTORY_ENTRIES);
}

void LoadDataRun(benchmark::State& state) {
    // Declared outside the loop because the statement reads the file in it on every iteration.
    QTemporaryDir dir;
    // The file is written while the statement is put together, so only the load is timed. The
    // two-argument form of arg fills both places at once, so a percent sign in the path cannot be
    // taken for a placeholder. The doubled backslashes leave \t and \n for the server to
    // interpret.
    const QString sql = QStringLiteral("LOAD DATA LOCAL INFILE %1 IGNORE INTO TABLE insuhistory "
                                       "CHARACTER SET utf8mb4 FIELDS TERMINATED BY '\\t' "
                                       "LINES TERMINATED BY '\\n' (%2)")
                            .arg(QuoteText(loadFile(dir)), columnList());
    for (auto _ : state) {
        state.PauseTiming();
        emptyHistory();
        state.ResumeTiming();
        run(onshi(), sql);
    }
    checkHistoryRows(state, HISTORY_ENTRIES);
}

void InsertPerRowRun(benchmark::State& state) {
    // One placeholder for each entry column and one more for the institution code that columnList
    // puts first.
    const QString sql =
        QStringLiteral("INSERT IGNORE INTO insuhistory ( %1 ) VALUES (%2)")
            .arg(columnList(),
                 QStringList(ENTRY_COLUMNS.size() + 1, QStringLiteral("?")).join(u','));
    for (auto _ : state) {
        state.PauseTiming();
        emptyHistory();
        state.ResumeTiming();
        // Preparing is part of the measured time but happens once per run; the row loop repeats
        // only binding and executing.
        QSqlQuery q = rawQuery(onshi());
        if (!q.prepare(sql))
            fail(q.lastError().text());
        for (int i = 0; i < ROWWISE_ENTRIES; ++i) {
            const Entry& e = entries().ResultList[i];
            // Values are bound by position, so this order must match columnList. After each exec,
            // addBindValue starts again at the first placeholder.
            q.addBindValue(entries().MessageHeader.MedicalInstitutionCode);
            for (const auto& column : ENTRY_COLUMNS)
                q.addBindValue(e.*column.second);
            if (!q.exec())
                fail(q.lastError().text());
        }
    }
    checkHistoryRows(state, ROWWISE_ENTRIES);
}

// --- SearchJyu ----------------------------------------------------------------------------------

TDBConnection& mainCon() {
    return FTDBConnect->FMainCon;
}

// Patients 1..count: chart k-1 in five digits, a current row and up to two older rows in JYUSIN
// and HIHOKEN (one insured person per patient), one JYUSIN2 row. Grows from what is there.
void ensurePatients(int count) {
    // Number of patients already in the tables. After 50,000, a call for 100,000 inserts only
    // 50,001 to 100,000; a call for fewer leaves the larger tables as they are.
    static int seeded = 0;
    if (count <= seeded)
        return;
    // Names a table of MariaDB's sequence engine, which yields the numbers without storing them,
    // such as seq_1_to_50000.
    const QString seq = QStringLiteral("seq_%1_to_%2").arg(seeded + 1).arg(count);
    // The join gives patient k the rows h = 0 to k % 3: patient 3 has one row, patient 4 two and
    // patient 5 three. The space after the percent sign matters, since arg would read %3 as a
    // placeholder.
    const QString history = QStringLiteral(
        "(SELECT seq AS k, h FROM %1 JOIN (SELECT 0 AS h UNION ALL SELECT 1 UNION ALL SELECT 2) AS "
        "hh ON hh.h <= seq % 3) AS p");
    // ELT counts from 1, hence the 1 +. The names beginning with ｻ are the eleventh and twelfth,
    // so KANA_KEYWORD fits the patients whose k % 20 is 10 or 11.
    const QString kana1 = QStringLiteral(
        "ELT(1 + k % 20, 'ｱｵｷ','ｲﾄｳ','ｳｴﾀﾞ','ｴﾝﾄﾞｳ','ｵｵﾀ','ｶﾄｳ','ｷﾑﾗ','ｸﾄﾞｳ','ｹﾝﾓﾁ',"
        "'ｺﾊﾞﾔｼ','ｻﾄｳ','ｻｻｷ','ｽｽﾞｷ','ﾀﾅｶ','ﾅｶﾑﾗ','ﾊﾔｼ','ﾏﾂﾓﾄ','ﾔﾏﾀﾞ','ﾖｼﾀﾞ','ﾜﾀﾅﾍﾞ')");
    // Moves to the next given name after every 20 patients, so family and given names combine
    // freely: k = 45 gives ｶﾄｳ ﾊﾅｺ.
    const QString kana2 = QStringLiteral("ELT(1 + (k DIV 20) % 10, 'ﾀﾛｳ','ｼﾞﾛｳ','ﾊﾅｺ','ﾕｲ',"
                                         "'ｹﾝ','ﾒｸﾞﾐ','ﾋﾛｼ','ｱｷﾗ','ﾕｳｺ','ｻﾄｼ')");
    // Five digits are enough for exactly 100,000 patients, 00000 to 99999. LPAD cuts longer
    // values, so patient 100,001 would get 10000, the chart of patient 10,001. A larger patient
    // count needs a wider chart number.
    const QString chart = QStringLiteral("LPAD(k - 1, 5, '0')");
    // An older row ended on a day of its own; the last row of a patient is current.
    const QString ended = QStringLiteral("IF(h = k % 3, NULL, DATE_ADD('2015-01-01', INTERVAL "
                                         "h * 400 + k % 300 DAY))");
    // k * 3 + h is unique because h stays below 3, also across separate calls. For patient 5 the
    // rows end on 2015-01-06 and 2016-02-10, and the third has no end. The chart number is also
    // written to JU_HIHOKEN, which ties the patient to the HIHOKEN rows below.
    run(mainCon(),
        QStringLiteral("INSERT INTO JYUSIN (JU_SIRIAL, JU_KARUTE, JU_KARRIRE, JU_IDOYMD, "
                       "JU_HIHOKEN, JU_KANA1, JU_KANA2, JU_NAME1, JU_NAME2, JU_BIRTH, JU_SEX, "
                       "JU_SHKBN, JU_ZIP, JU_ADDR1, JU_MEMO) "
                       "SELECT k * 3 + h, %2, h, %3, %2, %4, %5, '山田', '太郎', "
                       "DATE_ADD('1940-01-01', INTERVAL k % 25000 DAY), 1 + k % 2, '0', "
                       "'1000001', CONCAT('東京都千代田区', k), "
                       "IF(k % 10 = 0, CONCAT('TEL 090', LPAD(k, 8, '0')), CONCAT('ﾒﾓ ', k)) "
                       "FROM %1")
            .arg(history.arg(seq), chart, ended, kana1, kana2));
    // Built from the same history and end dates as JYUSIN, so each row there has a counterpart
    // here with the same h and the same end.
    run(mainCon(),
        QStringLiteral(
            "INSERT INTO HIHOKEN (HI_SIRIAL, HI_HIHOKEN, HI_RIREKI, HI_KIGOU, HI_BANGOU, "
            "HI_KANA1, HI_KANA2, HI_SYUB, HI_HOCD, HI_HKCD, HI_YUKOU, HI_HO_CODE, "
            "HI_TEL) "
            "SELECT k * 3 + h, %2, h, CONCAT('ｷｺﾞｳ', k % 90), LPAD(k, 8, '0'), %4, "
            "'ﾀﾛｳ', '31', '31', '130001', %3, '3131130001', "
            "CONCAT('03', LPAD(k, 8, '0')) FROM %1")
            .arg(history.arg(seq), chart, ended, kana1));
    // Patient 1234 gets 0450001234. The numbers starting with TEL_KEYWORD belong to patients 1000
    // to 1999, who are present at both patient counts, so the table grows while the matches stay
    // at 1,000. The inner SELECT renames seq to k because the chart expression needs that name.
    run(mainCon(), QStringLiteral("INSERT INTO JYUSIN2 (J2_KARUTE, J2_TELNO) "
                                  "SELECT %2, CONCAT('045', LPAD(k, 7, '0')) "
                                  "FROM (SELECT seq AS k FROM %1) AS p")
                       .arg(seq, chart));
    // Refreshes the optimizer's statistics after the bulk insert, so that query plans are chosen
    // for the new table sizes.
    run(mainCon(), QStringLiteral("ANALYZE TABLE JYUSIN, HIHOKEN, JYUSIN2"));
    // Set last, so the count moves on only when all the inserts have succeeded.
    seeded = count;
}

// The keyword is UTF-8 and only pointed to, so it must outlive the registered benchmarks; the
// constants above do.
struct Search {
    TJyuSearchMode mode;
    const char* keyword;
};

// The statement SearchJyu prepares, with its parameters.
TDBQuery prepared(const Search& search) {
    // SearchJyu fills in the text and parameters but the query is not opened here. The two
    // baselines take both from it, so they follow any change to the application's SQL.
    TDBQuery q(&mainCon());
    FTDBCom->SearchJyu(q, search.mode, QString::fromUtf8(search.keyword), QString());
    return q;
}

// Runs `once` (which returns the rows it read) once untimed, so that every way starts on a warm
// server and the row count is known, then in the timed runs.
template <typename Once> void timeSearch(benchmark::State& state, int patients, Once once) {
    // Comes before the warm-up call and the loop, so filling the tables is never timed.
    ensurePatients(patients);
    state.counters["rows"] = once();
    for (auto _ : state)
        once();
}

void SearchJyuRun(benchmark::State& state, Search search, int patients) {
    timeSearch(state, patients, [&] {
        // Building the statement is inside the measured part, as it belongs to what a search costs
        // the application. The baselines get theirs ready beforehand.
        TDBQuery q(&mainCon());
        FTDBCom->SearchJyu(q, search.mode, QString::fromUtf8(search.keyword), QString());
        q.open();
        // Every field of every row, as the bare query reads them.
        const int columns = q.fieldCount();
        for (q.first(); !q.eof(); q.next())
            for (int i = 0; i < columns; ++i)
                benchmark::DoNotOptimize(q.fields(i).value());
        return q.recordCount();
    });
}

void QSqlQueryRun(benchmark::State& state, Search search, int patients) {
    TDBQuery statement = prepared(search);
    timeSearch(state, patients, [&] {
        QSqlQuery q = rawQuery(mainCon());
        // Has to be set before the query is executed. The rows are read once from first to last,
        // so the driver need not keep them for moving back.
        q.setForwardOnly(true);
        if (!q.prepare(statement.sqlText()))
            fail(q.lastError().text());
        for (TDBParam& param : statement.params())
            q.bindValue(u':' + param.name(), param.value());
        if (!q.exec())
            fail(q.lastError().text());
        const int columns = q.record().count();
        int rows = 0;
        for (; q.next(); ++rows)
            for (int i = 0; i < columns; ++i)
                benchmark::DoNotOptimize(q.value(i));
        return rows;
    });
}

// The same statement with its parameters written as literals, run by the mariadb client, which
// reads every row (--quick: row by row, as it prints them).
void ClientRun(benchmark::State& state, Search search, int patients) {
    TDBQuery statement = prepared(search);
    QString sql = statement.sqlText();
    for (TDBParam& param : statement.params()) {
        QString text = param.value().toString();
        text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("''"));
        // The word boundary keeps a parameter from matching the start of a longer one: without it,
        // :name1 would also be replaced inside :name10.
        sql.replace(QRegularExpression(u':' + param.name() + QStringLiteral("\\b")),
                    u'\'' + text + u'\'');
    }
    const QByteArray script = (sql + QStringLiteral(";\n")).toUtf8();
    // The client accepts --defaults-extra-file only as its first argument. --batch escapes line
    // breaks inside values and --skip-column-names drops the header, so the number of output lines
    // equals the number of rows.
    const QStringList args{QStringLiteral("--defaults-extra-file=") +
                               qEnvironmentVariable("SMK_BENCH_CLIENT_CNF"),
                           QStringLiteral("--protocol=tcp"),
                           QStringLiteral("--batch"),
                           QStringLiteral("--quick"),
                           QStringLiteral("--skip-column-names"),
                           QString::fromLatin1(DATABASE)};
    // Every run starts a new client, so process start and login are part of its time.
    timeSearch(state, patients, [&] {
        QProcess client;
        client.start(QStringLiteral("mariadb"), args);
        client.write(script);
        // The end of its input is what makes the client quit; with the channel left open, the loop
        // below would not finish.
        client.closeWriteChannel();
        // Its output is read as it comes, one row a line, and dropped.
        int rows = 0;
        // The process can end while output is still buffered, so both conditions are needed to
        // count the last rows.
        while (client.state() != QProcess::NotRunning || client.bytesAvailable() > 0) {
            client.waitForReadyRead(100);
            rows += static_cast<int>(client.readAllStandardOutput().count('\n'));
        }
        if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
            fail(QStringLiteral("mariadb client failed: ") +
                 QString::fromUtf8(client.readAllStandardError()));
        return rows;
    });
}

// --- Summary ------------------------------------------------------------------------------------

// Keeps the seconds of every run and prints medians, rates and ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Without colours: the output is mostly kept in files.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        // Keeps the usual console table; the code below only collects figures on top of it.
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // With repetitions the library also reports aggregates such as the mean and the
            // standard deviation. Taken as runs, they would falsify the medians.
            if (r.run_type != Run::RT_Iteration || r.error_occurred)
                continue;
            // function_name is the name as registered, without the suffixes for iterations,
            // repetitions and real time, so printSummary can look results up by the registered
            // name.
            Result& result = m_results[r.run_name.function_name];
            result.seconds.push_back(r.real_accumulated_time / static_cast<double>(r.iterations));
            result.cpuSeconds.push_back(r.cpu_accumulated_time / static_cast<double>(r.iterations));
            const auto rows = r.counters.find("rows");
            if (rows != r.counters.end())
                result.rows = rows->second.value;
        }
    }

    void printSummary() const {
        std::printf("\n== Medians ==\n");
        std::printf("%-44s %6s %10s %12s %12s %14s\n", "benchmark", "runs", "rows", "median ms",
                    "cpu ms", "rows/s");
        for (const auto& [name, result] : m_results)
            std::printf("%-44s %6zu %10.0f %12.1f %12.1f %14.0f\n", name.c_str(),
                        result.seconds.size(), result.rows, result.median() * 1000,
                        Result::medianOf(result.cpuSeconds) * 1000, result.rate());

        std::printf("\n== AddInsuhistory (%d entries) ==\n", HISTORY_ENTRIES);
        // Compares rows per second rather than times, because InsertPerRow stores only a tenth of
        // the rows.
        ratio("rate against LOAD DATA (goal >= 0.5)", rate("insuhistory/AddInsuhistory"),
              rate("insuhistory/LoadData"));
        ratio("rate against one INSERT per row (goal >= 20)", rate("insuhistory/AddInsuhistory"),
              rate("insuhistory/InsertPerRow"));

        std::printf("\n== SearchJyu ==\n");
        for (const char* mode : {"kana", "tel"}) {
            for (int patients : PATIENT_COUNTS) {
                // Must be put together exactly as in registerBenchmarks. A name that does not
                // match raises no error; its ratio is printed as n/a.
                const std::string base =
                    std::string("search/") + mode + "/" + std::to_string(patients) + "/";
                ratio((std::string(mode) + ", " + std::to_string(patients) +
                       " patients: time against the client (goal <= 1.3)")
                          .c_str(),
                      time(base + "SearchJyu"), time(base + "client"));
                ratio((std::string(mode) + ", " + std::to_string(patients) +
                       " patients: time against a bare QSqlQuery")
                          .c_str(),
                      time(base + "SearchJyu"), time(base + "QSqlQuery"));
                // Only the bare query is a fair partner here: the client works in a process of its
                // own, whose processor time is not counted.
                ratio((std::string(mode) + ", " + std::to_string(patients) +
                       " patients: processor time against a bare QSqlQuery (goal <= 1.5)")
                          .c_str(),
                      cpuTime(base + "SearchJyu"), cpuTime(base + "QSqlQuery"));
            }
            // The client's own growth tells the server's share from ours.
            for (const char* who : {"SearchJyu", "client"}) {
                const std::string small = std::string("search/") + mode + "/" +
                                          std::to_string(PATIENT_COUNTS[0]) + "/" + who;
                const std::string large = std::string("search/") + mode + "/" +
                                          std::to_string(PATIENT_COUNTS[1]) + "/" + who;
                ratio((std::string(mode) + ", " + who +
                       ": time at 100,000 against 50,000 patients (linear: 2)")
                          .c_str(),
                      time(large), time(small));
            }
        }
    }

private:
    struct Result {
        std::vector<double> seconds;
        // The benchmark thread's processor time: the server's work is not in it.
        std::vector<double> cpuSeconds;
        double rows = 0;
        double median() const { return medianOf(seconds); }
        // Takes a copy, so sorting leaves the stored runs in their order.
        static double medianOf(std::vector<double> s) {
            std::sort(s.begin(), s.end());
            const size_t n = s.size();
            if (n == 0)
                return 0;
            // Three runs give the middle one; for an even count the two middle values are
            // averaged, so 1, 2, 4 and 8 give 3.
            return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
        }
        // 100,000 rows at a median of 2 seconds give 50,000 rows per second. Without any runs the
        // result is 0, which ratio shows as n/a.
        double rate() const { return median() > 0 ? rows / median() : 0; }
    };

    // A benchmark that was filtered out or failed in every run has no entry and yields 0; time and
    // cpuTime do the same.
    double rate(const std::string& name) const {
        const auto it = m_results.find(name);
        return it == m_results.end() ? 0 : it->second.rate();
    }
    double time(const std::string& name) const {
        const auto it = m_results.find(name);
        return it == m_results.end() ? 0 : it->second.median();
    }
    double cpuTime(const std::string& name) const {
        const auto it = m_results.find(name);
        return it == m_results.end() ? 0 : Result::medianOf(it->second.cpuSeconds);
    }
    // Zero stands for a missing result, so this test avoids a division by zero as well as a
    // meaningless figure.
    static void ratio(const char* what, double a, double b) {
        if (a > 0 && b > 0)
            std::printf("%-66s %8.2f\n", what, a / b);
        else
            std::printf("%-66s %8s\n", what, "n/a");
    }

    std::map<std::string, Result> m_results;
};

// The order is fixed: the modules hold the connections, the general connection creates the
// database, and only then can the main and online-qualification connections open it. The tables
// come last, over the main connection.
void setUp() {
    CreateDBModules();
    if (!FTDBConnect->ConnectGeneral(QStringLiteral("jdata"), QString::fromLatin1(DB_USER_NAME),
                                     DBPassword()))
        fail(QStringLiteral("no connection to the server"));
    // Each start begins with empty tables, which ensurePatients relies on when it counts from
    // zero.
    run(FTDBConnect->FGeneralCon,
        QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QString::fromLatin1(DATABASE)));
    run(FTDBConnect->FGeneralCon, QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 "
                                                 "COLLATE utf8mb4_general_ci")
                                      .arg(QString::fromLatin1(DATABASE)));
    if (!FTDBConnect->ConnectMain(QString::fromLatin1(DATABASE)) ||
        !FTDBConnect->ConnectOnshi(QString::fromLatin1(DATABASE)))
        fail(QStringLiteral("no connection to ") + QString::fromLatin1(DATABASE));
    QFile schema(qEnvironmentVariable("SMK_BENCH_SCHEMA"));
    if (!schema.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read the practice schema (SMK_BENCH_SCHEMA)"));
    TDBQuery load(&mainCon());
    // Set before setSql, so that the schema text is taken as it stands and colons in it are not
    // treated as parameters.
    load.paramCheck = false;
    load.setSql(QString::fromUtf8(schema.readAll()));
    load.execSql();
}

void registerBenchmarks() {
    // One iteration per repetition makes each insert a separate run, from which the reporter can
    // take a median. Real time is used because most of the work happens in the server, outside
    // this process's processor time.
    auto insert = [](const char* name, void (*fn)(benchmark::State&)) {
        benchmark::RegisterBenchmark((std::string("insuhistory/") + name).c_str(), fn)
            ->Iterations(1)
            ->Repetitions(INSERT_RUNS)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    };
    insert("AddInsuhistory", AddInsuhistoryRun);
    insert("LoadData", LoadDataRun);
    insert("InsertPerRow", InsertPerRowRun);

    const std::pair<const char*, Search> searches[] = {{"kana", {jsKana, KANA_KEYWORD}},
                                                       {"tel", {jsTel, TEL_KEYWORD}}};
    // Patients form the outer loop because benchmarks run in the order of registration: all
    // searches on the small tables must be over before the first one on the large tables adds
    // rows.
    for (int patients : PATIENT_COUNTS) {
        for (const auto& [mode, search] : searches) {
            const std::string base =
                std::string("search/") + mode + "/" + std::to_string(patients) + "/";
            using Run = void (*)(benchmark::State&, Search, int);
            const std::pair<const char*, Run> kinds[] = {
                {"SearchJyu", SearchJyuRun}, {"QSqlQuery", QSqlQueryRun}, {"client", ClientRun}};
            for (const auto& [kind, fn] : kinds)
                benchmark::RegisterBenchmark((base + kind).c_str(), fn, search, patients)
                    ->Iterations(1)
                    ->Repetitions(SEARCH_RUNS)
                    ->UseRealTime()
                    ->Unit(benchmark::kMillisecond);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // Has to exist before the database drivers are loaded and the client process is started, and
    // must outlive both.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        setUp();
        registerBenchmarks();
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.printSummary();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        // Both ways out release the modules, and with them the connections, while the application
        // object still exists.
        FreeDBModules();
        return 1;
    }
    FreeDBModules();
    return 0;
}
