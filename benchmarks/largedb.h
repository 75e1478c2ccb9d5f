#pragma once
// A keyed database of the size of twenty years of a busy business: 100,001 customers, each with
// an address, 1,000,000 products, 1,000,000 invoices (about 137 a day from 93-01-01 to
// 112-12-31) with 2,500,000 detail rows and their 4,000 books, 120,000 quotations (100,000 of
// them open) with 360,000 lines, 100,000 other income entries, 1,000 quotation items, 2,000
// memos and the company's row. Building it takes minutes, so it is built once and kept outside the
// source tree, in $QUILLANE_BENCH_CACHE (default: the system's temporary folder), under a
// name that changes with the schema and with the rows below; a later run reuses it. Remove
// the folders "quillane-bench-*" to free their space (about 0.75 GB, and 3 GB more for the copies
// that contains_bench.cpp keeps beside it). The benchmarks only read it.
#include <QDate>
#include <QString>

namespace largedb {

constexpr int kCustomers = 100000;
constexpr int kProducts = 1000000;
constexpr int kInvoices = 1000000;
const QDate kLastDay(2023, 12, 31);
inline const QString kPassword = "bench-password";

// Points the program's settings at the database (building it first when there is none) and
// fixes today at the day of the last invoices; returns the database file.
QString use();

}  // namespace largedb
