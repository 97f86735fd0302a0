#pragma once
// What every end-to-end fixture undoes after its test: the main window and
// the stores go, so the next test meets the program as it starts.
#include "app/Answers.h"
#include "app/AppContext.h"
#include "mainwindow/WindowMain.h"
#include "shell/App.h"

inline void resetProgram(App& app)
{
    delete app.wm.data();
    appContext().prefs = nullptr;
    appContext().supplierPrefs = nullptr;
    app.prefs.reset();
    app.supplierPrefs.reset();
    // A program that starts is not ending (a quit before ended this one's).
    Answers::setProgramEnding(false);
}
