-- Version 1: a file made before the schema had a version. Such files differ among themselves:
-- besides these lines, this step builds every table, view, trigger and index of the schema of
-- version 1 that the file lacks, and builds anew each index, view and trigger whose definition
-- differs from it (an older file's single-column index 發票列印作業_客戶代號, say).
--
-- The endings of invoice numbers, business numbers, customer codes and short names that served
-- the contains-searches, with the triggers that kept them and the views they were written from.
-- Their tables are emptied a batch of rows at a time before this step.
DROP TRIGGER IF EXISTS 客戶比對後綴_新增;
DROP TRIGGER IF EXISTS 客戶比對後綴_刪除;
DROP TRIGGER IF EXISTS 客戶比對後綴_修改前;
DROP TRIGGER IF EXISTS 客戶比對後綴_修改後;
DROP TRIGGER IF EXISTS 發票比對後綴_新增;
DROP TRIGGER IF EXISTS 發票比對後綴_刪除;
DROP TRIGGER IF EXISTS 發票比對後綴_修改前;
DROP TRIGGER IF EXISTS 發票比對後綴_修改後;
DROP VIEW IF EXISTS 客戶比對後綴來源;
DROP VIEW IF EXISTS 發票比對後綴來源;
DROP TABLE IF EXISTS 客戶比對後綴;
DROP TABLE IF EXISTS 發票比對後綴;
