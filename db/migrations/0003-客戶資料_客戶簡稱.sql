-- Version 3: the index of the customers' short names holds their codes too.
DROP INDEX IF EXISTS 客戶資料_客戶簡稱;
CREATE INDEX 客戶資料_客戶簡稱 ON 客戶資料 (客戶簡稱, 客戶代號);
