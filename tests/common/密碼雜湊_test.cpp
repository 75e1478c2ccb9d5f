/*
 * Checks how a password is turned into stored text by 密碼雜湊 and compared with a typed one by 核對密碼.
 * The stored text has four parts split by "$": scheme, rounds, salt and hash, so checking needs
 * nothing besides that text and what was typed. Cases are hashed afresh in each test, since the
 * salt makes the text unpredictable.
 */
#include "common/密碼雜湊.h"

#include <gtest/gtest.h>

namespace {

// Few rounds keep the tests quick; the round count travels inside the stored text.
constexpr int kFast = 1000;

TEST(密碼雜湊, StoredTextHoldsSchemeRoundsSaltAndHashButNotThePassword) {
    const QString stored = 密碼雜湊("秘密Abc");
    const QStringList parts = stored.split('$');
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], "pbkdf2-sha256");
    EXPECT_EQ(parts[1].toInt(), k密碼雜湊次數);
    EXPECT_FALSE(stored.contains("Abc"));
    EXPECT_TRUE(核對密碼("秘密Abc", stored));
}

TEST(密碼雜湊, SamePasswordGetsAFreshSaltEachTime) {
    const QString a = 密碼雜湊("abc", kFast), b = 密碼雜湊("abc", kFast);
    EXPECT_NE(a, b);
    EXPECT_TRUE(核對密碼("abc", a));
    EXPECT_TRUE(核對密碼("abc", b));
}

// A stored NULL or empty string counts as no password and matches only an empty box. The hash of
// an empty password is a text like any other, yet gives the same answers.
TEST(密碼雜湊, MatchesExactlyAndCaseSensitively) {
    const QString abc = 密碼雜湊("Abc", kFast);
    const QString blank = 密碼雜湊("", kFast);
    struct Case {
        QVariant stored;
        QString typed;
        bool match;
    } cases[] = {
        {QVariant(), "", true},           // no password set: the empty box logs in
        {QVariant(), "x", false},
        {QString(""), "", true},
        {QString(""), " ", false},
        {abc, "Abc", true},
        {abc, "abc", false},
        {abc, "Abc ", false},
        {abc, " Abc", false},
        {abc, "", false},
        {blank, "", true},
        {blank, " ", false},
        {密碼雜湊("密碼　", kFast), "密碼　", true},
        {密碼雜湊("密碼　", kFast), "密碼", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(核對密碼(c.typed, c.stored), c.match) << c.stored.toString().toStdString() << " / "
                                                        << c.typed.toStdString();
}

TEST(密碼雜湊, StoredValuesThatAreNotOurHashMatchNothing) {
    const QStringList parts = 密碼雜湊("abc", kFast).split('$');
    const QString salt = parts[2], hash = parts[3];
    QString tampered = hash;
    // Swapping the first character between 'A' and 'B' changes the hash but keeps its length and
    // alphabet, so this case fails on the comparison and not on a malformed text.
    tampered[0] = tampered[0] == 'A' ? 'B' : 'A';
    for (const QString& stored : {
             QString("abc"),                                          // a password in clear
             QString("pbkdf2-sha1$1000$%1$%2").arg(salt, hash),       // another scheme
             QString("pbkdf2-sha256$0$%1$%2").arg(salt, hash),        // no rounds
             QString("pbkdf2-sha256$999999999$%1$%2").arg(salt, hash),  // would stall the login
             QString("pbkdf2-sha256$1000$%1$%2").arg(salt, tampered),
             QString("pbkdf2-sha256$1000$%1$%2").arg(salt, "!!notbase64!!"),
             QString("pbkdf2-sha256$1000$%1").arg(salt),
         })
        EXPECT_FALSE(核對密碼("abc", stored)) << stored.toStdString();
}

}  // namespace
