// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the site addresses users type.
#include <gtest/gtest.h>

#include "publish/ftpaddress.h"

namespace {

using Protocol = FtpOptions::Protocol;

struct Good {
    const char* text;
    Protocol protocol;
    const char* host;
    uint16_t port;
    const char* folder;
};

class AddressAccepted : public ::testing::TestWithParam<Good> {};
class AddressRefused : public ::testing::TestWithParam<const char*> {};

} // namespace

TEST_P(AddressAccepted, GivesHostPortAndFolder)
{
    const Good& good = GetParam();
    const auto address = FtpAddress::Parse(QString::fromUtf8(good.text));
    ASSERT_TRUE(address) << good.text;
    EXPECT_EQ(address->protocol, good.protocol) << good.text;
    EXPECT_EQ(address->host, QString::fromUtf8(good.host)) << good.text;
    EXPECT_EQ(address->port, good.port) << good.text;
    EXPECT_EQ(address->folder, QString::fromUtf8(good.folder)) << good.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressAccepted,
    ::testing::Values(
        Good{"ftp://ftp.example.com/photos", Protocol::Ftp, "ftp.example.com", 0, "/photos"},
        Good{"FTP://ftp.example.com", Protocol::Ftp, "ftp.example.com", 0, "/"},
        // Without a scheme, with or without a port.
        Good{"ftp.example.com/photos/", Protocol::Ftp, "ftp.example.com", 0, "/photos"},
        Good{"ftp.example.com", Protocol::Ftp, "ftp.example.com", 0, "/"},
        Good{"127.0.0.1:2121/a/b", Protocol::Ftp, "127.0.0.1", 2121, "/a/b"},
        Good{"  ftp.example.com/x  ", Protocol::Ftp, "ftp.example.com", 0, "/x"},
        Good{"ftps://secure.example.com:2990/up", Protocol::Ftps, "secure.example.com", 2990,
             "/up"},
        Good{"sftp://[::1]:2222/home", Protocol::Sftp, "::1", 2222, "/home"},
        Good{"ftp://h/a%20b/%C3%A9t%C3%A9", Protocol::Ftp, "h", 0, "/a b/\xc3\xa9t\xc3\xa9"},
        Good{"ftp://h:65535/./a//b/../c", Protocol::Ftp, "h", 65535, "/a/c"},
        Good{"ftp://h/a/..", Protocol::Ftp, "h", 0, "/"}));

TEST_P(AddressRefused, IsNoAddress)
{
    EXPECT_FALSE(FtpAddress::Parse(QString::fromUtf8(GetParam()))) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressRefused,
    ::testing::Values("", "   ", "ftp://", "ftp:///photos", "/photos", "ftp://h:0/",
                      "ftp://h:65536/", "ftp://h:port/", "h:99999/x",
                      // Another scheme: "ftp://" in front gives no usable address either.
                      "http://www.example.com/photos", "file:///home/user",
                      // Nothing above the chosen folder may be reached.
                      "ftp://h/..", "ftp://h/a/../../b", "h/a/%2E%2E/%2e%2e/etc",
                      "ftp://h/a%2F..%2F..%2Fb", "ftp://h/a\\..\\..\\b",
                      // A line break would end the FTP command the folder is sent in.
                      "ftp://h/a%0D%0ADELE%20x", "ftp://us%0Aer@h/"));

TEST(FtpAddressTest, LoginInTheAddressIsDecodedAndNeverWrittenBack)
{
    const auto address = FtpAddress::Parse("ftp://ann%40home:p%3Ass@ftp.example.com:21/x");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->user, "ann@home");
    EXPECT_EQ(address->password, "p:ss");
    EXPECT_EQ(address->port, 21);
    EXPECT_EQ(address->ToText(), "ftp://ftp.example.com:21/x");

    const auto plain = FtpAddress::Parse("user@ftp.example.com/x");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->user, "user");
    EXPECT_TRUE(plain->password.isEmpty());
    EXPECT_EQ(plain->host, "ftp.example.com");
}

TEST(FtpAddressTest, TextReadsBackAsTheSameAddress)
{
    for (const char* text : {"sftp://[::1]:2222/home/a b", "ftps://h/%25x/%23y", "h/"}) {
        const auto address = FtpAddress::Parse(QString::fromUtf8(text));
        ASSERT_TRUE(address) << text;
        const auto again = FtpAddress::Parse(address->ToText());
        ASSERT_TRUE(again) << address->ToText().toStdString();
        EXPECT_EQ(again->protocol, address->protocol);
        EXPECT_EQ(again->host, address->host);
        EXPECT_EQ(again->port, address->port);
        EXPECT_EQ(again->folder, address->folder) << address->ToText().toStdString();
    }
    EXPECT_EQ(FtpAddress::Parse("ftp.example.com/photos")->ToText(),
              "ftp://ftp.example.com/photos");
}
