-- The practice tables of patients, insured persons, insurers and their side tables, as the query
-- family reads and writes them. Loaded into the current database; every table starts empty.

DROP TABLE IF EXISTS JYUSIN, JYUSIN2, JYUSIN3, HIHOKEN, HIHOKEN3, HOKENSYA, HOKENSYA_KK, YUBIN,
  LOG_EXEC, CASHLESSKIND, CHARTGOALSET, ADDRDT, TUUIN, H_TUUIN, insuhistory;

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
  TU_KNOYM varchar(9) NOT NULL,
  TU_TDT varchar(31) NULL,
  PRIMARY KEY (TU_REC_NO),
  KEY TU_KNOYM (TU_KNOYM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE H_TUUIN LIKE TUUIN;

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
