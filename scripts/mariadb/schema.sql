-- Databases and tables of a workstation's server as the test suite expects them right after
-- mariadb-fixture.sh start. Run as root with --default-character-set=utf8mb4.

CREATE DATABASE jdata CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
CREATE DATABASE jdata02 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
CREATE DATABASE jdatajhk CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
CREATE DATABASE jdataezr CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;

USE jdata;

CREATE TABLE versioninfo (
  REC_NO int NOT NULL AUTO_INCREMENT,
  `SYSTEM` varchar(1) NOT NULL,
  VERSION varchar(20) NOT NULL,
  `Date` datetime NULL,
  V_TIME varchar(8) NULL,
  V_FAIL varchar(10) NULL,
  V_RYOKIN varchar(10) NULL,
  V_MEMO varchar(200) NULL,
  PRIMARY KEY (REC_NO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE user1 (
  US_REC_NO int NOT NULL,
  US_NAME varchar(60) NOT NULL,
  US_KANA varchar(60) NULL,
  US_KACD varchar(10) NULL,
  US_KACD_N varchar(10) NULL,
  US_SJCODE varchar(10) NULL,
  PRIMARY KEY (US_REC_NO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE h_user (
  US_REC_NO int NOT NULL,
  US_NAME varchar(60) NOT NULL,
  US_KANA varchar(60) NULL,
  US_KACD varchar(10) NULL,
  US_SJCODE varchar(10) NULL,
  PRIMARY KEY (US_REC_NO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Fee tables: only the columns that carry the fee-table version.
CREATE TABLE ryokin (
  FS_REC_NO int NOT NULL AUTO_INCREMENT,
  FS_FSCD varchar(3) NOT NULL,
  FS_YMD2 date NULL,
  PRIMARY KEY (FS_REC_NO),
  KEY FS_FSCD (FS_FSCD)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE H_ryokin (
  FS_REC_NO int NOT NULL AUTO_INCREMENT,
  FS_FSCD varchar(3) NOT NULL,
  FS_YMD1 date NULL,
  FS_YMD2 date NULL,
  FS_YMD3 date NULL,
  FS_YMD4 date NULL,
  PRIMARY KEY (FS_REC_NO),
  KEY FS_FSCD (FS_FSCD)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE Nengo (
  NE_ID varchar(2) NOT NULL,
  NE_START date NOT NULL,
  NE_END date NULL,
  NE_TEXT_LONG varchar(10) NOT NULL,
  NE_TEXT_SHORT varchar(4) NOT NULL,
  NE_TEXT_ALPHA varchar(2) NOT NULL,
  NE_SEI smallint NOT NULL,
  NE_CTRL_START smallint NOT NULL,
  NE_CTRL_END smallint NOT NULL,
  PRIMARY KEY (NE_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

INSERT INTO Nengo VALUES
  ('1', '1868-10-23', '1912-07-29', '明治', '明', 'M', 1867, -1, -1),
  ('2', '1912-07-30', '1926-12-24', '大正', '大', 'T', 1911, -1, -1),
  ('3', '1926-12-25', '1989-01-07', '昭和', '昭', 'S', 1925, -1, -1),
  ('4', '1989-01-08', '2019-04-30', '平成', '平', 'H', 1988, 1, 31),
  ('5', '2019-05-01', NULL, '令和', '令', 'R', 2018, 31, 99);

-- The second data set starts as an exact copy of the first.
CREATE TABLE jdata02.versioninfo LIKE jdata.versioninfo;
CREATE TABLE jdata02.user1 LIKE jdata.user1;
CREATE TABLE jdata02.h_user LIKE jdata.h_user;
CREATE TABLE jdata02.ryokin LIKE jdata.ryokin;
CREATE TABLE jdata02.H_ryokin LIKE jdata.H_ryokin;
CREATE TABLE jdata02.Nengo LIKE jdata.Nengo;
INSERT INTO jdata02.Nengo SELECT * FROM jdata.Nengo;

USE jdatajhk;

-- No BDE_NOT_CHK_VERUP column: tests add it when they need it.
CREATE TABLE BDE_CONT (
  BDE_REC_NO int NOT NULL AUTO_INCREMENT,
  BDE_NO varchar(2) NOT NULL,
  BDE_NAME varchar(40) NOT NULL,
  BDE_JU_SIN tinyint(1) NOT NULL DEFAULT 1,
  BDE_VERUP tinyint(1) NOT NULL DEFAULT 0,
  BDE_LABEL varchar(2) NULL,
  BDE_DIR varchar(100) NULL,
  PRIMARY KEY (BDE_REC_NO),
  KEY BDE_NO (BDE_NO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

INSERT INTO BDE_CONT (BDE_REC_NO, BDE_NO, BDE_NAME, BDE_JU_SIN, BDE_LABEL, BDE_DIR) VALUES
  (1, '01', '主施術者', 1, '主', 'C:\\カナリエ\\カナリエ会員総合システム\\'),
  (2, '02', '副施術者', 0, '副', 'C:\\sejutsusya\\02');

USE jdataezr;

CREATE TABLE ezr_setting (
  EZ_REC_NO int NOT NULL,
  EZ_NAME varchar(40) NOT NULL,
  PRIMARY KEY (EZ_REC_NO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
