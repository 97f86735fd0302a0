#pragma once
// A table row's name as a test name: the letters and digits of its `name`.
#include <cctype>
#include <string>
#include <gtest/gtest.h>

template <class Row>
std::string letterAndDigitName(const ::testing::TestParamInfo<Row>& info)
{
    std::string name;
    for (const char ch : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(ch)))
            name += ch;
    return name;
}
