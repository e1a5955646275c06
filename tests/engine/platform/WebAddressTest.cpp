/*
 * Checks the rules that decide whether an address may be fetched and whether it uses TLS, and that
 * web errors have a description. The address rules run over one table that gives both answers for
 * each address.
 */
#include <gtest/gtest.h>

#include "engine/platform/WebAddress.h"

namespace {

// The two answers are independent: an address can have the https scheme and still not be
// fetchable.
struct AddressCase {
    const char* url;
    bool fetchable;
    bool https;
};

class WebAddresses : public testing::TestWithParam<AddressCase> {};

TEST_P(WebAddresses, AreFetchedOnlyOverHttpWithAHost) {
    EXPECT_EQ(Engine::WebAddress::IsFetchable(GetParam().url), GetParam().fetchable);
    EXPECT_EQ(Engine::WebAddress::IsHttps(GetParam().url), GetParam().https);
}

INSTANTIATE_TEST_SUITE_P(WebAddress, WebAddresses,
                         testing::Values(AddressCase{"https://example.com/config.json", true, true},
                                         AddressCase{"HTTPS://example.com/", true, true},
                                         AddressCase{"http://127.0.0.1:8080/x", true, false},
                                         AddressCase{"https://", false, true},
                                         AddressCase{"file:///etc/passwd", false, false},
                                         AddressCase{"ftp://example.com/", false, false},
                                         AddressCase{"example.com/config.json", false, false},
                                         AddressCase{"https://exa mple.com/", false, true},
                                         AddressCase{"https://example.com/\n", false, true},
                                         AddressCase{"", false, false}));

}  // namespace

TEST(WebAddress, DescribesEveryFailureAndNotSuccess) {
    using Engine::WebError;
    EXPECT_EQ(Engine::WebAddress::DescribeError(WebError::None), "");
    // The values are listed by hand, so a new WebError is covered once it is added here.
    for (WebError error : {WebError::HttpStatus, WebError::NetworkOff, WebError::InvalidUrl,
                           WebError::Connect, WebError::Timeout, WebError::Tls, WebError::Truncated,
                           WebError::TooLarge, WebError::Aborted, WebError::Other})
        EXPECT_FALSE(Engine::WebAddress::DescribeError(error).empty());
}
