-- Quillane database schema.
CREATE TABLE 使用者資料 (
    使用者 TEXT COLLATE NOCASE,
    密碼 TEXT,
    備份時間 TEXT,
    重整時間 TEXT
);
