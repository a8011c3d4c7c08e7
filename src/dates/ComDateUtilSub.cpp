/*
 * Converts dates to Japanese era months and back, using the process-wide list that NengoList
 * holds. The list starts empty and has to be filled, oldest era first, before conversions give
 * results. DateToWareki finds the era through GetNengo, DateToWarekiYM writes the result as YYMM,
 * and WarekiYMToDate reverses that numbering.
 */
#include "dates/ComDateUtilSub.h"

#include "dates/ComDateUtil.h"

QList<TNengo>& NengoList() {
    static QList<TNengo> list;
    return list;
}

TNengo GetNengo(const QDate& date) {
    if (date.isNull()) {
        return TNengo();
    }
    const QDate month = GetStartOfMonth(date);
    const QList<TNengo>& list = NengoList();
    // Newest era first, so a month shared by two eras goes to the newer one: with eras meeting on
    // 7 and 8 January 1989, 3 January already belongs to the second.
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        if (GetStartOfMonth(it->nengo_start) > month) {
            continue;
        }
        if (it->nengo_end.isNull() || month <= GetEndOfMonth(it->nengo_end)) {
            return *it;
        }
    }
    return TNengo();
}

TWarekiDate DateToWareki(const QDate& date) {
    TWarekiDate result;
    // Nothing to fall back on without eras; an all-empty result is safer than a guess.
    if (date.isNull() || NengoList().isEmpty()) {
        return result;
    }
    const QDate first = GetStartOfMonth(date);
    const TNengo era = GetNengo(first);
    if (!era.nengo_id.isEmpty()) {
        result.nengo = era;
        result.year = first.year() - era.sei_value;
    } else {
        // No era covers the month, so the oldest one stands in: year 1 if it began in that
        // calendar year, else the last two digits, as 67 for 1867.
        result.nengo = NengoList().constFirst();
        result.year = result.nengo.nengo_start.year() == first.year() ? 1 : first.year() % 100;
    }
    result.month = first.month();
    result.day = first.day();
    return result;
}

QString DateToWarekiYM(const QDate& date) {
    const TWarekiDate w = DateToWareki(date);
    if (w.nengo.nengo_id < QStringLiteral("4")) {
        return QString();
    }
    // An era with ctrl_start 32 and sei_value 2018 writes May 2024, its year 6, as "3705".
    // WarekiYMToDate gets 2024 back from 37 - 32 + 2018 + 1.
    return QString::asprintf("%.2d%.2d", w.nengo.ctrl_start + w.year - 1, w.month);
}

QDate WarekiYMToDate(const QString& yymm) {
    if (yymm.size() != 4) {
        return QDate();
    }
    int yy = 0;
    int mm = 0;
    if (!TryStrToInt(yymm.mid(0, 2), yy) || !TryStrToInt(yymm.mid(2, 2), mm) || mm < 1 || mm > 12) {
        return QDate();
    }
    const QList<TNengo>& list = NengoList();
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        // The continuous numbering starts after the newest era without a YYMM form.
        if (it->ctrl_start == -1) {
            break;
        }
        // In the era's first YY, months before its starting month do not fit, so the search goes
        // on to older eras.
        const bool fits = yy >= it->ctrl_start && yy <= it->ctrl_end &&
                          (yy != it->ctrl_start || mm >= it->nengo_start.month());
        if (!fits) {
            continue;
        }
        // QDate also takes years before 1 and after 9999, which are no dates of the system.
        const int year = yy - it->ctrl_start + it->sei_value + 1;
        if (year >= 1 && year <= 9999) {
            return QDate(year, mm, 1);
        }
    }
    return QDate();
}
