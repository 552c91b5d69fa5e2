/*
 * Checks isValidEmailAddress against addresses it must accept, among them quoted local parts,
 * bracketed address literals and letters beyond ASCII. It must also reject texts broken by spaces,
 * misplaced dots or hyphens, missing parts, bare numeric domains and lengths over the limit.
 */
#include "ks_platform/email_validator.h"

#include <gtest/gtest.h>

#include <string>

TEST(EmailValidator, TellsAddressesFromOtherTexts)
{
    const std::pair<std::string, bool> cases[] = {
        {"anna@example.com", true},
        {"anna.de.vries@mail.example.nl", true},
        {"a+tag@example.co.uk", true},
        {"o'brien@example.ie", true},
        {"x@a-b.example", true},
        {"\"anna vries\"@example.com", true},
        {"anna@[192.0.2.1]", true},
        {"anna@[IPv6:2001:db8::1]", true},
        {"j\xC3\xB6rg@b\xC3\xBCro.de", true}, // letters beyond ASCII
        {std::string(64, 'a') + "@example.com", true},
        {"", false},
        {" ", false},
        {"anna", false},
        {"anna@", false},
        {"@example.com", false},
        {"anna@localhost", false}, // one label only
        {"anna@example.", false},
        {"anna@.example.com", false},
        {"anna@exa mple.com", false},
        {"an na@example.com", false},
        {" anna@example.com", false},
        {"anna@example.com ", false},
        {".anna@example.com", false},
        {"anna.@example.com", false},
        {"an..na@example.com", false},
        {"anna@-example.com", false},
        {"anna@example-.com", false},
        {"anna@example..com", false},
        {"anna@@example.com", false},
        {"anna@1.2.3.4", false},
        {"anna@[300.1.1.1]", false},
        {"\"unclosed@example.com", false},
        {std::string(65, 'a') + "@example.com", false},
        {"anna@" + std::string(64, 'b') + ".com", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(ks::isValidEmailAddress(text), valid) << '"' << text << '"';
}
