/*
 * Runs the MD5 and Base64 helpers over tables of known input and output pairs. Where two functions
 * do the same job, both get the same rows, so a change to one that makes them disagree fails here.
 * Invalid Base64 has its own test, because the decoders report it by handing the input back and
 * not by an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/framework/utils/Tools.h"

TEST(Md5, Rfc1321Suite) {
    struct Case {
        const char* input;
        const char* digest;
    };
    for (const auto& c :
         {Case{"", "d41d8cd98f00b204e9800998ecf8427e"},
          Case{"a", "0cc175b9c0f1b6a831c399e269772661"},
          Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
          Case{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
          Case{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
          Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
               "d174ab98d277d9f5a5611c2c9f419d9f"},
          Case{"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
               "0",
               "57edf4a22be3c955ac49da2e2107b67a"},
          Case{"中文", "a7bac2239fcdcb3a067903d8077c4a07"}}) {
        // The last row fixes that text is hashed as its UTF-8 bytes. The input is streamed so that
        // a failure names its row.
        EXPECT_EQ(Tools::Md5Sum(c.input), c.digest) << c.input;
        EXPECT_EQ(Tools::CommonMD5(c.input), c.digest) << c.input;
    }
}

TEST(Base64, Rfc4648Vectors) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    for (const auto& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="},
                          Case{"foobar", "Zm9vYmFy"}, Case{"中文", "5Lit5paH"}}) {
        EXPECT_EQ(Tools::EncodeBase64(c.plain), c.encoded) << c.plain;
        EXPECT_EQ(Tools::DecodeBase64(c.encoded), c.plain) << c.encoded;
        EXPECT_EQ(Tools::DecodeBase64_Comm(c.encoded), c.plain) << c.encoded;
    }
    EXPECT_EQ(Tools::DecodeBase64("Zm9v\r\nYmFy"), "foobar");  // line breaks are skipped
    // The lone byte is replaced by U+FFFD, which is EF BF BD in UTF-8, so arbitrary binary data
    // does not survive this text result.
    EXPECT_EQ(Tools::DecodeBase64("/w=="), "\xEF\xBF\xBD");    // byte 0xFF is not UTF-8
}

TEST(Base64, InvalidInputComesBackUnchanged) {
    // The rows break different rules: "Zm9" is not a multiple of four long, "Zg==Zg==" has padding
    // in the middle, and "Zm-_" uses the URL-safe alphabet.
    for (const char* bad : {"Zm9", "Zm9vY", "Zm9v!mFy", "Zg=", "Z===", "Zg==Zg==", "=Zg=", "Zm-_",
                            "not base64", "中文中文"}) {
        EXPECT_EQ(Tools::DecodeBase64(bad), bad) << bad;
        EXPECT_EQ(Tools::DecodeBase64_Comm(bad), bad) << bad;
    }
}
