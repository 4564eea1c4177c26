#pragma once
// Parameterised tests whose cases carry a `name` are named after it. Give the case struct
//   friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
// as well, so that the test list and failures show the name in place of the case's raw bytes.
#include <cctype>
#include <string>

namespace test {

// INSTANTIATE_TEST_SUITE_P's naming argument: "turned box, beside it" names "turned_box__beside_it".
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        std::string n = info.param.name;
        for (auto& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    }
};

}  // namespace test
