#pragma once
// Each test is a start of the program of its own, whether it runs alone or
// after others in one process: what the last one's end left behind in the
// process goes before the next test begins. A quit a test began and whose
// window then went (with no application object to end the program) leaves
// the answer hook still waiting for the quit to decide; the application
// object, where there is one, keeps its ending and its start's notices.
#include "app/Answers.h"

#include <functional>
#include <gtest/gtest.h>

class EachTestStartsAnew : public ::testing::EmptyTestEventListener {
public:
    // `more`: what else of the process the main's own kind of test resets.
    explicit EachTestStartsAnew(std::function<void()> more = {}) : m_more(std::move(more)) {}

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        Answers::setProgramEnding(false);
        if (m_more)
            m_more();
    }

private:
    std::function<void()> m_more;
};
