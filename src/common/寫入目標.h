#pragma once
// Files that the program writes under a name from outside (an export, a backup, the backup
// before a conversion) never land on the database or on a file that the programs keep beside it.
// A file is known by what it is, not by how it is named: the same name through another path to
// its folder (a symbolic link to the folder, a bind mount, another mount of the same share), a
// symbolic link to it and another name of the same file (a hard link) are the file itself.
#include <QString>

// Throws std::runtime_error, telling which, where 目標 is no name, a folder, the database 資料庫
// or one of the files that the program makes beside it or in its data folder (ownfiles::all),
// there or not yet there. 用途 names the file in the clerk's words: "備份檔", "匯出檔".
void 確認寫入目標(const QString& 資料庫, const QString& 目標, const QString& 用途);
