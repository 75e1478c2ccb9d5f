/*
 * Serves a database file page by page, as stored bytes or as readable content, and builds the
 * stored form of a page. The constructor settles page size, reserve and keys, on which the rest
 * depends. page() reads with raw() and, for a keyed file, passes the bytes to decrypt(); stored()
 * goes the other way. The calls share the file's position and one cipher context, so two of them
 * on the same object must not run at once.
 */
#include "platform/cipherpages.h"

#include "platform/sqldb.h"

#include <QtEndian>
#include <cstring>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace sqldb {

namespace {

// The salt fills the first 16 bytes of the file, just the length of the header text it displaces
// on page 1.
constexpr int kSalt = 16;
// SQLCipher's pages: 1,024 bytes, of which the last 48 hold the IV (16) and the HMAC (20).
constexpr int kCipherPage = 1024, kCipherReserve = 48, kIv = 16, kMac = 20;

quint16 be16(const QByteArray& p, qsizetype at) { return qFromBigEndian<quint16>(p.constData() + at); }

}  // namespace

void CipherPages::CipherFree::operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }

// An empty key means a plain file. For a keyed one the salt must be read first, as both the page
// key and the HMAC key derive from it.
CipherPages::CipherPages(const QString& path, const QString& key) : file_(path), keyed_(!key.isEmpty()) {
    if (!file_.open(QIODevice::ReadOnly))
        throw Error::openFailure(QString("unable to open %1: %2").arg(path, file_.errorString()));
    if (keyed_) {
        size_ = kCipherPage;
        reserve_ = kCipherReserve;
        salt_ = file_.read(kSalt);
        key_ = pageKey(key, salt_);
        QByteArray macSalt = salt_;
        // The HMAC key comes from the page key, not the passphrase, with every salt byte flipped
        // by 0x3a and two rounds.
        for (char& c : macSalt) c ^= 0x3a;
        mac_.resize(32);
        PKCS5_PBKDF2_HMAC(key_.constData(), int(key_.size()), reinterpret_cast<const unsigned char*>(macSalt.constData()),
                          int(macSalt.size()), 2, EVP_sha1(), int(mac_.size()), reinterpret_cast<unsigned char*>(mac_.data()));
        cipher_.reset(EVP_CIPHER_CTX_new());
    } else {
        const QByteArray head = file_.read(100);
        // The 16-bit field cannot hold 65536, so SQLite writes 1 for it: bytes 10 00 give 4096,
        // bytes 00 01 give 65536. A file shorter than its header gives 0, which the next test
        // refuses.
        const int size = head.size() == 100 ? (be16(head, 16) == 1 ? 65536 : be16(head, 16)) : 0;
        if (head.startsWith(QByteArray("SQLite format 3\0", 16)) && size >= 512 && (size & (size - 1)) == 0) {
            size_ = size;
            reserve_ = quint8(head[20]);
        } else {
            // A header that cannot be read: the page size of a new file.
            size_ = Connection(":memory:", {}, Connection::Mode::Create).scalar("PRAGMA page_size").toInt();
        }
    }
    // Whole pages only: 10,000 bytes at 4,096 a page count as 2, and the rest is out of page()'s
    // reach.
    count_ = file_.size() / size_;
}

CipherPages::~CipherPages() = default;

QByteArray CipherPages::raw(qint64 first, qint64 pages) {
    file_.seek((first - 1) * size_);
    return file_.read(pages * size_);
}

QByteArray CipherPages::stored(const QByteArray& content, qint64 n) {
    if (!keyed_) return content;
    // The first page keeps the file's salt where the header's first bytes are.
    const int start = n == 1 ? kSalt : 0;
    // With 1,024-byte pages, 960 bytes are encrypted on page 1 and 976 on the others, both
    // multiples of the 16-byte AES block.
    const int usable = size_ - reserve_, length = usable - start;
    QByteArray out(size_, '\0');
    if (n == 1) out.replace(0, kSalt, salt_);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    RAND_bytes(o + usable, kIv);
    int done = 0, last = 0;
    EVP_EncryptInit_ex(cipher_.get(), EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key_.constData()),
                       o + usable);
    // Without padding the output is as long as the input; a padding block would run into the IV
    // behind it.
    EVP_CIPHER_CTX_set_padding(cipher_.get(), 0);
    EVP_EncryptUpdate(cipher_.get(), o + start, &done, reinterpret_cast<const unsigned char*>(content.constData()) + start, length);
    EVP_EncryptFinal_ex(cipher_.get(), o + start + done, &last);
    // decrypt() must build the very same bytes: 960 + 16 + 4 on page 1, whose salt stays out, and
    // 976 + 16 + 4 elsewhere.
    QByteArray signedPart = out.mid(start, length + kIv);
    unsigned char number[4];
    qToLittleEndian(quint32(n), number);
    signedPart.append(reinterpret_cast<const char*>(number), 4);
    unsigned int macLength = 0;
    HMAC(EVP_sha1(), mac_.constData(), int(mac_.size()), reinterpret_cast<const unsigned char*>(signedPart.constData()),
         size_t(signedPart.size()), o + usable + kIv, &macLength);
    return out;
}

std::optional<QByteArray> CipherPages::page(qint64 n) {
    if (n < 1 || n > count_) return std::nullopt;
    QByteArray p = raw(n, 1);
    if (p.size() != size_) return std::nullopt;
    if (!keyed_) return p;
    return decrypt(p, n);
}

std::optional<QByteArray> CipherPages::decrypt(const QByteArray& p, qint64 n) {
    const int start = n == 1 ? kSalt : 0;
    const int length = size_ - reserve_ - start;
    const auto* in = reinterpret_cast<const unsigned char*>(p.constData());
    // The HMAC covers the encrypted bytes, the IV after them and the page number.
    QByteArray signedPart = p.mid(start, length + kIv);
    unsigned char number[4];
    qToLittleEndian(quint32(n), number);
    signedPart.append(reinterpret_cast<const char*>(number), 4);
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLength = 0;
    HMAC(EVP_sha1(), mac_.constData(), int(mac_.size()), reinterpret_cast<const unsigned char*>(signedPart.constData()),
         size_t(signedPart.size()), mac, &macLength);
    if (macLength < kMac || memcmp(mac, in + size_ - reserve_ + kIv, kMac) != 0) return std::nullopt;
    QByteArray out(size_, '\0');
    // Puts back the header text whose place the salt takes, so that page 1 reads like a plain
    // file's.
    if (n == 1) out.replace(0, kSalt, QByteArray("SQLite format 3\0", 16));
    int done = 0, last = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data()) + start;
    // The context is shared with stored(), so direction, key and IV are set anew for each page.
    if (EVP_DecryptInit_ex(cipher_.get(), EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key_.constData()),
                           in + size_ - reserve_) != 1 ||
        EVP_CIPHER_CTX_set_padding(cipher_.get(), 0) != 1 || EVP_DecryptUpdate(cipher_.get(), o, &done, in + start, length) != 1 ||
        EVP_DecryptFinal_ex(cipher_.get(), o + done, &last) != 1)
        return std::nullopt;
    return out;
}

}  // namespace sqldb
