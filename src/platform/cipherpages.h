#pragma once
// The pages of a database file as SQLite stores them, read without SQLite: a keyed page (SQLCipher:
// AES-256-CBC under the page key, an IV and an HMAC-SHA1 at its end) decrypted, and only where its
// HMAC proves it whole; and a page's content stored again as page n, encrypted and signed.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
#include <optional>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace sqldb {

class CipherPages {
public:
    // Throws Error (cannot open) where the file cannot be read.
    CipherPages(const QString& path, const QString& key);
    ~CipherPages();
    qint64 count() const { return count_; }
    int size() const { return size_; }
    int usable() const { return size_ - reserve_; }
    // Where the tree of page n begins: behind the file's header on the first page.
    static int headerAt(qint64 n) { return n == 1 ? 100 : 0; }

    // The bytes of the pages from `first` on, as they are stored.
    QByteArray raw(qint64 first, qint64 pages);
    // The bytes that store `content` as page n: a keyed page encrypted under a fresh IV and signed.
    QByteArray stored(const QByteArray& content, qint64 n);
    // Page n as SQLite reads it; none where it is not in the file or (keyed) fails its check.
    std::optional<QByteArray> page(qint64 n);

private:
    struct CipherFree {
        void operator()(EVP_CIPHER_CTX* c) const;
    };
    std::optional<QByteArray> decrypt(const QByteArray& p, qint64 n);

    QFile file_;
    bool keyed_;
    int size_ = 0, reserve_ = 0;
    qint64 count_ = 0;
    QByteArray salt_, key_, mac_;
    std::unique_ptr<EVP_CIPHER_CTX, CipherFree> cipher_;
};

}  // namespace sqldb
