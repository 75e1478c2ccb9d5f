#pragma once
// How the import and export windows tell a failure: the few cases that a clerk can act on by
// their own messages, any other failure by its own text.
#include <QString>
#include <stdexcept>

// A source file that cannot be read, told apart as the windows tell it.
class SourceError : public std::runtime_error {
public:
    enum class Kind {
        CannotOpen,  // missing, unreadable, or not a file of the kind at all
        NoTable,     // no such table in the file, or no file named in the path
        NoColumn,    // a column the import needs is missing
        Damaged,     // the file breaks its own format: truncated, oversized, wrong code page
        Unreadable,  // the file is there but cannot be read: no permission, no regular file,
                     // a read failure, a reading that takes too long
    };
    SourceError(Kind kind, const QString& text);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

struct 轉檔錯誤 {
    QString 訊息;
    // One of the three messages of a path or format: "資料庫路徑錯誤!", 資料檔 followed by
    // "格式錯誤!" or by "路徑錯誤!".
    bool 路徑或格式 = false;
};
// A database or source that cannot be opened gives "資料庫路徑錯誤!", a missing column
// 資料檔 + "格式錯誤!", a missing table 資料檔 + "路徑錯誤!" (資料檔 "客戶檔", "產品檔", "業務檔").
轉檔錯誤 轉檔錯誤訊息(const std::exception& e, const QString& 資料檔);
