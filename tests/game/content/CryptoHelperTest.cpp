/*
 * Checks the encryption of content files in both directions. A fixed pair of plain and encrypted
 * bytes ties the built-in settings to files that already exist, and round trips cover the padding
 * and other salts or iteration counts. Input that does not fit the key or the block layout must
 * throw ContentError.
 */
#include "game/content/CryptoHelper.h"

#include <gtest/gtest.h>
#include <string>
#include "game/content/ContentError.h"
#include "tests/game/content/MidiBuilder.h"

namespace {

// A 14-byte MIDI header and its content file, computed apart from this code (SHA-256 and PBKDF2-HMAC-SHA1 in
// Python's hashlib, AES-256-CBC with the openssl command) from the shipped passphrase and salt.
const Bytes KNOWN_PLAIN = HeaderChunk(0, 0, 480);
// The 14 plain bytes are padded to one block of 16.
const Bytes KNOWN_CIPHER = {0x2a, 0x00, 0xab, 0xda, 0xee, 0x5e, 0x15, 0x49, 0xb6, 0x66, 0x76, 0x9f, 0x69, 0xe6, 0xd9, 0x73};

Bytes Fixture()
{
    return MidiFile({Join({Tempo(0, 500000), EndOfTrack()}), Join({NoteOn(0, 60), NoteOff(480, 60), EndOfTrack()})});
}

} // namespace

TEST(CryptoHelper, BuiltInKeyMaterialOpensShippedFiles)
{
    // A known result is needed here: if both directions changed alike, round trips would still
    // pass while existing files no longer opened.
    EXPECT_EQ(CryptoHelper::EnCryptContentFile(KNOWN_PLAIN), KNOWN_CIPHER);
    EXPECT_EQ(CryptoHelper::DeCryptContentFile(KNOWN_CIPHER), KNOWN_PLAIN);
}

TEST(CryptoHelper, EncryptionIsDeterministicAndRoundTrips)
{
    const Bytes plain = Fixture();
    const Bytes cipher = CryptoHelper::EnCryptContentFile(plain);
    // The fixture has 54 bytes, so 54 / 16 + 1 = 4 blocks, or 64 bytes. Empty input still becomes
    // one block, which opens to nothing again.
    EXPECT_EQ(cipher.size(), (plain.size() / 16 + 1) * 16);  // padding always adds bytes, up to a whole block
    EXPECT_EQ(CryptoHelper::EnCryptContentFile(plain), cipher);
    EXPECT_EQ(CryptoHelper::DeCryptContentFile(cipher), plain);
    EXPECT_TRUE(CryptoHelper::DeCryptContentFile(CryptoHelper::EnCryptContentFile(Bytes{})).empty());
}

TEST(CryptoHelper, OtherKeyMaterialMakesOtherFiles)
{
    const Bytes plain = Fixture();
    ContentCryptoSettings otherSalt = CryptoHelper::BuiltInSettings();
    otherSalt.salt[0] ^= 1;
    ContentCryptoSettings otherCount = CryptoHelper::BuiltInSettings();
    otherCount.iterations = 999;
    for (const ContentCryptoSettings& settings : {otherSalt, otherCount}) {
        const Bytes cipher = CryptoHelper::EnCryptContentFile(plain, settings);
        EXPECT_NE(cipher, CryptoHelper::EnCryptContentFile(plain));
        EXPECT_EQ(CryptoHelper::DeCryptContentFile(cipher, settings), plain);
    }
}

TEST(CryptoHelper, DamagedOrForeignFilesFail)
{
    const Bytes cipher = CryptoHelper::EnCryptContentFile(Fixture());
    ContentCryptoSettings otherPassphrase = CryptoHelper::BuiltInSettings();
    otherPassphrase.passphrase += "x";
    struct Case { const char* name; Bytes bytes; ContentCryptoSettings settings; };
    // Zero bytes are refused, although an encrypted empty file is valid. Cutting three bytes
    // leaves 61, not a whole number of blocks. Encryption is deterministic, so the changed byte
    // and the other passphrase give the same result on every run.
    const Case CASES[] = {
        {"empty", Bytes{}, CryptoHelper::BuiltInSettings()},
        {"cut by three bytes", Bytes(cipher.begin(), cipher.end() - 3), CryptoHelper::BuiltInSettings()},
        {"last byte changed", [&] { Bytes b = cipher; b.back() ^= 0x5A; return b; }(), CryptoHelper::BuiltInSettings()},
        {"another passphrase", cipher, otherPassphrase},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(CryptoHelper::DeCryptContentFile(c.bytes, c.settings), ContentError);
    }
}
