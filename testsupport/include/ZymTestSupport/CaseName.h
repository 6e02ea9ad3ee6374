// CaseName: names each case of a parameterised table after its `name` field.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace ZymTest
{

// INSTANTIATE_TEST_SUITE_P(Table, Suite, ::testing::ValuesIn(kCases), ZymTest::CaseName());
// Case names must be unique and made of letters, digits and underscores.
struct CaseName
{
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

} // namespace ZymTest
