-- The practice tables as the query family reads and writes them: patients, insured persons,
-- insurers and their side tables, the online qualification history, and the treatment and receipt
-- tables of both disciplines. Loaded into the current database; every table starts empty.

DROP TABLE IF EXISTS JYUSIN, JYUSIN2, JYUSIN3, HIHOKEN, HIHOKEN3, HOKENSYA, HOKENSYA_KK, YUBIN,
  LOG_EXEC, CASHLESSKIND, CHARTGOALSET, ADDRDT, TUUIN, H_TUUIN, insuhistory, SYOUBYOU, H_SYOUBYOU,
  NIKKEI, H_NIKKEI, TEKIYO, H_TEKIYO, SOUDAN, RYOSYU, RYOSYU2, H_RYOSYU, RECE, H_RECE, cyoki_data,
  JSyokanRecePrint, fusyogeninsyub, MeisaiHakkoSetting, DenryoAnpoDetail, HOKEN_GAI, HOKEN_GAI_MST,
  ROUSAI, ROUSAID, ROUSAIK, ROUSAIT, DenanDetailRJ, H_SYOKANHOKENSYA, H_FUSYOYM, H_ORYOU,
  KeizokuRiyuMst, KEIZOKURIYU, SEJYUTUHOKOKU, H_ORYO_UCHI, H_ORYO_UCHI_DETAIL, H_ORYO_UCHI_DEF,
  H_ORYO_UCHI_ADDR, H_ORYO_UCHI_RECE, FUKUSUSEJYUTUSET, H_FSGENKEIKALIST, H_VISITTREATMENT,
  H_VTDEFAULT, H_VTFACILITY;

CREATE TABLE JYUSIN (
  JU_REC_NO int NOT NULL AUTO_INCREMENT,
  JU_SIRIAL int NULL,
  JU_KARUTE varchar(5) NOT NULL,
  JU_KARRIRE varchar(1) NOT NULL,
  JU_IDOYMD date NULL,
  JU_HIHOKEN varchar(5) NULL,
  JU_KANA1 varchar(30) NULL,
  JU_KANA2 varchar(30) NULL,
  JU_NAME1 varchar(30) NULL,
  JU_NAME2 varchar(30) NULL,
  JU_BIRTH date NULL,
  JU_SEX varchar(1) NULL,
  JU_ZOKU varchar(2) NULL,
  JU_ZIP varchar(8) NULL,
  JU_ADDR1 varchar(100) NULL,
  JU_ADDR2 varchar(100) NULL,
  JU_SHKBN varchar(1) NULL,
  JU_SYKBN varchar(1) NULL,
  JU_SYUB1 varchar(2) NULL,
  JU_HOCD1 varchar(8) NULL,
  JU_HKCD1 varchar(8) NULL,
  JU_FUTNO1 varchar(8) NULL,
  JU_SYUB2 varchar(2) NULL,
  JU_HOCD2 varchar(8) NULL,
  JU_HKCD2 varchar(8) NULL,
  JU_FUTNO2 varchar(8) NULL,
  JU_JYUNO1 varchar(8) NULL,
  JU_JYUNO2 varchar(8) NULL,
  JU_FUTANW varchar(2) NULL,
  JU_MAX1 int NULL,
  JU_MAX2 int NULL,
  JU_HKKBN varchar(1) NULL,
  JU_MEMO varchar(500) NULL,
  PRIMARY KEY (JU_REC_NO),
  KEY JU_KARUTE (JU_KARUTE, JU_KARRIRE),
  KEY JU_HIHOKEN (JU_HIHOKEN),
  KEY JU_IDOYMD (JU_IDOYMD)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE JYUSIN2 (
  J2_REC_NO int NOT NULL AUTO_INCREMENT,
  J2_KARUTE varchar(5) NOT NULL,
  J2_TELNO varchar(20) NULL,
  J2_DM_SOFU varchar(1) NULL,
  J2_RE_SEKU varchar(1) NULL,
  J2_MON_RYO varchar(1) NULL,
  J2_FSTR2 varchar(1) NULL,
  J2_FSTR3 varchar(1) NULL,
  J2_FSTR4 varchar(1) NULL,
  J2_FSTR5 varchar(1) NULL,
  J2_FSET1 varchar(1) NULL,
  J2_FSET2 varchar(1) NULL,
  J2_FSET3 varchar(1) NULL,
  J2_FSET4 varchar(1) NULL,
  J2_FSET5 varchar(1) NULL,
  J2_FSET6 varchar(1) NULL,
  J2_FSET7 varchar(1) NULL,
  J2_MEINONE varchar(1) NULL,
  J2_SYOKAN varchar(1) NULL,
  PRIMARY KEY (J2_REC_NO),
  KEY J2_KARUTE (J2_KARUTE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Long names beyond the columns of JYUSIN and HIHOKEN.
CREATE TABLE JYUSIN3 (
  J3_REC_NO int NOT NULL AUTO_INCREMENT,
  J3_KARUTE varchar(5) NOT NULL,
  J3_KANA1 varchar(100) NULL,
  J3_KANA2 varchar(100) NULL,
  J3_NAME1 varchar(100) NULL,
  J3_NAME2 varchar(100) NULL,
  PRIMARY KEY (J3_REC_NO),
  KEY J3_KARUTE (J3_KARUTE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE HIHOKEN (
  HI_REC_NO int NOT NULL AUTO_INCREMENT,
  HI_SIRIAL int NULL,
  HI_HIHOKEN varchar(5) NOT NULL,
  HI_RIREKI varchar(1) NOT NULL,
  HI_KIGOU varchar(40) NULL,
  HI_BANGOU varchar(40) NULL,
  HI_KANA1 varchar(30) NULL,
  HI_KANA2 varchar(30) NULL,
  HI_NAME1 varchar(30) NULL,
  HI_NAME2 varchar(30) NULL,
  HI_SEX varchar(1) NULL,
  HI_BIRTH date NULL,
  HI_ZIP varchar(8) NULL,
  HI_ADDR1 varchar(100) NULL,
  HI_ADDR2 varchar(100) NULL,
  HI_SYUB varchar(2) NULL,
  HI_HOCD varchar(8) NULL,
  HI_HKCD varchar(8) NULL,
  HI_EDA varchar(2) NULL,
  HI_SIKAKU date NULL,
  HI_YUKOU date NULL,
  HI_JNAME varchar(60) NULL,
  HI_JZIP varchar(8) NULL,
  HI_JADDR1 varchar(100) NULL,
  HI_JADDR2 varchar(100) NULL,
  HI_HO_CODE varchar(16) NULL,
  HI_HFWARI varchar(3) NULL,
  HI_KFWARI varchar(3) NULL,
  HI_TEL varchar(20) NULL,
  PRIMARY KEY (HI_REC_NO),
  KEY HI_HIHOKEN (HI_HIHOKEN, HI_RIREKI),
  KEY HI_YUKOU (HI_YUKOU)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE HIHOKEN3 (
  H3_REC_NO int NOT NULL AUTO_INCREMENT,
  H3_HIHOKEN varchar(5) NOT NULL,
  H3_KANA1 varchar(100) NULL,
  H3_KANA2 varchar(100) NULL,
  H3_NAME1 varchar(100) NULL,
  H3_NAME2 varchar(100) NULL,
  PRIMARY KEY (H3_REC_NO),
  KEY H3_HIHOKEN (H3_HIHOKEN)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE HOKENSYA (
  HO_REC_NO int NOT NULL AUTO_INCREMENT,
  HO_SIRIAL int NULL,
  HO_CODE varchar(16) NOT NULL,
  HO_NAME varchar(60) NULL,
  HO_KBN varchar(2) NULL,
  HO_SYUB varchar(2) NULL,
  HO_HOCD varchar(8) NULL,
  HO_HKCD varchar(8) NULL,
  HO_EDA varchar(4) NULL,
  HO_KANA varchar(60) NULL,
  HO_NAME1 varchar(60) NULL,
  HO_NAME2 varchar(60) NULL,
  HO_ZIP varchar(8) NULL,
  HO_ADDR1 varchar(100) NULL,
  HO_ADDR2 varchar(100) NULL,
  HO_HFUTAN1 int NULL,
  HO_HFUTAN2 int NULL,
  HO_HFUTAN3 int NULL,
  HO_KFUTAN1 int NULL,
  HO_KFUTAN2 int NULL,
  HO_KFUTAN3 int NULL,
  HO_FUKEN varchar(2) NULL,
  PRIMARY KEY (HO_REC_NO),
  KEY HO_CODE (HO_CODE),
  KEY HO_HKCD (HO_HKCD),
  KEY HO_KANA (HO_KANA)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE HOKENSYA_KK (
  HO_REC_NO int NOT NULL AUTO_INCREMENT,
  HO_RKCD varchar(8) NOT NULL,
  HO_NAME varchar(60) NULL,
  PRIMARY KEY (HO_REC_NO),
  KEY HO_RKCD (HO_RKCD)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE YUBIN (
  YU_REC_NO int NOT NULL AUTO_INCREMENT,
  YU_YUBIN varchar(8) NOT NULL,
  YU_KEN varchar(10) NULL,
  YU_ADDR varchar(100) NULL,
  PRIMARY KEY (YU_REC_NO),
  KEY YU_YUBIN (YU_YUBIN)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE LOG_EXEC (
  LE_REC_NO int NOT NULL AUTO_INCREMENT,
  LE_ID varchar(20) NOT NULL,
  LE_DATE date NULL,
  LE_TIME varchar(8) NULL,
  LE_MEMO varchar(200) NULL,
  PRIMARY KEY (LE_REC_NO),
  KEY LE_ID (LE_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE CASHLESSKIND (
  LK_REC_NO int NOT NULL AUTO_INCREMENT,
  LK_CODE varchar(4) NOT NULL,
  LK_NAME varchar(40) NULL,
  LK_DELKBN varchar(1) NULL,
  PRIMARY KEY (LK_REC_NO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE CHARTGOALSET (
  CG_REC_NO int NOT NULL AUTO_INCREMENT,
  CG_JHKBN varchar(1) NOT NULL,
  CG_YM varchar(4) NOT NULL,
  CG_GOAL int NULL,
  PRIMARY KEY (CG_REC_NO),
  KEY CG_YM (CG_JHKBN, CG_YM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE ADDRDT (
  AD_REC_NO int NOT NULL AUTO_INCREMENT,
  AD_ZIP varchar(8) NULL,
  AD_ADDR varchar(200) NULL,
  PRIMARY KEY (AD_REC_NO),
  KEY AD_ZIP (AD_ZIP)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Monthly visit records: chart number and treatment year-month, and the day map.
CREATE TABLE TUUIN (
  TU_REC_NO int NOT NULL AUTO_INCREMENT,
  TU_SIRIAL int NULL,
  TU_KNOYM varchar(9) NOT NULL,
  TU_TDT varchar(31) NULL,
  PRIMARY KEY (TU_REC_NO),
  KEY TU_KNOYM (TU_KNOYM),
  KEY TU_SIRIAL (TU_SIRIAL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Acupuncture visits also carry the dates of the doctor's consent.
CREATE TABLE H_TUUIN (
  TU_REC_NO int NOT NULL AUTO_INCREMENT,
  TU_SIRIAL int NULL,
  TU_KNOYM varchar(9) NOT NULL,
  TU_TDT varchar(31) NULL,
  TU_DOIYMD date NULL,
  TU_DOIYMD2 date NULL,
  PRIMARY KEY (TU_REC_NO),
  KEY TU_KNOYM (TU_KNOYM),
  KEY TU_SIRIAL (TU_SIRIAL),
  KEY TU_DOIYMD (TU_DOIYMD),
  KEY TU_DOIYMD2 (TU_DOIYMD2)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Online qualification history. One answer of one query of an institution is kept once.
CREATE TABLE insuhistory (
  MedicalInstitutionCode varchar(10) NOT NULL,
  ProcessExecutionTime varchar(14) NOT NULL,
  QualificationConfirmationLoginId varchar(50) NULL,
  QualificationConfirmationDate varchar(8) NULL,
  QualificationValidity varchar(1) NULL,
  InsuredCardClassification varchar(2) NULL,
  InsurerNumber varchar(8) NULL,
  InsuredCardSymbol varchar(80) NULL,
  InsuredIdentificationNumber varchar(80) NULL,
  InsuredBranchNumber varchar(2) NULL,
  PersonalFamilyClassification varchar(1) NULL,
  InsuredName varchar(100) NULL,
  Name varchar(100) NULL,
  NameOfOther varchar(100) NULL,
  NameKana varchar(100) NULL,
  NameOfOtherKana varchar(100) NULL,
  Sex1 varchar(1) NULL,
  Sex2 varchar(1) NULL,
  Birthdate varchar(8) NULL,
  Address varchar(200) NULL,
  PostNumber varchar(8) NULL,
  QualificationDate varchar(8) NULL,
  InsuredCertificateIssuanceDate varchar(8) NULL,
  InsuredCardValidDate varchar(8) NULL,
  InsuredCardExpirationDate varchar(8) NULL,
  InsuredPartialContributionRatio varchar(3) NULL,
  PreschoolClassification varchar(1) NULL,
  InsurerName varchar(100) NULL,
  ElderlyRecipientCertificateDate varchar(8) NULL,
  ElderlyRecipientValidStartDate varchar(8) NULL,
  ElderlyRecipientValidEndDate varchar(8) NULL,
  ElderlyRecipientContributionRatio varchar(3) NULL,
  ReferenceNumber varchar(20) NOT NULL,
  PublicExpenseFlg varchar(1) NULL,
  PRIMARY KEY (MedicalInstitutionCode, ProcessExecutionTime, ReferenceNumber),
  KEY ProcessExecutionTime (ProcessExecutionTime)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Injuries. Open while SY_SEYMD is NULL.
CREATE TABLE SYOUBYOU (
  SY_REC_NO int NOT NULL AUTO_INCREMENT,
  SY_SIRIAL int NULL,
  SY_KARUTE varchar(5) NOT NULL,
  SY_FSCD varchar(10) NULL,
  SY_SORT varchar(1) NULL,
  SY_SYYMD date NULL,
  SY_SEYMD date NULL,
  SY_TENKI varchar(1) NULL,
  PRIMARY KEY (SY_REC_NO),
  KEY SY_KARUTE (SY_KARUTE, SY_FSCD, SY_SYYMD),
  KEY SY_SYYMD (SY_SYYMD),
  KEY SY_SIRIAL (SY_SIRIAL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- No sort key on the acupuncture side; the actual start date besides the start date.
CREATE TABLE H_SYOUBYOU (
  SY_REC_NO int NOT NULL AUTO_INCREMENT,
  SY_SIRIAL int NULL,
  SY_KARUTE varchar(5) NOT NULL,
  SY_FSCD varchar(10) NULL,
  SY_SYYMD date NULL,
  SY_ACTSYYMD date NULL,
  SY_SEYMD date NULL,
  SY_TENKI varchar(1) NULL,
  PRIMARY KEY (SY_REC_NO),
  KEY SY_KARUTE (SY_KARUTE, SY_FSCD, SY_SYYMD),
  KEY SY_ACTSYYMD (SY_KARUTE, SY_ACTSYYMD),
  KEY SY_SYYMD (SY_SYYMD),
  KEY SY_SIRIAL (SY_SIRIAL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Daily treatment records with their amounts.
CREATE TABLE NIKKEI (
  NI_REC_NO int NOT NULL AUTO_INCREMENT,
  NI_SIRIAL int NULL,
  NI_KARUTE varchar(5) NOT NULL,
  NI_YMD date NOT NULL,
  NI_GAKU1 int NULL,
  NI_GAKU2 int NULL,
  NI_JIPPI int NULL,
  NI_GAKU3 int NULL,
  NI_CALESS int NULL,
  PRIMARY KEY (NI_REC_NO),
  KEY NI_KARUTE (NI_KARUTE, NI_YMD),
  KEY NI_YMD (NI_YMD),
  KEY NI_SIRIAL (NI_SIRIAL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE H_NIKKEI LIKE NIKKEI;

-- Remarks of a receipt: year-month followed by the receipt's number.
CREATE TABLE TEKIYO (
  TE_REC_NO int NOT NULL AUTO_INCREMENT,
  TE_SIRIAL int NULL,
  TE_YMFDREN varchar(12) NOT NULL,
  PRIMARY KEY (TE_REC_NO),
  KEY TE_YMFDREN (TE_YMFDREN),
  KEY TE_SIRIAL (TE_SIRIAL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE H_TEKIYO LIKE TEKIYO;

-- Consultations, keyed like the visits by chart number and treatment year-month.
CREATE TABLE SOUDAN (
  SO_REC_NO int NOT NULL AUTO_INCREMENT,
  SO_KNOYM varchar(9) NOT NULL,
  PRIMARY KEY (SO_REC_NO),
  KEY SO_KNOYM (SO_KNOYM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Receipts issued to patients.
CREATE TABLE RYOSYU (
  RS_REC_NO int NOT NULL AUTO_INCREMENT,
  RS_SIRIAL int NULL,
  RS_KARUTE varchar(5) NULL,
  RS_HKYMD date NULL,
  RS_KANA1 varchar(30) NULL,
  RS_KANA2 varchar(30) NULL,
  PRIMARY KEY (RS_REC_NO),
  KEY RS_KARUTE (RS_KARUTE, RS_SIRIAL),
  KEY RS_HKYMD (RS_HKYMD),
  KEY RS_SIRIAL (RS_SIRIAL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE RYOSYU2 (
  RSS_REC_NO int NOT NULL AUTO_INCREMENT,
  RSS_SIRIAL int NULL,
  RSS_KARUTE varchar(5) NULL,
  RSS_HKYMD date NULL,
  RSS_KANA1 varchar(30) NULL,
  RSS_KANA2 varchar(30) NULL,
  PRIMARY KEY (RSS_REC_NO),
  KEY RSS_KARUTE (RSS_KARUTE),
  KEY RSS_HKYMD (RSS_HKYMD),
  KEY RSS_SIRIAL (RSS_SIRIAL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE H_RYOSYU (
  HR_REC_NO int NOT NULL AUTO_INCREMENT,
  HR_SIRIAL int NULL,
  HR_KARUTE varchar(5) NULL,
  HR_HKYMD date NULL,
  HR_KANA1 varchar(30) NULL,
  HR_KANA2 varchar(30) NULL,
  PRIMARY KEY (HR_REC_NO),
  KEY HR_KARUTE (HR_KARUTE),
  KEY HR_HKYMD (HR_HKYMD),
  KEY HR_SIRIAL (HR_SIRIAL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Receipt tables are named by the caller; these two have the columns they all share.
CREATE TABLE RECE (
  RE_REC_NO int NOT NULL AUTO_INCREMENT,
  RE_EXEYM varchar(6) NOT NULL,
  RE_KARUTE varchar(5) NULL,
  RE_FDREN varchar(8) NULL,
  RE_SYUB varchar(2) NULL,
  RE_HKSORT varchar(4) NULL,
  RE_HO_CODE varchar(16) NULL,
  RE_JITI varchar(8) NULL,
  RE_HKCD varchar(8) NULL,
  RE_KYOSEI varchar(1) NULL,
  RE_FSCD1 varchar(10) NULL,
  RE_PRNSGN int NULL,
  RE_GOKEI int NULL,
  RE_SEIKYU int NULL,
  PRIMARY KEY (RE_REC_NO),
  KEY RE_EXEYM (RE_EXEYM, RE_KARUTE),
  KEY RE_FDREN (RE_EXEYM, RE_FDREN),
  KEY RE_KARUTE (RE_KARUTE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE H_RECE LIKE RECE;

-- Long-term treatment data of a claim month.
CREATE TABLE cyoki_data (
  CK_REC_NO int NOT NULL AUTO_INCREMENT,
  CK_EXEYM varchar(6) NOT NULL,
  CK_KARUTE varchar(5) NULL,
  CK_SYOUB varchar(2) NULL,
  CK_FSCD varchar(10) NULL,
  PRIMARY KEY (CK_REC_NO),
  KEY CK_EXEYM (CK_EXEYM, CK_KARUTE, CK_FSCD),
  KEY CK_KARUTE (CK_KARUTE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE JSyokanRecePrint (
  JS_REC_NO int NOT NULL AUTO_INCREMENT,
  JS_SJYM varchar(4) NOT NULL,
  PRIMARY KEY (JS_REC_NO),
  KEY JS_SJYM (JS_SJYM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE fusyogeninsyub (
  GS_REC_NO int NOT NULL AUTO_INCREMENT,
  GS_KARUTE varchar(5) NOT NULL,
  GS_FSCD varchar(10) NULL,
  GS_SYYMD date NULL,
  PRIMARY KEY (GS_REC_NO),
  KEY GS_KARUTE (GS_KARUTE, GS_FSCD, GS_SYYMD)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE MeisaiHakkoSetting (
  MH_REC_NO int NOT NULL AUTO_INCREMENT,
  MH_KARUTE varchar(5) NOT NULL,
  MH_SJYM varchar(4) NOT NULL,
  PRIMARY KEY (MH_REC_NO),
  KEY MH_KARUTE (MH_KARUTE, MH_SJYM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE DenryoAnpoDetail (
  DA_REC_NO int NOT NULL AUTO_INCREMENT,
  DA_KARUTE varchar(5) NOT NULL,
  DA_SJYM varchar(4) NOT NULL,
  DA_FSCD varchar(10) NULL,
  DA_SYYMD date NULL,
  PRIMARY KEY (DA_REC_NO),
  KEY DA_KARUTE (DA_KARUTE, DA_SJYM, DA_FSCD, DA_SYYMD),
  KEY DA_SJYM (DA_SJYM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Treatments outside the insurance, by chart and day, and the master of their columns.
CREATE TABLE HOKEN_GAI (
  REC_NO int NOT NULL AUTO_INCREMENT,
  KARUTE varchar(5) NOT NULL,
  YMD date NOT NULL,
  PRIMARY KEY (REC_NO),
  KEY KARUTE (KARUTE, YMD),
  KEY YMD (YMD)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Codes are three digits with leading zeros.
CREATE TABLE HOKEN_GAI_MST (
  REC_NO int NOT NULL AUTO_INCREMENT,
  KIND varchar(2) NOT NULL,
  CLMN_CODE varchar(3) NOT NULL,
  PRIMARY KEY (REC_NO),
  KEY KIND (KIND, CLMN_CODE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Industrial-accident records, monthly per chart like the visits.
CREATE TABLE ROUSAI (
  RO_REC_NO int NOT NULL AUTO_INCREMENT,
  RO_SIRIAL int NULL,
  RO_KNOYM varchar(9) NOT NULL,
  PRIMARY KEY (RO_REC_NO),
  KEY RO_KNOYM (RO_KNOYM),
  KEY RO_SIRIAL (RO_SIRIAL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE ROUSAID (
  RD_REC_NO int NOT NULL AUTO_INCREMENT,
  RD_KNOYM varchar(9) NOT NULL,
  RD_FSCD varchar(10) NULL,
  RD_SYYMD date NULL,
  PRIMARY KEY (RD_REC_NO),
  KEY RD_KNOYM (RD_KNOYM, RD_FSCD, RD_SYYMD)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE ROUSAIK (
  RK_REC_NO int NOT NULL AUTO_INCREMENT,
  RK_KNOYM varchar(9) NOT NULL,
  RK_FSCD varchar(10) NULL,
  RK_SYYMD date NULL,
  RK_BUINO varchar(2) NULL,
  PRIMARY KEY (RK_REC_NO),
  KEY RK_KNOYM (RK_KNOYM, RK_FSCD, RK_SYYMD)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE ROUSAIT (
  RT_REC_NO int NOT NULL AUTO_INCREMENT,
  RT_KNOYM varchar(9) NOT NULL,
  PRIMARY KEY (RT_REC_NO),
  KEY RT_KNOYM (RT_KNOYM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE DenanDetailRJ (
  RJ_REC_NO int NOT NULL AUTO_INCREMENT,
  RJ_KARUTE varchar(5) NOT NULL,
  RJ_SJYM varchar(4) NOT NULL,
  RJ_FSCD varchar(10) NULL,
  RJ_SYYMD date NULL,
  PRIMARY KEY (RJ_REC_NO),
  KEY RJ_KARUTE (RJ_KARUTE, RJ_SJYM, RJ_FSCD, RJ_SYYMD)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Acupuncture: insurers paid by the patient first, then refunded.
CREATE TABLE H_SYOKANHOKENSYA (
  SK_REC_NO int NOT NULL AUTO_INCREMENT,
  SK_HO_CODE varchar(16) NOT NULL,
  PRIMARY KEY (SK_REC_NO),
  KEY SK_HO_CODE (SK_HO_CODE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE H_FUSYOYM (
  FYM_REC_NO int NOT NULL AUTO_INCREMENT,
  FYM_KARUTE varchar(5) NOT NULL,
  FYM_SIRIAL int NULL,
  FYM_SYYMD date NULL,
  PRIMARY KEY (FYM_REC_NO),
  KEY FYM_KARUTE (FYM_KARUTE, FYM_SIRIAL),
  KEY FYM_SYYMD (FYM_KARUTE, FYM_SYYMD)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE H_ORYOU (
  OR_REC_NO int NOT NULL AUTO_INCREMENT,
  OR_SIRIAL int NULL,
  OR_KNOYM varchar(9) NOT NULL,
  PRIMARY KEY (OR_REC_NO),
  KEY OR_KNOYM (OR_KNOYM),
  KEY OR_SIRIAL (OR_SIRIAL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE KeizokuRiyuMst (
  KR_REC_NO int NOT NULL AUTO_INCREMENT,
  KR_SIRIAL int NULL,
  PRIMARY KEY (KR_REC_NO),
  KEY KR_SIRIAL (KR_SIRIAL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE KEIZOKURIYU (
  KZ_REC_NO int NOT NULL AUTO_INCREMENT,
  KZ_SJYM varchar(4) NOT NULL,
  KZ_FDREN varchar(8) NULL,
  PRIMARY KEY (KZ_REC_NO),
  KEY KZ_SJYM (KZ_SJYM, KZ_FDREN)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE SEJYUTUHOKOKU (
  SH_REC_NO int NOT NULL AUTO_INCREMENT,
  SH_KARUTE varchar(5) NOT NULL,
  SH_CALYM varchar(6) NULL,
  SH_CALDAY date NULL,
  SH_SECFLG varchar(1) NULL,
  PRIMARY KEY (SH_REC_NO),
  KEY SH_CALYM (SH_KARUTE, SH_CALYM),
  KEY SH_CALDAY (SH_KARUTE, SH_CALDAY),
  KEY SH_SANTEIYM (SH_CALYM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Acupuncture fee breakdowns per month and chart.
CREATE TABLE H_ORYO_UCHI (
  OU_REC_NO int NOT NULL AUTO_INCREMENT,
  OU_SJYM varchar(4) NOT NULL,
  OU_KARUTE varchar(5) NOT NULL,
  PRIMARY KEY (OU_REC_NO),
  KEY OU_SJYM (OU_SJYM, OU_KARUTE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE H_ORYO_UCHI_DETAIL (
  OD_REC_NO int NOT NULL AUTO_INCREMENT,
  OD_SJYM varchar(4) NOT NULL,
  OD_KARUTE varchar(5) NOT NULL,
  OD_DATE date NULL,
  PRIMARY KEY (OD_REC_NO),
  KEY OD_SJYM (OD_SJYM, OD_KARUTE, OD_DATE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE H_ORYO_UCHI_DEF (
  OF_REC_NO int NOT NULL AUTO_INCREMENT,
  OF_KARUTE varchar(5) NOT NULL,
  OF_NO int NULL,
  PRIMARY KEY (OF_REC_NO),
  KEY OF_KARUTE (OF_KARUTE, OF_NO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE H_ORYO_UCHI_ADDR (
  OA_REC_NO int NOT NULL AUTO_INCREMENT,
  OA_SIRIAL int NULL,
  OA_ADDR varchar(200) NULL,
  PRIMARY KEY (OA_REC_NO),
  KEY OA_SIRIAL (OA_SIRIAL),
  KEY OA_ADDR (OA_ADDR)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE H_ORYO_UCHI_RECE (
  UR_REC_NO int NOT NULL AUTO_INCREMENT,
  UR_SJYM varchar(4) NOT NULL,
  UR_FDREN varchar(8) NULL,
  PRIMARY KEY (UR_REC_NO),
  KEY UR_SJYM (UR_SJYM, UR_FDREN)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE FUKUSUSEJYUTUSET (
  FSS_REC_NO int NOT NULL AUTO_INCREMENT,
  FSS_SJYM varchar(4) NOT NULL,
  FSS_KARUTE varchar(5) NOT NULL,
  PRIMARY KEY (FSS_REC_NO),
  KEY FSS_SJYM (FSS_SJYM, FSS_KARUTE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE H_FSGENKEIKALIST (
  KL_REC_NO int NOT NULL AUTO_INCREMENT,
  KL_SJYM varchar(4) NOT NULL,
  KL_KARUTE varchar(5) NOT NULL,
  PRIMARY KEY (KL_REC_NO),
  KEY KL_KARUTE (KL_KARUTE, KL_SJYM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Home visits; VT_STR1 holds the facility's code.
CREATE TABLE H_VISITTREATMENT (
  VT_REC_NO int NOT NULL AUTO_INCREMENT,
  VT_SJYM varchar(4) NOT NULL,
  VT_KARUTE varchar(5) NOT NULL,
  VT_STR1 varchar(10) NULL,
  PRIMARY KEY (VT_REC_NO),
  KEY VT_SJYM (VT_SJYM, VT_KARUTE),
  KEY VT_KARUTE (VT_KARUTE, VT_SJYM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE H_VTDEFAULT (
  VD_REC_NO int NOT NULL AUTO_INCREMENT,
  VD_KARUTE varchar(5) NOT NULL,
  PRIMARY KEY (VD_REC_NO),
  KEY VD_KARUTE (VD_KARUTE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE H_VTFACILITY (
  VF_REC_NO int NOT NULL AUTO_INCREMENT,
  VF_CODE int NOT NULL,
  VF_VTTYPE varchar(2) NULL,
  PRIMARY KEY (VF_REC_NO),
  KEY VF_CODE (VF_CODE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
