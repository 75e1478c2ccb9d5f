#pragma once
// Files of older systems read as tables of named values: a source is opened from a file, lists
// its tables and hands over a table's rows. Every value comes as text (a missing value as an
// invalid QVariant); the importers read numbers and dates from that text themselves.
#include "conversion/轉檔訊息.h"
#include "platform/sqldb.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual QStringList tables() = 0;
    // Every row of the table in the file's order. Throws SourceError.
    virtual sqldb::Rows read(const QString& table) = 0;
};

// Called as a source's reading begins and now and then while it goes on, so that the window can
// say so and repaint.
using Waiting = std::function<void()>;

// An older Access database (Jet 3 texts in Big5, Jet 4 in Unicode) of at most 2 GB. The file is
// read by the reader program beside this one, so that a damaged file that would crash or hang
// the reading ends in a SourceError; a reading that takes longer than timeoutMs, or that reaches
// the reader's memory cap (accessreader.h), is stopped and told as a file that cannot be read.
// The reader program lies in the folder of the running program. May be read on a thread of its
// own.
std::unique_ptr<RowSource> openAccessFile(const QString& path, const Waiting& waiting = {},
                                          int timeoutMs = 60000);

// A dBase III file with Big5 texts, of at most 1 GB: one table, named by the file name. Deleted
// records are left out; a field reads as its text without the blanks that pad it.
std::unique_ptr<RowSource> openDbaseFile(const QString& path);

// The path of a file-per-table source (dBase, customer text file): a path that names no file
// (a folder, or one ending in "/") or a file that does not exist is a missing table, a folder
// that does not exist a source that cannot be opened. Throws SourceError.
void checkFilePath(const QString& path);

// A source file is read only when it is a regular file (a link to one too) of at most maxBytes:
// a device, a pipe or a folder is refused at once, unread, and so is a larger file. Throws
// SourceError (Unreadable, or Damaged for a file too large).
void checkSourceFile(const QString& path, qint64 maxBytes);
// The bytes of such a file.
QByteArray readSourceFile(const QString& path, qint64 maxBytes);

// The column of rows, or -1.
int columnIndex(const sqldb::Rows& rows, const QString& column);
