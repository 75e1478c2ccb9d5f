-- Version 4: every record table gets its identity, 識別碼, which the database never gives twice
-- (AUTOINCREMENT); the code becomes a key of its own. Each table is built anew under its name,
-- its rows copied in their order, each row's identity its rowid; the copy goes a batch of rows at
-- a time, each batch told to the progress; then its indexes and triggers are built again. The old
-- table's indexes are dropped one by one before it, each a step of its own.

ALTER TABLE 客戶資料 RENAME TO 客戶資料_舊;
CREATE TABLE 客戶資料 (
    客戶代號 TEXT COLLATE NOCASE NOT NULL UNIQUE
        CHECK (客戶代號 <> '' AND length(客戶代號) <= 10),
    客戶簡稱 TEXT COLLATE NOCASE CHECK (length(客戶簡稱) <= 20),
    客戶全銜 TEXT CHECK (length(客戶全銜) <= 50),
    建檔日期 TEXT CHECK (length(建檔日期) <= 7),
    收款方式 TEXT CHECK (length(收款方式) <= 15),
    負責人 TEXT CHECK (length(負責人) <= 20),
    聯絡人 TEXT CHECK (length(聯絡人) <= 20),
    發票稅率 REAL,
    電話1 TEXT CHECK (length(電話1) <= 20),
    電話2 TEXT CHECK (length(電話2) <= 20),
    結帳日 TEXT CHECK (length(結帳日) <= 2),
    行動電話 TEXT CHECK (length(行動電話) <= 20),
    傳真號碼 TEXT CHECK (length(傳真號碼) <= 20),
    統一編號 TEXT CHECK (length(統一編號) <= 15),
    通訊地址 TEXT CHECK (length(通訊地址) <= 80),
    送貨地址1 TEXT CHECK (length(送貨地址1) <= 80),
    送貨地址2 TEXT CHECK (length(送貨地址2) <= 80),
    送貨地址3 TEXT CHECK (length(送貨地址3) <= 80),
    EMAIL TEXT CHECK (length(EMAIL) <= 80),
    備註 TEXT CHECK (length(備註) <= 80),
    內稅 INTEGER,
    識別碼 INTEGER PRIMARY KEY AUTOINCREMENT
);
INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 客戶全銜, 建檔日期, 收款方式, 負責人, 聯絡人, 發票稅率, 電話1, 電話2, 結帳日, 行動電話, 傳真號碼, 統一編號, 通訊地址, 送貨地址1, 送貨地址2, 送貨地址3, EMAIL, 備註, 內稅, 識別碼)
SELECT 客戶代號, 客戶簡稱, 客戶全銜, 建檔日期, 收款方式, 負責人, 聯絡人, 發票稅率, 電話1, 電話2, 結帳日, 行動電話, 傳真號碼, 統一編號, 通訊地址, 送貨地址1, 送貨地址2, 送貨地址3, EMAIL, 備註, 內稅, rowid FROM 客戶資料_舊 ORDER BY rowid;
DROP INDEX IF EXISTS 客戶資料_客戶簡稱;
DROP TABLE 客戶資料_舊;
CREATE INDEX 客戶資料_客戶簡稱 ON 客戶資料 (客戶簡稱, 客戶代號);

ALTER TABLE 品名資料 RENAME TO 品名資料_舊;
CREATE TABLE 品名資料 (
    品名代號 TEXT COLLATE NOCASE NOT NULL UNIQUE CHECK (length(品名代號) <= 20),
    發票品名 TEXT COLLATE NOCASE CHECK (length(發票品名) <= 50),
    單價 REAL,
    建檔日期 TEXT CHECK (length(建檔日期) <= 7),
    備註 TEXT CHECK (length(備註) <= 50),
    識別碼 INTEGER PRIMARY KEY AUTOINCREMENT
);
INSERT INTO 品名資料 (品名代號, 發票品名, 單價, 建檔日期, 備註, 識別碼)
SELECT 品名代號, 發票品名, 單價, 建檔日期, 備註, rowid FROM 品名資料_舊 ORDER BY rowid;
DROP INDEX IF EXISTS 品名資料_發票品名;
DROP TABLE 品名資料_舊;
CREATE INDEX 品名資料_發票品名 ON 品名資料 (發票品名);

ALTER TABLE 發票列印作業 RENAME TO 發票列印作業_舊;
CREATE TABLE 發票列印作業 (
    發票號碼 TEXT COLLATE NOCASE NOT NULL UNIQUE CHECK (length(發票號碼) <= 10),
    建檔日期 TEXT CHECK (length(建檔日期) <= 9),
    建檔時間 TEXT,
    發票月份 TEXT CHECK (length(發票月份) <= 7),
    客戶代號 TEXT COLLATE NOCASE CHECK (length(客戶代號) <= 10),
    統一編號 TEXT CHECK (length(統一編號) <= 15),
    課稅別 TEXT,
    作廢 TEXT COLLATE NOCASE,
    內稅 INTEGER,
    合計 REAL,
    稅額 REAL,
    總計 REAL,
    備註1 TEXT CHECK (length(備註1) <= 50),
    備註2 TEXT CHECK (length(備註2) <= 50),
    備註3 TEXT CHECK (length(備註3) <= 50),
    列印 TEXT COLLATE NOCASE,
    識別碼 INTEGER PRIMARY KEY AUTOINCREMENT
);
INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 建檔時間, 發票月份, 客戶代號, 統一編號, 課稅別, 作廢, 內稅, 合計, 稅額, 總計, 備註1, 備註2, 備註3, 列印, 識別碼)
SELECT 發票號碼, 建檔日期, 建檔時間, 發票月份, 客戶代號, 統一編號, 課稅別, 作廢, 內稅, 合計, 稅額, 總計, 備註1, 備註2, 備註3, 列印, rowid FROM 發票列印作業_舊 ORDER BY rowid;
DROP INDEX IF EXISTS 發票列印作業_發票月份;
DROP INDEX IF EXISTS 發票列印作業_客戶代號;
DROP INDEX IF EXISTS 發票列印作業_建檔順序;
DROP INDEX IF EXISTS 發票列印作業_期別建檔順序;
DROP INDEX IF EXISTS 發票列印作業_號碼順序;
DROP INDEX IF EXISTS 發票列印作業_客戶順序;
DROP INDEX IF EXISTS 發票列印作業_總計順序;
DROP TABLE 發票列印作業_舊;
CREATE INDEX 發票列印作業_發票月份 ON 發票列印作業 (發票月份, 發票號碼);
CREATE INDEX 發票列印作業_客戶代號 ON 發票列印作業 (客戶代號, 建檔日期);
CREATE INDEX 發票列印作業_建檔順序 ON 發票列印作業 (建檔日期, 建檔時間, 發票號碼);
CREATE INDEX 發票列印作業_期別建檔順序 ON 發票列印作業 (發票月份, 建檔日期, 建檔時間, 發票號碼);
CREATE INDEX 發票列印作業_號碼順序 ON 發票列印作業 (發票號碼, 建檔日期, 發票月份, 作廢, 課稅別);
CREATE INDEX 發票列印作業_客戶順序 ON 發票列印作業 (客戶代號, 發票號碼, 建檔日期, 發票月份, 作廢, 課稅別);
CREATE INDEX 發票列印作業_總計順序 ON 發票列印作業 (總計, 發票號碼 DESC, 建檔日期, 發票月份, 作廢, 課稅別);

ALTER TABLE 報價作業 RENAME TO 報價作業_舊;
CREATE TABLE 報價作業 (
    報價單號 TEXT COLLATE NOCASE NOT NULL UNIQUE CHECK (length(報價單號) <= 9),
    報價日期 TEXT CHECK (length(報價日期) <= 7),
    成交 TEXT COLLATE NOCASE CHECK (length(成交) <= 1),
    客戶代號 TEXT COLLATE NOCASE CHECK (length(客戶代號) <= 10),
    聯絡電話 TEXT CHECK (length(聯絡電話) <= 19),
    傳真電話 TEXT CHECK (length(傳真電話) <= 19),
    聯絡人 TEXT CHECK (length(聯絡人) <= 20),
    印件名稱 TEXT CHECK (length(印件名稱) <= 50),
    成品規格 TEXT CHECK (length(成品規格) <= 20),
    數量 REAL,
    成交單價 REAL,
    成交總價 REAL,
    合計 REAL,
    稅額 REAL,
    總計 REAL,
    備註 TEXT,
    識別碼 INTEGER PRIMARY KEY AUTOINCREMENT
);
INSERT INTO 報價作業 (報價單號, 報價日期, 成交, 客戶代號, 聯絡電話, 傳真電話, 聯絡人, 印件名稱, 成品規格, 數量, 成交單價, 成交總價, 合計, 稅額, 總計, 備註, 識別碼)
SELECT 報價單號, 報價日期, 成交, 客戶代號, 聯絡電話, 傳真電話, 聯絡人, 印件名稱, 成品規格, 數量, 成交單價, 成交總價, 合計, 稅額, 總計, 備註, rowid FROM 報價作業_舊 ORDER BY rowid;
DROP INDEX IF EXISTS 報價作業_客戶代號;
DROP INDEX IF EXISTS 報價作業_報價日期;
DROP TABLE 報價作業_舊;
CREATE INDEX 報價作業_客戶代號 ON 報價作業 (客戶代號);
CREATE INDEX 報價作業_報價日期 ON 報價作業(報價日期);

ALTER TABLE 報價資料 RENAME TO 報價資料_舊;
CREATE TABLE 報價資料 (
    代號 TEXT COLLATE NOCASE NOT NULL UNIQUE CHECK (length(代號) <= 4),
    報價內容 TEXT COLLATE NOCASE CHECK (length(報價內容) <= 30),
    單價 REAL,
    單位 TEXT CHECK (length(單位) <= 4),
    備註 TEXT CHECK (length(備註) <= 40),
    識別碼 INTEGER PRIMARY KEY AUTOINCREMENT
);
INSERT INTO 報價資料 (代號, 報價內容, 單價, 單位, 備註, 識別碼)
SELECT 代號, 報價內容, 單價, 單位, 備註, rowid FROM 報價資料_舊 ORDER BY rowid;
DROP TABLE 報價資料_舊;
CREATE TRIGGER 報價資料異動_新增 AFTER INSERT ON 報價資料 BEGIN
    UPDATE 報價資料異動 SET 標記 = randomblob(8);
    INSERT INTO 報價資料異動 (標記) SELECT randomblob(8) WHERE NOT EXISTS (SELECT 1 FROM 報價資料異動);
END;
CREATE TRIGGER 報價資料異動_修改 AFTER UPDATE ON 報價資料 BEGIN
    UPDATE 報價資料異動 SET 標記 = randomblob(8);
    INSERT INTO 報價資料異動 (標記) SELECT randomblob(8) WHERE NOT EXISTS (SELECT 1 FROM 報價資料異動);
END;
CREATE TRIGGER 報價資料異動_刪除 AFTER DELETE ON 報價資料 BEGIN
    UPDATE 報價資料異動 SET 標記 = randomblob(8);
    INSERT INTO 報價資料異動 (標記) SELECT randomblob(8) WHERE NOT EXISTS (SELECT 1 FROM 報價資料異動);
END;

ALTER TABLE 其他收支資料 RENAME TO 其他收支資料_舊;
CREATE TABLE 其他收支資料 (
    單號 TEXT COLLATE NOCASE NOT NULL UNIQUE CHECK (length(單號) <= 10),
    日期 TEXT CHECK (length(日期) <= 7),
    內容 TEXT CHECK (length(內容) <= 20),
    現金金額 REAL,
    支票金額 REAL,
    支票號碼 TEXT CHECK (length(支票號碼) <= 10),
    到期日 TEXT CHECK (length(到期日) <= 7),
    付款人 TEXT CHECK (length(付款人) <= 10),
    付款銀行 TEXT CHECK (length(付款銀行) <= 10),
    備註 TEXT CHECK (length(備註) <= 30),
    識別碼 INTEGER PRIMARY KEY AUTOINCREMENT
);
INSERT INTO 其他收支資料 (單號, 日期, 內容, 現金金額, 支票金額, 支票號碼, 到期日, 付款人, 付款銀行, 備註, 識別碼)
SELECT 單號, 日期, 內容, 現金金額, 支票金額, 支票號碼, 到期日, 付款人, 付款銀行, 備註, rowid FROM 其他收支資料_舊 ORDER BY rowid;
DROP TABLE 其他收支資料_舊;

ALTER TABLE 備忘錄 RENAME TO 備忘錄_舊;
CREATE TABLE 備忘錄 (
    代號 TEXT COLLATE NOCASE NOT NULL UNIQUE CHECK (length(代號) <= 9),
    日期 TEXT CHECK (length(日期) <= 7),
    對象 TEXT CHECK (length(對象) <= 100),
    摘要 TEXT CHECK (length(摘要) <= 255),
    摘要2 TEXT CHECK (length(摘要2) <= 255),
    摘要3 TEXT CHECK (length(摘要3) <= 255),
    摘要4 TEXT CHECK (length(摘要4) <= 255),
    摘要5 TEXT CHECK (length(摘要5) <= 255),
    摘要6 TEXT CHECK (length(摘要6) <= 255),
    摘要7 TEXT CHECK (length(摘要7) <= 255),
    摘要8 TEXT CHECK (length(摘要8) <= 255),
    摘要9 TEXT CHECK (length(摘要9) <= 255),
    摘要10 TEXT CHECK (length(摘要10) <= 255),
    摘要11 TEXT CHECK (length(摘要11) <= 255),
    識別碼 INTEGER PRIMARY KEY AUTOINCREMENT
);
INSERT INTO 備忘錄 (代號, 日期, 對象, 摘要, 摘要2, 摘要3, 摘要4, 摘要5, 摘要6, 摘要7, 摘要8, 摘要9, 摘要10, 摘要11, 識別碼)
SELECT 代號, 日期, 對象, 摘要, 摘要2, 摘要3, 摘要4, 摘要5, 摘要6, 摘要7, 摘要8, 摘要9, 摘要10, 摘要11, rowid FROM 備忘錄_舊 ORDER BY rowid;
DROP TABLE 備忘錄_舊;
