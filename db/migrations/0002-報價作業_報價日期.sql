-- Version 2: the quotations by date.
CREATE INDEX IF NOT EXISTS 報價作業_報價日期 ON 報價作業(報價日期);
