-- Quillane database schema.
--
-- Text that the old engine compared without regard to letter case (codes, keys, the user name,
-- the Y/N flags the queries test) is COLLATE NOCASE. A text column refuses a value longer than
-- its width. The stored queries come as views with the windows that read them.
--
-- Each record table's last column, 識別碼, is the record's identity: the database gives every new
-- row one that it never gives again, whatever is deleted (AUTOINCREMENT), and no statement changes
-- it. The record's code is a key of its own (NOT NULL UNIQUE) that the clerk may change.

-- Login and workstations.
CREATE TABLE 使用者資料 (
    使用者 TEXT COLLATE NOCASE,
    密碼 TEXT,  -- a salted hash of the password (the box takes 20 characters, the hash is longer)
    備份時間 TEXT,
    重整時間 TEXT
);

CREATE TABLE SYSUSER (
    ID TEXT COLLATE NOCASE,
    IDATE TEXT,
    ITIME TEXT
);

-- The company's own data, one row. The column order is free.
CREATE TABLE 公司基本資料 (
    公司名稱 TEXT CHECK (length(公司名稱) <= 50),
    公司地址 TEXT CHECK (length(公司地址) <= 100),
    電話 TEXT CHECK (length(電話) <= 20),
    傳真 TEXT CHECK (length(傳真) <= 20),
    統一編號 TEXT CHECK (length(統一編號) <= 15),
    稅藉編號 TEXT CHECK (length(稅藉編號) <= 15),
    啟用日期 TEXT CHECK (length(啟用日期) <= 7),
    系統設定 TEXT CHECK (length(系統設定) <= 80),
    請款名稱 TEXT,
    選項 TEXT,
    重整 TEXT
);

-- Customers and products. The customer columns' order is the customer file's format.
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
-- Enter in a customer box looks the text up as a code or a short name. The code beside the name
-- lets a search for the customers whose code or name contains a text read this index alone,
-- a fraction of the table.
CREATE INDEX 客戶資料_客戶簡稱 ON 客戶資料 (客戶簡稱, 客戶代號);

CREATE TABLE 品名資料 (
    品名代號 TEXT COLLATE NOCASE NOT NULL UNIQUE CHECK (length(品名代號) <= 20),
    發票品名 TEXT COLLATE NOCASE CHECK (length(發票品名) <= 50),
    單價 REAL,
    建檔日期 TEXT CHECK (length(建檔日期) <= 7),
    備註 TEXT CHECK (length(備註) <= 50),
    識別碼 INTEGER PRIMARY KEY AUTOINCREMENT
);
-- A product code typed in a detail row is looked up as a code or an invoice name.
CREATE INDEX 品名資料_發票品名 ON 品名資料 (發票品名);

-- Invoices. The first five detail columns are read by position.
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
CREATE INDEX 發票列印作業_發票月份 ON 發票列印作業 (發票月份, 發票號碼);
-- A customer's invoices, and the search's customer criterion: each matching customer's
-- invoices within the range of dates.
CREATE INDEX 發票列印作業_客戶代號 ON 發票列印作業 (客戶代號, 建檔日期);
-- The order of creation: the newest invoice, the latest of a period, browsing; the search's
-- range of invoice dates.
CREATE INDEX 發票列印作業_建檔順序 ON 發票列印作業 (建檔日期, 建檔時間, 發票號碼);
CREATE INDEX 發票列印作業_期別建檔順序 ON 發票列印作業 (發票月份, 建檔日期, 建檔時間, 發票號碼);
-- The search's orders by number, by customer and by total: many invoices are read in the order's
-- index, so that the first rows come without sorting all of them. The criteria on the invoice's
-- own columns are tested in the index; only the rows that pass read the table.
CREATE INDEX 發票列印作業_號碼順序 ON 發票列印作業 (發票號碼, 建檔日期, 發票月份, 作廢, 課稅別);
CREATE INDEX 發票列印作業_客戶順序 ON 發票列印作業 (客戶代號, 發票號碼, 建檔日期, 發票月份, 作廢, 課稅別);
CREATE INDEX 發票列印作業_總計順序 ON 發票列印作業 (總計, 發票號碼 DESC, 建檔日期, 發票月份, 作廢, 課稅別);

CREATE TABLE 發票明細 (
    品名代號 TEXT COLLATE NOCASE CHECK (length(品名代號) <= 20),
    發票品名 TEXT CHECK (length(發票品名) <= 50),
    數量 REAL,
    單價 REAL,
    金額 REAL,
    發票號碼 TEXT COLLATE NOCASE,
    序 INTEGER
);
CREATE INDEX 發票明細_發票號碼 ON 發票明細 (發票號碼, 序);

-- The rows of the latest invoice print run, shared by all workstations.
CREATE TABLE 發票明細報表 (
    品名代號 TEXT COLLATE NOCASE,
    發票品名 TEXT,
    數量 REAL,
    單價 REAL,
    金額 REAL,
    發票號碼 TEXT COLLATE NOCASE,
    序 INTEGER
);

-- The print rows with their invoice and its customer, in the positions the invoice layouts
-- read (0 to 16), then 序 and 品名代號. An invoice whose customer is gone still prints.
CREATE VIEW 發票列印作業查詢 AS
SELECT 發票明細報表.發票號碼 AS 發票號碼,
       發票列印作業.建檔日期 AS 建檔日期,
       發票列印作業.建檔時間 AS 建檔時間,
       發票列印作業.客戶代號 AS 客戶代號,
       客戶資料.客戶全銜 AS 客戶全銜,
       發票列印作業.統一編號 AS 統一編號,
       發票列印作業.課稅別 AS 課稅別,
       發票明細報表.發票品名 AS 發票品名,
       發票明細報表.數量 AS 數量,
       發票明細報表.單價 AS 單價,
       發票明細報表.金額 AS 金額,
       發票列印作業.備註1 AS 備註1,
       發票列印作業.備註2 AS 備註2,
       發票列印作業.備註3 AS 備註3,
       發票列印作業.合計 AS 合計,
       發票列印作業.稅額 AS 稅額,
       發票列印作業.總計 AS 總計,
       發票明細報表.序 AS 序,
       發票明細報表.品名代號 AS 品名代號
FROM 發票明細報表
INNER JOIN 發票列印作業 ON 發票列印作業.發票號碼 = 發票明細報表.發票號碼
LEFT JOIN 客戶資料 ON 客戶資料.客戶代號 = 發票列印作業.客戶代號;

-- The books of invoice numbers of each period; no key.
CREATE TABLE 發票月份資料 (
    發票月份 TEXT CHECK (length(發票月份) <= 7),
    發票號碼 TEXT COLLATE NOCASE CHECK (length(發票號碼) <= 10)
);

-- Invoice settings, one row each.
CREATE TABLE 印表機設定 (
    發票上邊界 TEXT CHECK (length(發票上邊界) <= 8),
    發票左邊界 TEXT CHECK (length(發票左邊界) <= 8),
    作業系統 TEXT,
    不印時間 TEXT
);

CREATE TABLE 發票備註預設 (
    備註1 TEXT CHECK (length(備註1) <= 50),
    備註2 TEXT CHECK (length(備註2) <= 50),
    備註3 TEXT CHECK (length(備註3) <= 50)
);

-- Scratch tables of the period invoice detail list.
CREATE TABLE 發票列印作業報表 (
    發票號碼 TEXT COLLATE NOCASE CHECK (length(發票號碼) <= 10),
    建檔日期 TEXT CHECK (length(建檔日期) <= 9),
    建檔時間 TEXT,
    發票月份 TEXT CHECK (length(發票月份) <= 7),
    客戶代號 TEXT COLLATE NOCASE CHECK (length(客戶代號) <= 10),
    統一編號 TEXT CHECK (length(統一編號) <= 15),
    作廢 TEXT COLLATE NOCASE,
    課稅別 TEXT,
    合計 REAL,
    稅額 REAL,
    總計 REAL
);

CREATE TABLE 發票明細表 (
    年 TEXT,
    月份 TEXT
);

-- Quotations. The first seven line columns are read by position.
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
CREATE INDEX 報價作業_客戶代號 ON 報價作業 (客戶代號);
CREATE INDEX 報價作業_報價日期 ON 報價作業(報價日期);

-- The deal listings' rows: each quotation with its customer's short name. A quotation whose
-- customer is gone has no row.
CREATE VIEW 報價明細表 AS
SELECT 報價作業.報價單號 AS 報價單號,
       報價作業.報價日期 AS 報價日期,
       報價作業.客戶代號 AS 客戶代號,
       客戶資料.客戶簡稱 AS 客戶簡稱,
       報價作業.印件名稱 AS 印件名稱,
       報價作業.數量 AS 數量,
       報價作業.成交單價 AS 成交單價,
       報價作業.成交總價 AS 成交總價,
       報價作業.聯絡電話 AS 聯絡電話,
       報價作業.成交 AS 成交
FROM 報價作業
INNER JOIN 客戶資料 ON 客戶資料.客戶代號 = 報價作業.客戶代號;

CREATE TABLE 報價明細 (
    代號 TEXT COLLATE NOCASE CHECK (length(代號) <= 4),
    內容 TEXT CHECK (length(內容) <= 30),
    規格 TEXT CHECK (length(規格) <= 20),
    數量 REAL,
    單位 TEXT CHECK (length(單位) <= 10),
    單價 REAL,
    金額 REAL,
    報價單號 TEXT COLLATE NOCASE CHECK (length(報價單號) <= 9),
    序 INTEGER
);
CREATE INDEX 報價明細_報價單號 ON 報價明細 (報價單號, 序);

-- The lines of the quotations being printed, every value in its text form.
CREATE TABLE 報價明細報表 (
    代號 TEXT,
    內容 TEXT,
    規格 TEXT,
    數量 TEXT,
    單位 TEXT,
    單價 TEXT,
    金額 TEXT,
    報價單號 TEXT COLLATE NOCASE,
    序 INTEGER
);

-- The printed quotation's rows: each row of the print table with its quotation and customer,
-- in the positions the quotation report reads (0 to 23). No column is ever Null: texts come
-- as empty text, the header's numbers as 0. A quotation whose customer is gone still prints.
CREATE VIEW 報價單 AS
SELECT 報價作業.報價單號 AS 報價單號,
       COALESCE(報價作業.報價日期, '') AS 報價日期,
       報價明細報表.序 AS 序,
       COALESCE(NULLIF(客戶資料.客戶全銜, ''), 客戶資料.客戶簡稱, '') AS 客戶名稱,
       COALESCE(報價作業.聯絡電話, '') AS 聯絡電話,
       COALESCE(報價作業.傳真電話, '') AS 傳真電話,
       COALESCE(報價作業.聯絡人, '') AS 聯絡人,
       COALESCE(報價作業.印件名稱, '') AS 印件名稱,
       COALESCE(報價作業.成品規格, '') AS 成品規格,
       COALESCE(報價作業.數量, 0) AS 訂購數量,
       COALESCE(報價作業.成交單價, 0) AS 成交單價,
       COALESCE(報價作業.客戶代號, '') AS 客戶代號,
       COALESCE(報價作業.成交, '') AS 成交,
       COALESCE(報價明細報表.代號, '') AS 代號,
       COALESCE(報價明細報表.內容, '') AS 內容,
       COALESCE(報價明細報表.規格, '') AS 規格,
       COALESCE(報價明細報表.數量, '') AS 數量,
       COALESCE(報價明細報表.單位, '') AS 單位,
       COALESCE(報價明細報表.單價, '') AS 單價,
       COALESCE(報價明細報表.金額, '') AS 金額,
       COALESCE(報價作業.備註, '') AS 備註,
       COALESCE(報價作業.合計, 0) AS 合計,
       COALESCE(報價作業.稅額, 0) AS 稅額,
       COALESCE(報價作業.總計, 0) AS 總計
FROM 報價明細報表
INNER JOIN 報價作業 ON 報價作業.報價單號 = 報價明細報表.報價單號
LEFT JOIN 客戶資料 ON 客戶資料.客戶代號 = 報價作業.客戶代號;

-- The quotation item catalogue; its column order is read by position.
CREATE TABLE 報價資料 (
    代號 TEXT COLLATE NOCASE NOT NULL UNIQUE CHECK (length(代號) <= 4),
    報價內容 TEXT COLLATE NOCASE CHECK (length(報價內容) <= 30),
    單價 REAL,
    單位 TEXT CHECK (length(單位) <= 4),
    備註 TEXT CHECK (length(備註) <= 40),
    識別碼 INTEGER PRIMARY KEY AUTOINCREMENT
);
-- A new mark at every change of the catalogue, whoever makes it: a window that holds the
-- catalogue reads it again only when the mark has changed since. The triggers below keep its
-- one row (a copy of a database leaves it to them).
CREATE TABLE 報價資料異動 (標記 BLOB);
CREATE VIEW 報價資料異動來源 AS SELECT randomblob(8) AS 標記;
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

-- The default quotation remark, one row.
CREATE TABLE 備註預設值 (
    備註 TEXT
);

-- Other income and expenses, and memos.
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
