// AddressChecker: ZYM_TEST_UNDER_ADDRESS_CHECKER is defined in a build with the address checker
// (AddressSanitizer), for gcc and clang alike.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZYM_TEST_UNDER_ADDRESS_CHECKER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZYM_TEST_UNDER_ADDRESS_CHECKER 1
#endif
