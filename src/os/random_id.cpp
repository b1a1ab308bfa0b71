/*
 * Spells random_device words as hex digits, lowest four bits first.
 */
#include "os/random_id.h"

#include <random>

namespace os {

std::string random_hex_id(std::size_t digits) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::random_device entropy;
    std::string id;
    id.reserve(digits);
    while (id.size() < digits) {
        unsigned value = entropy();
        // A word gives up to eight digits: for 10, the second gives two.
        for (int i = 0; i < 8 && id.size() < digits; ++i, value >>= 4) id += DIGITS[value & 0xF];
    }
    return id;
}

}  // namespace os
