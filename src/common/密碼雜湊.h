#pragma once
// Login passwords are never stored as such: 使用者資料.密碼 holds a salted, slow hash of the
// password, with its parameters, in one text:
//   pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>
// A missing (Null) or empty stored value means that no password is set.
#include <QString>
#include <QVariant>

// PBKDF2-HMAC-SHA256 rounds of a new hash.
inline constexpr int k密碼雜湊次數 = 600000;

// The text to store for a password; each call draws a fresh random salt.
QString 密碼雜湊(const QString& 密碼, int 次數 = k密碼雜湊次數);

// Whether the typed password matches the stored value, exactly and case-sensitively. A missing
// or empty stored value matches only the empty password; a stored value that is not such a hash
// matches nothing.
bool 核對密碼(const QString& 密碼, const QVariant& 儲存值);

// Whether a typed password equals a password setting, exactly and case-sensitively, in a time
// that tells nothing of where they differ or how long either is.
bool 密碼相同(const QString& 輸入, const QString& 設定);
