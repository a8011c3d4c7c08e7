-- The demo workstation's practitioner "01": judo therapy as a member of the カナリエ協同組合
-- (prefecture 13), acupuncture as a member of the ミズナラ協同組合 (prefecture 27), both listed
-- in the member lists of the data folder. The last version-up of each system went well.
USE jdata;

INSERT INTO user1 (US_REC_NO, US_NAME, US_KANA, US_KACD, US_KACD_N, US_SJCODE) VALUES
  (1, '山田 太郎', 'ﾔﾏﾀﾞ ﾀﾛｳ', '131234', '', '5678');

INSERT INTO h_user (US_REC_NO, US_NAME, US_KANA, US_KACD, US_SJCODE) VALUES
  (1, '山田 太郎', 'ﾔﾏﾀﾞ ﾀﾛｳ', '2721234', '9012');

INSERT INTO versioninfo (`SYSTEM`, VERSION, `Date`, V_TIME, V_FAIL) VALUES
  ('J', '2.0.1.1', '2026-06-01 10:15:00', '10:15:00', ''),
  ('H', '2.0.1.1', '2026-06-01 10:16:00', '10:16:00', '');
