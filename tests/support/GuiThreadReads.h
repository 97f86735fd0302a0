#pragma once
// Every test fails that reads from a worker what only the GUI thread may
// read (GuiThreadOnly): the work should have been handed the value.
#include "app/GuiThreadOnly.h"

#include <gtest/gtest.h>

inline void failReadsOffTheGuiThread()
{
    GuiThreadOnly::setObserver([](const QString& what) {
        ADD_FAILURE() << "read off the GUI thread: " << what.toStdString();
    });
}
