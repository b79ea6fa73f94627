// SHA-256 and PBKDF2 against published vectors; the two stored password forms against values computed
// independently (Python's hashlib.pbkdf2_hmac).
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "pelloran/shell/passwordhash.h"
#include "pelloran/shell/sha256.h"
#include "tests/shell/shelltest.h"

using shelltest::FromHex;
using shelltest::ToHex;

namespace {

// Hashes s in one Update-free call and returns the digest as hex text, so a failed check prints
// two readable digests. The PiecewiseUpdateEqualsOneShot test also takes its expected value from
// here.
std::string Sha(const std::string& s)
{
    uint8_t d[32];
    Sha256::Digest(s.data(), s.size(), d);
    return ToHex(d, 32);
}

TEST(Sha256, PublishedVectors)
{
    // An empty message still hashes one block, made of padding alone.
    EXPECT_EQ("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", Sha(""));
    EXPECT_EQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", Sha("abc"));
    // These 56 bytes plus the 0x80 mark and the 8-byte length make 65, one more than a block
    // holds, so the padding spills into a second block.
    EXPECT_EQ("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
              Sha("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"));
    // A million bytes fill exactly 15625 blocks of 64, so the padding gets a block of its own.
    EXPECT_EQ("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0", Sha(std::string(1000000, 'a')));
}

TEST(Sha256, PiecewiseUpdateEqualsOneShot)
{
    std::string text(200, 0);
    // The cast wraps at 256, so byte 37 (259) becomes 3. As 7 is odd, no value repeats within 200
    // bytes, and a lost or shifted byte changes the input.
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = (char)(i * 7);
    // The cuts sit around the block limits: 55 bytes are the most that fit one block with the mark
    // and length (55 + 1 + 8 = 64), 56 no longer do, and 63 to 65 straddle a full block. 0 and 200
    // make one of the two updates empty.
    for (size_t cut : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 128u, 200u}) {
        Sha256 h;
        h.Update(text.data(), cut);
        h.Update(text.data() + cut, text.size() - cut);
        uint8_t d[32];
        h.Final(d);
        EXPECT_EQ(Sha(text), ToHex(d, 32)) << "cut at " << cut;
    }
}

TEST(Pbkdf2Sha256, PublishedVectors)
{
    // One iteration gives the first HMAC alone, and two add the first XOR. The 64-byte row needs
    // two 32-byte output blocks, so it also covers the block number that goes into the HMAC.
    struct Case {
        const char* password;
        const char* salt;
        uint32_t iterations;
        size_t size;
        const char* hex;
    } cases[] = {
        {"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 2, 32, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
    };
    for (const Case& c : cases) {
        // Sized for the longest case; the shorter ones fill and compare only their first c.size
        // bytes.
        uint8_t out[64];
        PasswordHash::Pbkdf2Sha256(c.password, strlen(c.password), (const uint8_t*)c.salt, strlen(c.salt),
                                   c.iterations, out, c.size);
        EXPECT_EQ(c.hex, ToHex(out, c.size)) << c.password << " x" << c.iterations;
    }
}

TEST(PasswordHash, RecordFormIsSaltThenFirst16BytesOfTheHash)
{
    const uint8_t salt[4] = {1, 2, 3, 4};
    uint8_t field[20];
    // A fixed salt makes the field repeatable: bytes 0 to 3 hold the salt, 4 to 19 the cut hash.
    PasswordHash::MakeRecordFieldWithSalt("secret", salt, field);
    EXPECT_EQ("01020304" "3b891888f4a3cc46815e6aa28d4692c4", ToHex(field, 20));
    // The salt needed for the check comes out of the field itself. A shorter, a longer and an
    // empty password must each fail.
    EXPECT_TRUE(PasswordHash::RecordFieldMatches(field, "secret"));
    EXPECT_FALSE(PasswordHash::RecordFieldMatches(field, "secre"));
    EXPECT_FALSE(PasswordHash::RecordFieldMatches(field, "secret1"));
    EXPECT_FALSE(PasswordHash::RecordFieldMatches(field, ""));
}

TEST(PasswordHash, TextFormLayoutAndMatch)
{
    uint8_t salt[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    std::string text = PasswordHash::MakeTextWithSalt("abc", salt);
    // The prefix takes 15 characters, the count 15 to 19, the salt 21 to 36 and the hash 38 to
    // 101, with '$' at 20 and 37: 102 in all. The offsets in the next test rest on this.
    EXPECT_EQ("$pbkdf2-sha256$10000$0001020304050607$"
              "61729306d0210d838c218e36a5ae9929648ad3185b444f0ac1f94c9388b187ae",
              text);
    EXPECT_EQ(std::string::npos, text.find_first_of(":\r\n")) << "fits one password.bin line";
    EXPECT_TRUE(PasswordHash::IsHashText(text));
    EXPECT_TRUE(PasswordHash::StoredTextMatches(text, "abc"));
    EXPECT_FALSE(PasswordHash::StoredTextMatches(text, "abcd"));
    EXPECT_FALSE(PasswordHash::StoredTextMatches(text, "ab"));
}

TEST(PasswordHash, MalformedTextFormsArePlainPasswords)
{
    std::string good = PasswordHash::MakeText("x");
    // Each of the first six breaks one rule only. The replaced prefix is 21 characters long like
    // the real one, so just the count differs; position 30 lies in the salt and 37 is the second
    // separator.
    std::string cases[] = {
        good.substr(0, good.size() - 1),                      // short
        good + "0",                                           // long
        "$pbkdf2-sha256$99999$" + good.substr(21),            // other iteration count
        good.substr(0, 30) + "G" + good.substr(31),           // not hex
        good.substr(0, 30) + "A" + good.substr(31),           // upper case is never written
        good.substr(0, 37) + "x" + good.substr(38),           // separator
        "secret",
        "",
    };
    for (const std::string& s : cases) {
        EXPECT_FALSE(PasswordHash::IsHashText(s)) << s;
        EXPECT_TRUE(PasswordHash::StoredTextMatches(s, s.c_str())) << "plain text matches itself: " << s;
    }
}

TEST(PasswordHash, FreshSaltsDiffer)
{
    std::set<std::string> texts;
    uint8_t a[20], b[20];
    PasswordHash::MakeRecordField("same", a);
    PasswordHash::MakeRecordField("same", b);
    // Only the four salt bytes are compared, as the hashes would differ merely because the salts
    // do.
    EXPECT_NE(ToHex(a, 4), ToHex(b, 4));
    EXPECT_TRUE(PasswordHash::RecordFieldMatches(a, "same"));
    EXPECT_TRUE(PasswordHash::RecordFieldMatches(b, "same"));
    for (int i = 0; i < 16; ++i) {
        uint8_t salt[8];
        PasswordHash::RandomBytes(salt, sizeof salt);
        texts.insert(ToHex(salt, 8));
    }
    // The set drops duplicates, so 16 entries mean that no salt came twice.
    EXPECT_EQ(16u, texts.size());
}

}  // namespace
