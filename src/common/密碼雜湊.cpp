/*
 * Turns passwords into salted PBKDF2 text for storage and checks typed passwords against it. The
 * stored text carries its own scheme, round count and salt, which 核對密碼 reads back to repeat the
 * derivation. 密碼相同 instead compares two plain texts.
 */
#include "common/密碼雜湊.h"

#include <QCryptographicHash>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace {

// Part of each stored value: after a change here 核對密碼 refuses the values stored before.
constexpr const char* kScheme = "pbkdf2-sha256";
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// A stored round count outside these bounds is not one of ours (and must not stall the login).
constexpr int kMinRounds = 1;
// A 次數 above this given to 密碼雜湊 would make a value that 核對密碼 refuses.
constexpr int kMaxRounds = 10000000;

QByteArray derive(const QString& password, const QByteArray& salt, int rounds) {
    const QByteArray pass = password.toUtf8();
    QByteArray out(kHashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(pass.constData(), int(pass.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                          rounds, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

}  // namespace

QString 密碼雜湊(const QString& 密碼, int 次數) {
    // Each call draws a new salt, so the same password gives a different text every time; compare
    // through 核對密碼, not by the text.
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw std::runtime_error("no random salt");
    // Base64 has no "$", so the text splits back into exactly four parts.
    return QString("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(次數)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(derive(密碼, salt, 次數).toBase64()));
}

bool 核對密碼(const QString& 密碼, const QVariant& 儲存值) {
    const QString stored = 儲存值.isNull() ? QString() : 儲存值.toString();
    // A null or empty stored value matches only an empty entry.
    if (stored.isEmpty()) return 密碼.isEmpty();
    const QStringList parts = stored.split('$');
    if (parts.size() != 4 || parts[0] != kScheme) return false;
    bool ok = false;
    const int rounds = parts[1].toInt(&ok);
    if (!ok || rounds < kMinRounds || rounds > kMaxRounds) return false;
    const auto decode = [](const QString& s) {
        return QByteArray::fromBase64Encoding(s.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    };
    const auto salt = decode(parts[2]);
    const auto hash = decode(parts[3]);
    // The hash length must be exact, since the comparison below reads kHashBytes from both
    // buffers.
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != kHashBytes) return false;
    // The rounds come from the stored value, so values made with different counts can stand side
    // by side.
    const QByteArray typed = derive(密碼, salt.decoded, rounds);
    return CRYPTO_memcmp(typed.constData(), hash.decoded.constData(), kHashBytes) == 0;
}

bool 密碼相同(const QString& 輸入, const QString& 設定) {
    // Hashing brings both texts to 32 bytes, so that CRYPTO_memcmp, which needs equal lengths, can
    // compare texts of any length.
    const QByteArray a = QCryptographicHash::hash(輸入.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray b = QCryptographicHash::hash(設定.toUtf8(), QCryptographicHash::Sha256);
    return CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}
