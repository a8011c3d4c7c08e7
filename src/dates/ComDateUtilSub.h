#pragma once

#include <QDate>
#include <QList>
#include <QString>

// Japanese era (wareki) dates. Eras are matched by month, not by day: in the month where one era
// ends and the next begins, every day belongs to the newer era.

struct TNengo {
    QString nengo_id;  // compared as text; "4" and above are eras whose months can be written YYMM
    QDate nengo_start; // first day of the era
    QDate nengo_end;   // last day; null for the current era
    QString nengo_text_long, nengo_text_short, nengo_text_alpha;
    qint16 sei_value = 0; // calendar year minus era year
    // First YY of the era in the continuous YYMM numbering; -1: the era has no YYMM form.
    qint16 ctrl_start = -1;
    qint16 ctrl_end = -1; // last YY of the era in that numbering
};

struct TWarekiDate {
    TNengo nengo;
    int year = 0;
    int month = 0;
    int day = 0;
};

// Process-wide era list, oldest first.
QList<TNengo>& NengoList();

// The era whose months cover `date`'s month; an empty TNengo when none does.
TNengo GetNengo(const QDate& date);
// `date`'s month as an era date (day is always 1). A month before every era is given the oldest
// era with a two-digit calendar year.
TWarekiDate DateToWareki(const QDate& date);
// "YYMM" in the continuous numbering; empty for eras without that form.
QString DateToWarekiYM(const QDate& date);
// The first day of the month a "YYMM" text stands for; null when it stands for none.
QDate WarekiYMToDate(const QString& yymm);
