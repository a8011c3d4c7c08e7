#pragma once

#include "db/DBComBase.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

struct TResSearch;

// One insured-person row. Dates are null for none.
struct THihoData {
    int HI_REC_NO = 0;
    int HI_SIRIAL = 0;
    QString HI_HIHOKEN, HI_RIREKI, HI_KIGOU, HI_BANGOU, HI_KANA1, HI_KANA2, HI_NAME1, HI_NAME2,
        HI_SEX;
    QDateTime HI_BIRTH;
    QString HI_ZIP, HI_ADDR1, HI_ADDR2, HI_SYUB, HI_HOCD, HI_HKCD, HI_EDA;
    QDateTime HI_SIKAKU, HI_YUKOU;
    QString HI_JNAME, HI_JZIP, HI_JADDR1, HI_JADDR2, HI_HO_CODE, HI_HFWARI, HI_KFWARI, HI_TEL,
        hokenNo;
    QDateTime yukouStart;

    // The empty form, before a row is read into it.
    void Initialize() { *this = THihoData(); }
    // The form that stands for a row that was not found.
    void InitializeNoData();
};

// One patient row. Dates are null for none.
struct TJyuData {
    int JU_REC_NO = 0;
    int JU_SIRIAL = 0;
    QString JU_KARUTE, JU_KARRIRE;
    QDateTime JU_IDOYMD;
    QString JU_HIHOKEN, JU_KANA1, JU_KANA2, JU_NAME1, JU_NAME2;
    QDateTime JU_BIRTH;
    QString JU_SEX, JU_ZOKU, JU_ZIP, JU_ADDR1, JU_ADDR2, JU_SHKBN, JU_SYKBN, JU_SYUB1, JU_HOCD1,
        JU_HKCD1, JU_FUTNO1, JU_SYUB2, JU_HOCD2, JU_HKCD2, JU_FUTNO2, JU_JYUNO1, JU_JYUNO2,
        JU_FUTANW;
    int JU_MAX1 = 0;
    int JU_MAX2 = 0;
    QString JU_HKKBN, JU_MEMO;

    void Initialize() { *this = TJyuData(); }
    void InitializeNoData();
};

// Numbers and dates of the no-data form of the records above.
inline constexpr int NO_DATA_NUMBER = -999999999;
QDateTime NoDataDate();

enum TJyuSearchMode { jsAll = 0, jsKana = 1, jsTel = 2, jsKigoBango = 3, jsMemo = 4 };

struct TJyuHokenParam {
    QString PAR_SYUB, HOCD_START, HOCD_END, HKCD_START, HKCD_END;
};

struct TJyuJusetParam {
    int searchIdx = 0;
    QString memoStr;
};

// The searchIdx number of each extraction; -999 matches none until the caller sets it.
struct TExtractIdx {
    int iDm_sofu = -999, iRe_seku = -999, iMon_ryo = -999, iZen_denan = -999, iRe_Shinsei = -999,
        iHokenUse = -999, iCyoHinKeikoku = -999, iSyokanBarai = -999, iJSyokanTyui = -999,
        iJSyokanBarai = -999, iJMeisaiKasanNone = -999, iMemo = -999, iFset1 = -999, iFset2 = -999,
        iFset3 = -999, iFset4 = -999, iFset5 = -999;
};

// Postcard extraction. iJyuHiho 0 tests the patient's own data, 1 the insured person's.
struct TJyuJHagakiParam {
    int iJyuHiho = 0;
    bool isBirthMonth = false;
    int birthMStart = 0, birthMEnd = 0;
    bool isAge = false;
    int ageStart = 0, ageEnd = 0;
    bool isSex = false;
    QString sexType;
    bool isKarute = false;
    QString karuteStart, karuteEnd;
    bool isKana = false;
    QString kanaStart, kanaEnd;
};

// The practice-data module: the schema operations of the database layer and the look-ups and
// writers of patients, insured persons, insurers and their side tables.
class TFTDBCom : public TFTDBComBase {
public:
    TFTDBCom();

    TDBQuery OnshiQry; // on FOnshiCon

    // Practice data. Preparers (Sel..., Search...) leave the caller's query closed with its text
    // and parameters; look-ups and writers use ComQry (OnshiQry for the qualification history)
    // and leave it closed. Dates are null for none; a month "sjym" is an era year-month "YYMM".

    QString CreateJoinJyuNew(const QString& leftKaruteItem, const QString& rightTableName) const;
    QString CreateJoinHiNew(const QString& leftHihokenItem, const QString& rightTableName) const;
    QString CreateJoinJyu2(const QString& leftKaruteItem, const QString& rightTableName) const;

    void SelYubinList(TDBQuery& qry, const QString& yubinStart, const QString& yubinEnd);
    void SelYubinAddrToZip(TDBQuery& qry, const QString& addrStr);

    void SelHokenHonHOCDHKCD(TDBQuery& qry, const QString& hoHocd, const QString& hoHkcd);
    void SelHokenJyoHKCD(TDBQuery& qry, const QString& hoHkcd);
    void SelHokenJyoHOCD_HKCD(TDBQuery& qry, const QString& hoHocd, const QString& hoHkcd);
    void SelHokenSYUB_HOCD_HKCD(TDBQuery& qry, const QString& hoSyub, const QString& hoHocd,
                                const QString& hoHkcd);
    void SelHokenHKCD(TDBQuery& qry, const QString& hoHkcd);
    void SelRoukenHOCDHKCD(TDBQuery& qry, const QString& hoHocd, const QString& hoHkcd);
    void SelHokenCheckRou1HOCDHKCD(TDBQuery& qry, const QString& hoHocd, const QString& hoHkcd);
    void SelHokenCheckRou2HOCDHKCD(TDBQuery& qry, const QString& hoHocd, const QString& hoHkcd);
    void SelHokenKana(TDBQuery& qry, const QString& kana);
    void SelHokenList(TDBQuery& qry, int searchMode, const QString& kana, const QString& hokenBango,
                      const QString& kenNo, const QString& syubNo);
    void SelHokenKKRKCD(TDBQuery& qry, const QString& hoRkcd);

    void SelHihoAll(TDBQuery& qry);
    void SelHihoKigoBan(TDBQuery& qry, const QString& hiKigou, const QString& hiBangou);
    void SelHihoMaxRireki(TDBQuery& qry, const QString& hiHihoken);
    void SelHihoHihoban(TDBQuery& qry, const QString& hiHihoken);
    void SelHihoHihobanHokensya(TDBQuery& qry, const QString& hiHihoken);
    void SelHihoRireki(TDBQuery& qry, const QString& hiHihoken, const QString& hiRireki);
    void SelHihoNew(TDBQuery& qry, const QString& hiHihoken);
    void SelHihoYmd(TDBQuery& qry, const QString& hiHihoken, const QDateTime& targetDate);
    void SelHihoListNew(TDBQuery& qry);
    void SelHihoListIdoSjym(TDBQuery& qry, const QString& sjym);
    int GetLastHiSirial();
    int GetLastHiHihoken();
    bool AddHihoken(const THihoData& hihoData, QString& errMsg);
    bool UpdHihoken(const THihoData& hihoData, QString& errMsg);
    bool ClearHihoYukou(const QString& hiHihoken, const QString& hiRireki, QString& errMsg,
                        int hiRecNo = -1);
    bool UpdHihoYukou(const QString& hiHihoken, const QString& hiRireki, const QDateTime& hiYukou,
                      QString& errMsg);
    QDateTime GetLastHihoYukou(const QString& hiHihoken);
    bool UpdHihoTel(const QString& hiHihoken, const QString& hiRireki, const QString& hiTel,
                    QString& errMsg);
    void DelHihoJyu(const QString& hiHihoken);
    void DelHihoRireki(int hiRecNo);

    void SelJyuAll(TDBQuery& qry);
    void SelJyuKarte(TDBQuery& qry, const QString& juKarute);
    void SelJyuKarteNew(TDBQuery& qry, const QString& juKarute);
    void SelJyuKarteYmd(TDBQuery& qry, const QString& juKarute, const QDateTime& targetDate);
    void SelJyuKarteRireki(TDBQuery& qry, const QString& juKarute, const QString& juKarrire);
    void SelJyuMaxRireki(TDBQuery& qry, const QString& juKarute);
    void SelJyuHihoBan(TDBQuery& qry, const QString& juHihoken, int iSort);
    void SelJyuListNew(TDBQuery& qry, int isort);
    void SelJyuListIdoSjym(TDBQuery& qry, const QString& sjym);
    void SelJyuListSaigai(TDBQuery& qry);
    void SelJyuListJuHiLongName(TDBQuery& qry);
    int GetLastJuSirial();
    int GetLastJuKarute();
    void SelJyuKaruteNoList(TDBQuery& qry);
    void SelJyuKaruteRange(TDBQuery& qry, const QString& karteStart, const QString& karteEnd,
                           bool isGetRireki);
    void SelJyuKana1Range(TDBQuery& qry, const QString& kana1Start, const QString& kana1End,
                          bool isGetRireki);
    void SelJyuListNewShkKbnHiho(TDBQuery& qry);
    QString GetJuMemo(const QString& karute, const QString& rireki);
    void SelKokiKoreiJyuListSjym(TDBQuery& qry, const QString& JHMode, const QString& sjy,
                                 const QString& sjm, const QDateTime& w_KokiKoreiday);
    void SearchJyu(TDBQuery& qry, TJyuSearchMode mode, const QString& keyword1,
                   const QString& keyword2);
    void SearchJyuHokensya(TDBQuery& qry, const TJyuHokenParam& param);
    void SearchJyuJuset(TDBQuery& qry, const TJyuJusetParam& param, const TExtractIdx& idxDef);
    void SearchJyuHagaki(TDBQuery& qry, const TJyuJHagakiParam& param, int iSort);
    bool AddJyusin(const TJyuData& jyuData, QString& errMsg);
    bool UpdJyusin(const TJyuData& jyuData, QString& errMsg);
    bool ClearJyusinIdoYmd(const QString& juKarute, const QString& juKarrire, QString& errMsg,
                           int juRecNo = -1);
    bool UpdJyusinIdoYmd(const QString& juKarute, const QString& juKarrire,
                         const QDateTime& juIdoymd, QString& errMsg);
    QDateTime GetLastJyuIdoYmd(const QString& juKarute);
    void DelJyuRireki(int juRecNo);
    bool IsNeedSetaiBunri(const QString& juHihoken);
    bool UpdJyusinHihoken(const QString& juKarute, const QString& hihoken, QString& errMsg);
    bool UpdJyusinMemo(const QString& juKarute, const QString& juKarrire, const QString& juMemo,
                       QString& errMsg);
    bool IsExistsKarute(const QString& karte);
    bool IsExistsKaruteNew(const QString& karte);

    // Positioners: open the query and leave it on the row valid at targetDate (the current row
    // for a null date); true when it stands on one.
    bool SetJuDataQ(const QDateTime& targetDate, const QString& karte, TDBQuery& juQry);
    bool SetHiDataQ(const QDateTime& targetDate, const QString& hihoken, TDBQuery& hiQry);
    bool SetJuHiDataQ(const QDateTime& targetDate, const QString& karte, TDBQuery& juQry,
                      TDBQuery& hiQry);
    // The same on queries the caller prepared in the order of code and history number.
    bool SetJuDataQIndex(const QDateTime& targetDate, const QString& karte, TDBQuery& juQry);
    bool SetHiDataQIndex(const QDateTime& targetDate, const QString& hihoken, TDBQuery& hiQry);
    bool SetJuHiDataQIndex(const QDateTime& targetDate, const QString& karte, TDBQuery& juQry,
                           TDBQuery& hiQry);

    void SelLogExecLog(TDBQuery& qry, const QString& leId);
    void SelLogExecLastLog(TDBQuery& qry, const QString& leId);
    void SelCashLessKindEnable(TDBQuery& qry);
    void SelChartGoalSet(TDBQuery& qry, const QString& jhkbn);
    void Seljyusin2Kar(TDBQuery& qry, const QString& sKarute);
    void GetInsuJuOption(TDBQuery& qry, const QString& kanaName, const QDateTime& birthDate);
    bool IsAddrdtDup(int adRecNo, const QString& adZip, const QString& adAddr);

    // Online qualification history.
    bool AddInsuhistory(TResSearch& resSearch, QString& errMsg);
    void GetInsuhistory(const QString& medicalInstitutionCode, const QString& startTime,
                        const QString& endTime, TResSearch& resSearch);
    void GetInsuhistoryMedicalInstitutionCodeList(QStringList& getList);

private:
    QString CreateJoinHoken(const QString& leftCodeItem, const QString& rightTableName) const;
    // Runs ComQry as a look-up and gives its first row to `read` (none when it is empty).
    void lookUp(const std::function<void(TDBQuery&)>& read);
    bool countAbove(int limit);
    // Runs ComQry as a statement; false with `failText` when it found no row.
    bool writeRows(QString& errMsg, const QString& failText);
    // The record number of a row found by `select` on ComQry, or -1 with `missingText`.
    int findRecNo(const QString& recNoName, QString& errMsg, const QString& missingText,
                  const std::function<void()>& select);
    // Sets `column` of one row of `table`: the row `recNo`, or when it is -1 the row `select`
    // finds (false with `missingText` when none). `bind` gives the value; without it, NULL.
    // False with `noRowText` when it found no row.
    bool setRowColumn(const QString& table, const QString& recNoName, const QString& column,
                      int recNo, const std::function<void()>& select,
                      const std::function<void(TDBParam&)>& bind, const QString& missingText,
                      const QString& noRowText, QString& errMsg);
    bool SeekJyuAsOf(const QDateTime& targetDate, const QString& karte, TDBQuery& juQry);
    bool SeekHihoAsOf(const QDateTime& targetDate, const QString& hihoken, TDBQuery& hiQry);
};

extern TFTDBCom* FTDBCom;
